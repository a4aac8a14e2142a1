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

constexpr uint64_t kTenTo8 = 100'000'000;
constexpr uint64_t kTenTo14 = 100'000'000'000'000;
constexpr uint64_t kTenTo15 = 1'000'000'000'000'000;

__extension__ typedef unsigned __int128 Uint128;

// The binary exponents (2^k <= magnitude < 2^(k+1)) that RoundToEighteenDigitsExactly takes: from k = -31 the
// power of five it needs fits into 64 bits, and below k = 59 the magnitude is below 10^18, so no division is
// needed. Hatch coordinates and sizes lie in this range, apart from values a rounding error leaves near zero.
constexpr int kExactMinBinaryExponent = -31;
constexpr int kExactMaxBinaryExponent = 58;
constexpr uint64_t kLargestSignificand = (uint64_t{1} << 53) - 1;

// 5^0 .. 5^27: 10^(17 - leading) = 2^(17 - leading) · 5^(17 - leading), and leading >= -10 in the range above.
constexpr std::array<uint64_t, 28> kPowersOfFive = [] {
    std::array<uint64_t, 28> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) {
        p = power;
        power *= 5;
    }
    return powers;
}();

// floor(k · log10 2), exact for these k. A magnitude in [2^k, 2^(k+1)) has its leading digit at the decimal
// exponent this gives or at the next one.
constexpr int LeadingExponentGuess(int binaryExponent) { return (binaryExponent * 78913) >> 18; }

// For each binary exponent k of the range, the smallest significand m (2^52 <= m < 2^53) with m · 2^(k-52) at least
// 10^(guess + 1): ceil(10^(guess + 1) · 2^(52 - k)), in exact integer arithmetic, since 10^(guess + 1) is no exact
// double below 1. It exceeds kLargestSignificand where no magnitude of the binade reaches the next power of ten.
constexpr std::array<uint64_t, kExactMaxBinaryExponent - kExactMinBinaryExponent + 1> kNextDecadeSignificands = [] {
    std::array<uint64_t, kExactMaxBinaryExponent - kExactMinBinaryExponent + 1> thresholds{};
    for (int k = kExactMinBinaryExponent; k <= kExactMaxBinaryExponent; ++k) {
        const int decade = LeadingExponentGuess(k) + 1;
        Uint128 numerator = 1;
        Uint128 denominator = 1;
        for (int i = 0; i < decade; ++i) numerator *= 10;
        for (int i = 0; i < -decade; ++i) denominator *= 10;
        if (k <= 52) {
            numerator <<= 52 - k;
        } else {
            denominator <<= k - 52;
        }
        thresholds[static_cast<std::size_t>(k - kExactMinBinaryExponent)] =
            static_cast<uint64_t>((numerator + denominator - 1) / denominator);
    }
    return thresholds;
}();

// floor(log10 magnitude) for magnitude = significand · 2^(binaryExponent - 52) in the range: the guess, or the next
// decade when the significand reaches the table's threshold, so the scaling below is right the first time.
int LeadingDecimalExponent(uint64_t significand, int binaryExponent) {
    const uint64_t threshold =
        kNextDecadeSignificands[static_cast<std::size_t>(binaryExponent - kExactMinBinaryExponent)];
    return LeadingExponentGuess(binaryExponent) + (significand >= threshold ? 1 : 0);
}

