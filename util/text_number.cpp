#include "util/text_number.h"

#include <array>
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
    const std::size_t intStart = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    const std::string_view intDigits = text.substr(intStart, pos - intStart);
    std::string_view fracDigits;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t fracStart = pos;
        while (pos < text.size() && IsDigit(text[pos])) ++pos;
        fracDigits = text.substr(fracStart, pos - fracStart);
    }
    std::string_view exponent;  // sign and digits
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        const std::size_t expStart = pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        const std::size_t expDigitsStart = pos;
        while (pos < text.size() && IsDigit(text[pos])) ++pos;
        if (pos == expDigitsStart) return 0.0;
        exponent = text.substr(expStart, pos - expStart);
    }
    if (pos != text.size()) return 0.0;
    if (intDigits.empty() && fracDigits.empty()) return 0.0;  // "." and "e5": no digits, value 0

    // from_chars does the correctly rounded conversion; it gets a plain copy in its own grammar ("1.5e-3"),
    // without the leading blanks and "+" signs it does not accept.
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
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size() || !std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

std::string RealToText(double value) {
    if (value == 0.0) return "0";
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    // 18 significant digits of the exact binary value, rounded ties-to-even: "d.ddddddddddddddddde-xx".
    std::array<char, 40> buffer{};
    const auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                       std::chars_format::scientific, 17);
    const std::string_view sci(buffer.data(), static_cast<std::size_t>(printed.ptr - buffer.data()));
    const std::size_t ePos = sci.find('e');
    std::array<int, 18> digits{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < ePos && count < digits.size(); ++i) {
        if (IsDigit(sci[i])) digits[count++] = sci[i] - '0';
    }
    int sciExponent = 0;
    const std::string_view expText = sci.substr(ePos + 1);
    const bool expNegative = expText.starts_with('-');
    const std::string_view expDigits = expText.substr(expText.starts_with('-') || expText.starts_with('+') ? 1 : 0);
    std::from_chars(expDigits.data(), expDigits.data() + expDigits.size(), sciExponent);
    if (expNegative) sciExponent = -sciExponent;
    int exponent = sciExponent + 1;  // magnitude = 0.d1d2... * 10^exponent

    // Second rounding: cut to 15 digits, the 16th digit rounds half up.
    constexpr std::size_t kDigits = 15;
    if (digits[kDigits] >= 5) {
        std::size_t i = kDigits;
        while (i > 0) {
            --i;
            if (digits[i] < 9) {
                ++digits[i];
                break;
            }
            digits[i] = 0;
            if (i == 0) {
                // 999...9 rounded up: the carry leaves the first digit.
                digits[0] = 1;
                ++exponent;
            }
        }
    }
    std::size_t n = kDigits;
    while (n > 1 && digits[n - 1] == 0) --n;

    std::string out;
    if (value < 0) out.push_back('-');
    const auto digitChar = [&](std::size_t i) { return static_cast<char>('0' + digits[i]); };
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            out.append("0.");
            out.append(static_cast<std::size_t>(-exponent), '0');
            for (std::size_t i = 0; i < n; ++i) out.push_back(digitChar(i));
        } else {
            const auto intCount = static_cast<std::size_t>(exponent);
            for (std::size_t i = 0; i < intCount; ++i) out.push_back(i < n ? digitChar(i) : '0');
            if (n > intCount) {
                out.push_back('.');
                for (std::size_t i = intCount; i < n; ++i) out.push_back(digitChar(i));
            }
        }
    } else {
        out.push_back(digitChar(0));
        if (n > 1) {
            out.push_back('.');
            for (std::size_t i = 1; i < n; ++i) out.push_back(digitChar(i));
        }
        out.push_back('E');
        out.append(IntToText(exponent - 1));
    }
    return out;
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
