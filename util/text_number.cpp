#include "util/text_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace hatsol::util {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::size_t SkipSpaces(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return pos;
}

// Reads hexadecimal digits up to the end of the text. A digit is only taken while the value so far still fits
// into 28 bits, so at most eight significant digits reach the 32-bit result.
std::optional<uint32_t> ReadHexToEnd(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0 || value > 0x0FFFFFFFu) return std::nullopt;
        value = value * 16u + static_cast<uint32_t>(d);
    }
    return value;
}

// Reads decimal digits up to the end of the text. A digit is only taken while the value so far is at most
// 214748364, which keeps the value below 2^31 + 10 and lets the caller do the exact range check.
std::optional<uint32_t> ReadDecimalToEnd(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        if (!IsDigit(c) || value > 214748364u) return std::nullopt;
        value = value * 10u + static_cast<uint32_t>(c - '0');
    }
    return value;
}

// The exact path of TextToReal: a mantissa of at most 19 digits fits 64 bits; it must also be at most 2^53 to be a
// double exactly, and so must the power of ten it is divided or multiplied by.
constexpr std::size_t kMaxExactDigits = 19;
constexpr uint64_t kMaxExactMantissa = uint64_t{1} << 53;
constexpr int64_t kMaxExactPower = 22;
constexpr int64_t kExponentCap = int64_t{1} << 40;
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The correctly rounded double of an unsigned number in from_chars' grammar that makes up all of plain, negated
// when negative; 0 when it is beyond the range of double.
double ReadPlainReal(std::string_view plain, bool negative) {
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size() || !std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

// The number format of the result file works on the magnitude as a decimal integer of a fixed number of
// significant digits: magnitude = 0.digits × 10^exponent.
struct EighteenDigits {
    uint64_t digits = 0;  // 10^17 <= digits <= 10^18: a rounding that carries into a 19th digit, the cut carries on
    int exponent = 0;
};
struct FifteenDigits {
    uint64_t digits = 0;  // 10^14 <= digits < 10^15, trailing zeros still in place
    int exponent = 0;
};

constexpr uint64_t kTenTo14 = 100'000'000'000'000;
constexpr uint64_t kTenTo15 = 1'000'000'000'000'000;
constexpr uint64_t kTenTo18 = 1'000'000'000'000'000'000;

__extension__ typedef unsigned __int128 Uint128;

// 10^0 .. 10^22: a 53-bit significand times any of them stays below 2^127.
constexpr std::array<Uint128, 23> kPowersOfTen = [] {
    std::array<Uint128, 23> powers{};
    Uint128 power = 1;
    for (Uint128& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The binary exponents (2^k <= magnitude < 2^(k+1)) that RoundToEighteenDigitsExactly takes: from k = -16 the
// power of ten it needs is at most 10^22, and below k = 59 the magnitude is below 10^18, so the power is at
// least 10^0. Hatch coordinates and sizes lie in this range, apart from values a rounding error leaves near zero.
constexpr int kExactMinBinaryExponent = -16;
constexpr int kExactMaxBinaryExponent = 58;

// The first rounding by integer arithmetic: the 53-bit significand times a power of ten is the magnitude scaled
// to 18 digits before the point, exactly, as a 128-bit integer with a binary point; its integer part is rounded
// ties to even on the bits below the point. Nothing for a magnitude outside the binary exponents above (and for
// subnormal magnitudes, whose exponent lies far below them).
std::optional<EighteenDigits> RoundToEighteenDigitsExactly(double magnitude) {
    const auto bits = std::bit_cast<uint64_t>(magnitude);
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
    if (binaryExponent < kExactMinBinaryExponent || binaryExponent > kExactMaxBinaryExponent) return std::nullopt;
    const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int fractionBits = 52 - binaryExponent;  // magnitude = significand / 2^fractionBits
    // From 2^53 on the magnitude is whole; scaled by at most 100 it stays within 66 bits.
    const int shift = std::max(fractionBits, 0);
    // floor(k · log10 2) for these k; the decimal exponent of the leading digit is this one or the next.
    for (int leading = (binaryExponent * 78913) >> 18;; ++leading) {
        Uint128 scaled = Uint128{significand} * kPowersOfTen[static_cast<std::size_t>(17 - leading)];
        if (fractionBits < 0) scaled <<= -fractionBits;
        const auto whole = static_cast<uint64_t>(scaled >> shift);
        if (whole >= kTenTo18) continue;
        const Uint128 below = scaled - (Uint128{whole} << shift);  // the bits behind the binary point
        const Uint128 one = Uint128{1} << shift;
        const bool up = 2 * below > one || (2 * below == one && (whole & 1) != 0);
        return EighteenDigits{whole + (up ? 1 : 0), leading + 1};
    }
}

// The first rounding for every other finite magnitude, subnormals included: to_chars writes the exact value
// rounded to 18 significant digits, ties to even ("d.ddddddddddddddddde-xx"), and the digits are read back.
EighteenDigits RoundToEighteenDigitsByPrinting(double magnitude) {
    std::array<char, 32> buffer;
    const auto printed =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific, 17);
    EighteenDigits rounded;
    rounded.digits = static_cast<uint64_t>(buffer[0] - '0');
    for (std::size_t i = 2; i < 19; ++i) rounded.digits = rounded.digits * 10 + static_cast<uint64_t>(buffer[i] - '0');
    // The exponent follows "e" with a sign that from_chars only takes when it is "-".
    const char* exponentText = buffer.data() + (buffer[20] == '+' ? 21 : 20);
    std::from_chars(exponentText, printed.ptr, rounded.exponent);
    ++rounded.exponent;
    return rounded;
}

// The second rounding: the 16th digit rounds the first 15 half up; a carry out of the first digit gives 1 and
// raises the exponent.
FifteenDigits CutToFifteenDigits(EighteenDigits eighteen) {
    uint64_t digits = eighteen.digits / 1000;
    if (eighteen.digits % 1000 >= 500) ++digits;
    if (digits == kTenTo15) return FifteenDigits{kTenTo14, eighteen.exponent + 1};
    return FifteenDigits{digits, eighteen.exponent};
}

// The digits without their trailing zeros, placed in fixed-point form for exponents -3 .. 15 and in scientific form
// otherwise.
char* WriteFifteenDigits(char* out, FifteenDigits fifteen) {
    std::array<char, 15> text;
    std::to_chars(text.data(), text.data() + text.size(), fifteen.digits);
    std::size_t count = text.size();
    while (text[count - 1] == '0') --count;  // the first digit is never 0
    const char* digits = text.data();
    const int exponent = fifteen.exponent;
    if (exponent >= -3 && exponent <= 0) {
        out = std::copy_n("0.000", 2 - exponent, out);
        return std::copy_n(digits, count, out);
    }
    if (exponent > 0 && exponent <= 15) {
        const auto whole = static_cast<std::size_t>(exponent);
        if (count <= whole) return std::fill_n(std::copy_n(digits, count, out), whole - count, '0');
        out = std::copy_n(digits, whole, out);
        *out++ = '.';
        return std::copy(digits + whole, digits + count, out);
    }
    *out++ = digits[0];
    if (count > 1) {
        *out++ = '.';
        out = std::copy(digits + 1, digits + count, out);
    }
    *out++ = 'E';
    return std::to_chars(out, out + 4, exponent - 1).ptr;
}

}  // namespace

bool TextToBool(std::string_view text) {
    // Among all characters that upper-case into one of the words, only the ASCII letters change; the digits, the
    // full-width one, the circle and the two ideographs have no case. So ASCII upper-casing answers exactly as
    // the locale's upper-casing does, in every locale (the Turkish dotless and dotted i play no part here).
    constexpr std::array<std::string_view, 10> kTrueWords = {"T",  "TR", "TRU", "TRUE", "1",
                                                             "１", "○",  "ON",  "真",   "正"};
    if (text.size() > 4) return false;
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    for (std::string_view word : kTrueWords) {
        if (upper == word) return true;
    }
    return false;
}

std::string BoolToText(bool value) { return value ? "1" : "0"; }

int32_t TextToInt(std::string_view text) {
    std::size_t pos = SkipSpaces(text);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::string_view rest = text.substr(pos);
    std::size_t hexStart = 0;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        hexStart = 1;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hexStart = 2;
    }
    if (hexStart > 0) {
        const std::optional<uint32_t> value = ReadHexToEnd(rest.substr(hexStart));
        if (!value) return 0;
        // The 32 bits are a signed value; the sign then negates it modulo 2^32.
        const uint32_t bits = negative ? 0u - *value : *value;
        return static_cast<int32_t>(bits);
    }
    const std::optional<uint32_t> value = ReadDecimalToEnd(rest);
    if (!value) return 0;
    if (negative) {
        if (*value > 2147483648u) return 0;
        return static_cast<int32_t>(0u - *value);
    }
    if (*value > 2147483647u) return 0;
    return static_cast<int32_t>(*value);
}

