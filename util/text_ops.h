// Small text operations for cutting lines of the exchange file. Texts are UTF-8 and every position and length
// counts bytes, zero-based. All cuts that matter happen at ASCII keywords, so byte positions land on character
// boundaries there; TextCharAt never hands out part of a multi-byte character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hatsol::util {

// Number of bytes of s.
int32_t TextLength(std::string_view s);

// The character that starts at byte position i: one byte for ASCII, the whole sequence for a multi-byte UTF-8
// character. At a position inside a multi-byte character (a continuation byte) the result is empty, so appending
// TextCharAt(s, i) for every i from 0 to TextLength(s) - 1 gives s back unchanged. A stray continuation byte that
// belongs to no character is returned on its own. Positions outside s give the empty text.
std::string TextCharAt(std::string_view s, int32_t i);

// Byte position of the first occurrence of pattern in s; -1 when it does not occur or pattern is empty.
int32_t TextPos(std::string_view pattern, std::string_view s);

// The rest of s from position i; empty when i is at or beyond the end; a negative i counts as 0.
std::string TextFrom(std::string_view s, int32_t i);

// At most n bytes of s from position i; empty when n <= 0 or i is at or beyond the end; a negative i counts as 0.
std::string TextMid(std::string_view s, int32_t i, int32_t n);

}  // namespace hatsol::util
