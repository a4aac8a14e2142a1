// RealToText as it was first written: the digits one by one from the 18-digit scientific text of to_chars, then the
// second rounding and the placement on that digit array. Plain and slow, and kept for the tests alone: the fast
// formatter must equal it character for character.
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "util/text_number.h"

namespace hatsol::util {

inline std::string ReferenceRealToText(double value) {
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
        if (sci[i] >= '0' && sci[i] <= '9') digits[count++] = sci[i] - '0';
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

}  // namespace hatsol::util
