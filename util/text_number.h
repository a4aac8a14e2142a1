// Conversions between texts and values: truth words, integers, reals and the fixed number format of the result
// file. None of them keeps state or throws; a text that does not read as a value gives 0 (or false).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hatsol::util {

// True exactly for "T", "TR", "TRU", "TRUE", "1", "ON", the full-width one, the white circle, "真" and "正",
// compared after upper-casing, so "true", "on" and "t" read the same. No trimming: " 1" is false.
bool TextToBool(std::string_view text);

// "1" for true, "0" for false.
std::string BoolToText(bool value);

// Reads an optional run of leading spaces (U+0020 only), an optional sign and then either a decimal number or a
// hexadecimal one introduced by "$", "x", "X", "0x" or "0X". The number must reach the end of the text and fit
// into 32 bits ("-2147483648" is accepted; hexadecimal takes at most eight significant digits and the 32 bits
// are read as a signed value, so "$FFFFFFFF" is -1). Anything else gives 0.
int32_t TextToInt(std::string_view text);

// Plain decimal form: "-" for negative values, no leading zeros, no grouping, no "+".
std::string IntToText(int32_t value);

// Reads optional leading spaces, an optional sign, digits, an optional "." with digits and an optional exponent
// ("E" or "e", optional sign, at least one digit), up to the end of the text. The separator is always ".".
// The value is the correctly rounded double of the decimal number written. "." and "e5" read as 0; anything
// else outside the grammar, and a value beyond the range of double, gives 0.
double TextToReal(std::string_view text);

// The number format of every coordinate and size in the result file: 15 significant digits (the exact value is
// first rounded to 18 digits, ties to even, then cut to 15 with the 16th digit rounding half up), trailing zeros
// dropped, fixed-point from 0.0001 up to below 1E15 and scientific ("1.5E-7", "1E15") outside it. Zero of either
// sign gives "0"; infinities give "INF" and "-INF", a NaN gives "NAN".
std::string RealToText(double value);

// The longest text RealToText writes: a sign, 15 digits, a separator and "E-324".
inline constexpr std::size_t kRealTextMaxSize = 22;

// Writes the text of RealToText(value) at out and returns the end of it; out must have room for kRealTextMaxSize
// characters. Allocates nothing, for writers that put many numbers into one buffer.
char* WriteRealText(char* out, double value);

// Appends the text of RealToText(value) to text.
void AppendRealText(std::string& text, double value);

// The UTF-8 text without U+0020, the full-width blank U+3000 and the control characters below U+0020, also inside
// the text. Every other byte is kept in order.
std::string RemoveBlanks(std::string_view text);

// r + 256 * g + 65536 * b without a range check; a sum beyond 32 bits wraps around in two's complement instead of
// overflowing.
int32_t PackRGB(int32_t r, int32_t g, int32_t b);

}  // namespace hatsol::util