std::string IntToText(int32_t value) {
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

double TextToReal(std::string_view text) {
    std::size_t pos = SkipSpaces(text);
    if (pos == text.size()) return 0.0;
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
        if (pos == text.size()) return 0.0;
    }
    // The digits are gathered into an integer on the way through the grammar, for the exact path below; with
    // more than kMaxExactDigits of them it wraps around and is not used.
    uint64_t mantissa = 0;
    const auto take = [&mantissa](char c) { mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0'); };
    const std::size_t intStart = pos;
    while (pos < text.size() && IsDigit(text[pos])) take(text[pos++]);
    const std::string_view intDigits = text.substr(intStart, pos - intStart);
    std::string_view fracDigits;
    const bool point = pos < text.size() && text[pos] == '.';
    if (point) {
        ++pos;
        const std::size_t fracStart = pos;
        while (pos < text.size() && IsDigit(text[pos])) take(text[pos++]);
        fracDigits = text.substr(fracStart, pos - fracStart);
    }
    std::string_view exponent;  // sign and digits
    char exponentMark = 0;
    int64_t exponentValue = 0;  // stops growing at kExponentCap, far outside the exact path
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        exponentMark = text[pos];
        ++pos;
        const std::size_t expStart = pos;
        const bool exponentNegative = pos < text.size() && text[pos] == '-';
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        const std::size_t expDigitsStart = pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            exponentValue = std::min<int64_t>(exponentValue * 10 + (text[pos] - '0'), kExponentCap);
            ++pos;
        }
        if (pos == expDigitsStart) return 0.0;
        exponent = text.substr(expStart, pos - expStart);
        if (exponentNegative) exponentValue = -exponentValue;
    }
    if (pos != text.size()) return 0.0;
    if (intDigits.empty() && fracDigits.empty()) return 0.0;  // "." and "e5": no digits, value 0

    // The exact path: the number is mantissa × 10^scale. A mantissa up to 2^53 and a power 10^k up to 10^22
    // (2^k · 5^k with 5^22 < 2^53) are both doubles exactly, so the value is the exact quotient or product of two
    // doubles, and one IEEE division or multiplication rounds that to nearest, ties to even: the correctly
    // rounded double of the decimal number, the one from_chars gives. A zero mantissa gives zero, negated to -0
    // like from_chars' zero.
    if (intDigits.size() + fracDigits.size() <= kMaxExactDigits && mantissa <= kMaxExactMantissa) {
        const int64_t scale = exponentValue - static_cast<int64_t>(fracDigits.size());
        if (scale >= -kMaxExactPower && scale <= kMaxExactPower) {
            const auto m = static_cast<double>(mantissa);
            const double value = scale < 0 ? m / kExactPowersOfTen[static_cast<std::size_t>(-scale)]
                                           : m * kExactPowersOfTen[static_cast<std::size_t>(scale)];
            return negative ? -value : value;
        }
    }

    // Everything else goes to from_chars, which does the correctly rounded conversion; it gets the number in its
    // own grammar ("1.5e-3"). The common forms are in it from the first digit on, byte for byte as the copy below
    // would write them, and are read in place. The others (".5", "5.", "1E3", "1e+3") get that copy: a leading
    // "0" added, a trailing "." dropped, "e" for "E" and no "+" sign.
    const bool inItsGrammar =
        !intDigits.empty() && !(point && fracDigits.empty()) && exponentMark != 'E' && !exponent.starts_with('+');
    if (inItsGrammar) return ReadPlainReal(text.substr(intStart), negative);
    std::string plain;
    plain.reserve(intDigits.size() + fracDigits.size() + exponent.size() + 4);
    plain.append(intDigits.empty() ? std::string_view("0") : intDigits);
    if (!fracDigits.empty()) {
        plain.push_back('.');
        plain.append(fracDigits);
    }
    if (!exponent.empty()) {
        plain.push_back('e');
        plain.append(exponent.starts_with('+') ? exponent.substr(1) : exponent);
    }
    return ReadPlainReal(plain, negative);
}