// Scaled to 18 digits before the point, the magnitude is significand · 2^(k - 52) · 10^(17 - leading)
// = (significand · 2^7) · 5^(17 - leading) / 2^shift with shift = 42 - k + leading. The factor 2^7 keeps the shift
// of whole magnitudes (down to -6 at k = 58) above 0, so the integer part is one 64-bit funnel shift of the product
// and the bits below the point lie in its low word. This checks that for every magnitude of the range.
constexpr int ScaleShift(int binaryExponent, int leading) { return 42 - binaryExponent + leading; }
constexpr bool ScalingFitsTheWords() {
    for (int k = kExactMinBinaryExponent; k <= kExactMaxBinaryExponent; ++k) {
        const int guess = LeadingExponentGuess(k);
        const bool nextReached =
            kNextDecadeSignificands[static_cast<std::size_t>(k - kExactMinBinaryExponent)] <= kLargestSignificand;
        for (int leading = guess; leading <= guess + (nextReached ? 1 : 0); ++leading) {
            const int shift = ScaleShift(k, leading);
            const int power = 17 - leading;
            if (shift < 1 || shift > 63 || power < 0 || power >= static_cast<int>(kPowersOfFive.size())) return false;
        }
    }
    return true;
}
static_assert(ScalingFitsTheWords());

