#include "util/text_ops.h"

#include <algorithm>

namespace hatsol::util {

namespace {

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Length of the sequence a UTF-8 lead byte announces; 1 for ASCII and for bytes that cannot lead.
std::size_t DeclaredLength(unsigned char byte) {
    if (byte >= 0xF0u && byte <= 0xF4u) return 4;
    if (byte >= 0xE0u && byte <= 0xEFu) return 3;
    if (byte >= 0xC2u && byte <= 0xDFu) return 2;
    return 1;
}

// Length of the character starting at pos: the announced length, cut short where the continuation bytes stop.
std::size_t CharacterLength(std::string_view s, std::size_t pos) {
    const std::size_t declared = DeclaredLength(static_cast<unsigned char>(s[pos]));
    std::size_t length = 1;
    while (length < declared && pos + length < s.size() &&
           IsContinuationByte(static_cast<unsigned char>(s[pos + length]))) {
        ++length;
    }
    return length;
}

std::size_t ClampStart(std::string_view s, int32_t i) {
    return i <= 0 ? 0 : std::min(static_cast<std::size_t>(i), s.size());
}

}  // namespace

int32_t TextLength(std::string_view s) { return static_cast<int32_t>(s.size()); }

std::string TextCharAt(std::string_view s, int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return {};
    const auto pos = static_cast<std::size_t>(i);
    if (IsContinuationByte(static_cast<unsigned char>(s[pos]))) {
        // Inside a character whose lead byte (at most three bytes back) covers this position: that character was
        // handed out whole at its lead byte.
        for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
            const auto byte = static_cast<unsigned char>(s[pos - back]);
            if (!IsContinuationByte(byte)) {
                if (CharacterLength(s, pos - back) > back) return {};
                break;
            }
        }
        return std::string(s.substr(pos, 1));
    }
    return std::string(s.substr(pos, CharacterLength(s, pos)));
}

int32_t TextPos(std::string_view pattern, std::string_view s) {
    if (pattern.empty()) return -1;
    const std::size_t found = s.find(pattern);
    return found == std::string_view::npos ? -1 : static_cast<int32_t>(found);
}

std::string TextFrom(std::string_view s, int32_t i) { return std::string(s.substr(ClampStart(s, i))); }

std::string TextMid(std::string_view s, int32_t i, int32_t n) {
    if (n <= 0) return {};
    return std::string(s.substr(ClampStart(s, i), static_cast<std::size_t>(n)));
}

}  // namespace hatsol::util
