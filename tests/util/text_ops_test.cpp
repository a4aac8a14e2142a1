/*
 * Tests the byte-indexed text helpers: length, the character at a byte position, the first
 * position of a pattern, and cutting from a position. Positions count bytes, and a UTF-8 character
 * is handed out whole only at its first byte. Positions outside the text give empty text or -1, or
 * are clamped.
 */
#include "util/text_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace hatsol::util {
namespace {

using namespace std::string_view_literals;

// Bytes are counted, not characters: "ＭＳ" is two three-byte characters, so 6. An embedded NUL also
// counts.
TEST(TextLength, CountsBytes) {
    EXPECT_EQ(TextLength(""), 0);
    EXPECT_EQ(TextLength("lg1"), 3);
    EXPECT_EQ(TextLength("ＭＳ"), 6);
    EXPECT_EQ(TextLength("a\0b"sv), 3);
}

TEST(TextCharAt, HandsOutWholeCharacters) {
    struct Case {
        std::string_view text;
        int32_t pos;
        std::string_view expected;
    };
    // At a character's first byte the whole sequence comes back, and at its continuation bytes the
    // result is empty. A continuation byte that belongs to no sequence comes back alone, even
    // right after 0xFF.
    constexpr Case kCases[] = {
        {"lgA", 2, "A"},
        {"lg", 2, ""},
        {"lg", -1, ""},
        {"", 0, ""},
        {"lg日", 2, "日"},  // a multi-byte character after a keyword is one character, never a hex digit
        {"lg日", 3, ""},
        {"lg日", 4, ""},
        {"a😀b", 1, "😀"},
        {"a😀b", 4, ""},
        {"a😀b", 5, "b"},
        {"\xE6\x97", 0, "\xE6\x97"},  // a character cut short at the end stays together
        {"\x80x", 0, "\x80"},         // a stray continuation byte stands alone
        {"a\x80\x80\x80\x80", 4, "\x80"},
        {"\xFF\x80", 1, "\x80"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.pos));
        EXPECT_EQ(TextCharAt(c.text, c.pos), c.expected);
    }
}

// Callers that build fields character by character walk every position; they must get the text back unchanged,
// whatever bytes it holds.
TEST(TextCharAt, WalkingEveryPositionRebuildsTheText) {
    constexpr std::string_view kTexts[] = {
        "ch 10 20 \"ＭＳ ゴシック\"",   "a😀b日本\xE3\x80\x80", "\x80\xBF\xC3",
        "\xE6\x97\xA5\x80\x80\xF0\x9F", "\xC3\xA9\xC3",        "\xF4\x90\x80\x80",
        "\xC0\xAF\xED\xA0\x80",
    };
    for (std::string_view text : kTexts) {
        SCOPED_TRACE(std::string(text));
        std::string rebuilt;
        // Every byte lies in exactly one returned piece, so joining the pieces over all positions
        // gives back the original bytes.
        for (int32_t i = 0; i < TextLength(text); ++i) rebuilt += TextCharAt(text, i);
        EXPECT_EQ(rebuilt, text);
    }
}

TEST(TextPos, FindsTheFirstOccurrence) {
    struct Case {
        std::string_view pattern;
        std::string_view text;
        int32_t expected;
    };
    // The result is the 0-based byte index, or -1 when the pattern is absent or empty. "日" in
    // "ab日日" is found at byte 2.
    constexpr Case kCases[] = {
        {"file=", "file=C:\\a.jww", 0},
        {"file=", "xfile=a", 1},
        {"lg", "lgn", 0},
        {"lgn", "lg", -1},
        {"x", "", -1},
        {"", "abc", -1},
        {"日", "ab日日", 2},
        {"a", "bbba", 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + std::string(c.text));
        EXPECT_EQ(TextPos(c.pattern, c.text), c.expected);
    }
}

// A negative start counts as 0 while the length is kept, so TextMid("abcdef", -2, 2) gives "ab". A
// start past the end, or a length of zero or less, gives empty text.
TEST(TextFromAndTextMid, CutWithinTheText) {
    EXPECT_EQ(TextFrom("file=C:\\a.jww", 5), "C:\\a.jww");
    EXPECT_EQ(TextFrom("lc10", 2), "10");
    EXPECT_EQ(TextFrom("lc", 2), "");
    EXPECT_EQ(TextFrom("lc", 7), "");
    EXPECT_EQ(TextFrom("lc", -3), "lc");
    EXPECT_EQ(TextMid("abcdef", 1, 3), "bcd");
    EXPECT_EQ(TextMid("abcdef", 4, 10), "ef");
    EXPECT_EQ(TextMid("abcdef", 6, 1), "");
    EXPECT_EQ(TextMid("abcdef", 2, 0), "");
    EXPECT_EQ(TextMid("abcdef", 2, -1), "");
    EXPECT_EQ(TextMid("abcdef", -2, 2), "ab");
}

}  // namespace
}  // namespace hatsol::util