// The first rounding by integer arithmetic: the scaled magnitude above, exactly (below 2^60 · 2^63), its integer
// part (below 10^18, since leading is exact) rounded ties to even on the bits below the point. Nothing for a
// magnitude outside the binary exponents above (and for subnormal magnitudes, whose exponent lies far below them).
std::optional<EighteenDigits> RoundToEighteenDigitsExactly(double magnitude) {
    const auto bits = std::bit_cast<uint64_t>(magnitude);
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
    if (binaryExponent < kExactMinBinaryExponent || binaryExponent > kExactMaxBinaryExponent) return std::nullopt;
    const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int leading = LeadingDecimalExponent(significand, binaryExponent);
    const Uint128 scaled = Uint128{significand << 7} * kPowersOfFive[static_cast<std::size_t>(17 - leading)];
    const int shift = ScaleShift(binaryExponent, leading);
    const auto high = static_cast<uint64_t>(scaled >> 64);
    const auto low = static_cast<uint64_t>(scaled);
    const uint64_t whole = (high << (64 - shift)) | (low >> shift);
    const uint64_t below = low << (64 - shift);  // the bits below the point at the top of a word: half is 2^63
    // Ties to even in one comparison: an odd integer part rounds up from the half on, an even one only above it
    // (below is at most 2^64 - 2, as the shift is at most 63).
    const bool up = below + (whole & 1) > uint64_t{1} << 63;
    return EighteenDigits{whole + (up ? 1 : 0), leading + 1};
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

// The second rounding: the 16th digit rounds the first 15 half up, which adding 500 before the cut of the last three
// digits does; a carry out of the first digit gives 1 and raises the exponent.
FifteenDigits CutToFifteenDigits(EighteenDigits eighteen) {
    const uint64_t digits = (eighteen.digits + 500) / 1000;
    if (digits == kTenTo15) return FifteenDigits{kTenTo14, eighteen.exponent + 1};
    return FifteenDigits{digits, eighteen.exponent};
}

// The texts below are built in the bytes of integers, whose lowest byte comes first in memory.
static_assert(std::endian::native == std::endian::little);

// The eight decimal digits of value < 10^8, one per byte (0 .. 9, not yet characters), the first one in the lowest
// byte. Each step splits every lane of the word into a quotient in its low half and a remainder in its high half:
// the lanes of 64, 32 and 16 bits hold values below 10^8, 10^4 and 100, and x · 10486 >> 20 is x / 100 for x < 10^4,
// x · 103 >> 10 is x / 10 for x < 100. Every product stays inside its own lane, the mask drops what the shift brings
// down from the lane above, and (x << w) - q · (d · 2^w - 1) is q plus the remainder x - q · d moved up by w bits.
// The two reciprocals the lanes below divide by, checked for every value they meet.
constexpr bool ReciprocalsDivideExactly() {
    for (uint64_t x = 0; x < 10000; ++x) {
        if ((x * 10486) >> 20 != x / 100) return false;
    }
    for (uint64_t x = 0; x < 100; ++x) {
        if ((x * 103) >> 10 != x / 10) return false;
    }
    return true;
}
static_assert(ReciprocalsDivideExactly());

uint64_t EightDigitBytes(uint32_t value) {
    const uint64_t tenThousands = value / 10000;
    const uint64_t halves = (uint64_t{value} << 32) - tenThousands * ((10000ull << 32) - 1);
    const uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F'0000007F;
    const uint64_t quarters = (halves << 16) - hundreds * ((100ull << 16) - 1);
    const uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F'000F000F;
    return (quarters << 8) - tens * ((10ull << 8) - 1);
}

// The 15 digits as characters in text order: a '0' and the first seven in `head`, the last eight in `tail`, and how
// many of them are left without the trailing zeros.
struct DigitText {
    uint64_t head = 0;
    uint64_t tail = 0;
    int count = 0;
};

DigitText FifteenDigitText(uint64_t digits) {
    const uint64_t head = EightDigitBytes(static_cast<uint32_t>(digits / kTenTo8));
    const uint64_t tail = EightDigitBytes(static_cast<uint32_t>(digits % kTenTo8));
    // The trailing zeros are the zero bytes at the top of the words; the first digit is never 0.
    const int zeros = tail != 0 ? std::countl_zero(tail) / 8 : 8 + std::countl_zero(head) / 8;
    constexpr uint64_t kZeroChars = 0x30303030'30303030;  // '0' plus a digit of 0 .. 9 is an or
    return DigitText{head | kZeroChars, tail | kZeroChars, 15 - zeros};
}

void StoreEightBytes(char* out, uint64_t text) {
    const auto bytes = std::bit_cast<std::array<char, 8>>(text);
    std::copy_n(bytes.data(), bytes.size(), out);
}

// The characters of a word with a point in byte n (0 .. 7): the bytes below it from `shiftedDown`, the word moved
// one byte down, and those above it from the word itself. With bit = 2^(8n), bit - 1 masks the bytes below the
// point and -(bit · 2^8) those above it (none for n = 7, where the product wraps to 0).
uint64_t WithPointInByte(uint64_t word, uint64_t shiftedDown, int n) {
    const uint64_t bit = uint64_t{1} << (8 * n);
    return (shiftedDown & (bit - 1)) | ('.' * bit) | (word & (0 - (bit << 8)));
}

// The significant digits with a point after the first `whole` of them (1 .. 15), as a text without the point when
// no digit follows it and with zeros up to `whole` digits when fewer are significant. The digits before the point
// move one byte down, over the leading '0', and those after it stay in place, one byte behind the point. Stores all
// 16 bytes and returns the end of the text.
char* WriteWithPoint(char* out, DigitText text, int whole) {
    if (whole < 8) {
        StoreEightBytes(out, WithPointInByte(text.head, text.head >> 8, whole));
        StoreEightBytes(out + 8, text.tail);
    } else {
        StoreEightBytes(out, (text.head >> 8) | (text.tail << 56));
        StoreEightBytes(out + 8, WithPointInByte(text.tail, text.tail >> 8, whole - 8));
    }
    return out + (text.count > whole ? text.count + 1 : whole);
}

// The digits without their trailing zeros, placed in fixed-point form for exponents -3 .. 15 and in scientific form
// otherwise. Writes up to 21 bytes behind out, past the end of the text but inside the room the caller gives.
char* WriteFifteenDigits(char* out, FifteenDigits fifteen) {
    const DigitText text = FifteenDigitText(fifteen.digits);
    const int exponent = fifteen.exponent;
    if (exponent > 0 && exponent <= 15) return WriteWithPoint(out, text, exponent);
    if (exponent >= -3 && exponent <= 0) {
        const auto zeros = static_cast<std::size_t>(-exponent);
        std::copy_n("0.000", 5, out);
        StoreEightBytes(out + 2 + zeros, (text.head >> 8) | (text.tail << 56));
        StoreEightBytes(out + 10 + zeros, text.tail >> 8);
        return out + 2 + zeros + static_cast<std::size_t>(text.count);
    }
    out = WriteWithPoint(out, text, 1);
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