char* WriteRealText(char* out, double value) {
    if (value == 0.0) {
        *out = '0';
        return out + 1;
    }
    if (std::isnan(value)) return std::copy_n("NAN", 3, out);
    if (value < 0) *out++ = '-';
    if (std::isinf(value)) return std::copy_n("INF", 3, out);
    const double magnitude = std::fabs(value);
    const std::optional<EighteenDigits> exact = RoundToEighteenDigitsExactly(magnitude);
    return WriteFifteenDigits(out, CutToFifteenDigits(exact ? *exact : RoundToEighteenDigitsByPrinting(magnitude)));
}

void AppendRealText(std::string& text, double value) {
    std::array<char, kRealTextMaxSize> buffer;
    text.append(buffer.data(), WriteRealText(buffer.data(), value));
}

std::string RealToText(double value) {
    std::string text;
    AppendRealText(text, value);
    return text;
}

std::string RemoveBlanks(std::string_view text) {
    // Controls and U+0020 are single bytes that never occur inside a multi-byte UTF-8 sequence, so a byte filter
    // cannot cut a character; U+3000 is the three bytes E3 80 80.
    constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i).starts_with(kIdeographicSpace)) {
            i += kIdeographicSpace.size();
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte > 0x20) out.push_back(text[i]);
        ++i;
    }
    return out;
}

int32_t PackRGB(int32_t r, int32_t g, int32_t b) {
    const auto sum = static_cast<uint32_t>(r) + 256u * static_cast<uint32_t>(g) + 65536u * static_cast<uint32_t>(b);
    return static_cast<int32_t>(sum);
}

}  // namespace hatsol::util
