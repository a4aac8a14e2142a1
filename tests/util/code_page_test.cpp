/*
 * Checks the text conversions that read and write the files: DecodeText picks an encoding from a
 * leading byte order mark, falls back to the code page when there is none, and answers both that
 * encoding and the text as UTF-8, while EncodeText turns UTF-8 back into a chosen encoding and
 * writes no mark. The tests pair the two as round trips and feed them damaged input to see each
 * bad spot marked. They also cover the CP932 decoder that ignores marks, the UTF-16 converters,
 * the UTF-8 validity test and SplitLines.
 */
#include "util/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace hatsol::util {
namespace {

using namespace std::string_view_literals;

// U+FFFD in UTF-8, which DecodeText, DecodeCp932 and Utf16ToUtf8 put where the input is damaged.
constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";

// Japanese text as Jw_cad writes it: kanji, kana, full-width and half-width forms, the full-width blank, a NEC
// special character and an IBM extension kanji.
constexpr std::string_view kJapanese = "日本語　ゴシック ｱ～①髙 ch \"文字\"";
constexpr std::string_view kJapaneseCp932 =
    "\x93\xFA\x96\x7B\x8C\xEA\x81\x40\x83\x53\x83\x56\x83\x62\x83\x4E\x20\xB1\x81\x60\x87\x40\xFB\xFC"
    " ch \"\x95\xB6\x8E\x9A\"";

TEST(CodePage, Cp932RoundTripOfJapaneseText) {
    EXPECT_EQ(EncodeText(kJapanese, TextEncoding::Ansi), kJapaneseCp932);
    // No mark, so the bytes are read as the code page and the encoding reported is Ansi.
    const DecodedText decoded = DecodeText(kJapaneseCp932);
    EXPECT_EQ(decoded.encoding, TextEncoding::Ansi);
    EXPECT_EQ(decoded.text, kJapanese);
}

// Every ASCII character is the same byte in the code page and in UTF-8, alone and beside Japanese text, so results
// of plain hatch records and of records with texts come out the same whichever way they are converted.
TEST(CodePage, AsciiIsTheSameBytesInEveryByteEncoding) {
    std::string ascii;
    // Starts at 1, not 0: a NUL byte would end the decoded text, as NulEndsTheTextInEveryEncoding
    // shows.
    for (int c = 1; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
    for (const TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Utf8}) {
        EXPECT_EQ(EncodeText(ascii, encoding), ascii);
    }
    EXPECT_EQ(DecodeText(ascii).text, ascii);
    // The UTF-8 mark is consumed and only the text after it comes back.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF" + ascii).text, ascii);
    const std::string mixed = ascii + "\xE6\x97\xA5";  // and the character for "day"
    EXPECT_EQ(EncodeText(mixed, TextEncoding::Ansi), ascii + "\x93\xFA");
    EXPECT_EQ(DecodeText(ascii + "\x93\xFA").text, mixed);
}

TEST(CodePage, DecodesByByteOrderMark) {
    struct Case {
        const char* name;
        std::string_view bytes;
        TextEncoding encoding;
        std::string_view text;
    };
    // Only the first mark counts; a second one right after it is kept as text, and a mark with
    // nothing after it gives empty text.
    constexpr Case kCases[] = {
        {"Utf8", "\xEF\xBB\xBFhq\r\n日本", TextEncoding::Utf8, "hq\r\n日本"},
        {"Utf8MarkOnly", "\xEF\xBB\xBF", TextEncoding::Utf8, ""},
        {"Utf8SecondMarkIsText", "\xEF\xBB\xBF\xEF\xBB\xBFz", TextEncoding::Utf8, "\xEF\xBB\xBFz"},
        {"Utf16LE", "\xFF\xFEh\0q\0\xE5\x65"sv, TextEncoding::Utf16LE, "hq日"},
        {"Utf16BE", "\xFE\xFF\0h\0q\x65\xE5"sv, TextEncoding::Utf16BE, "hq日"},
        {"Utf16LESurrogatePair", "\xFF\xFE\x3D\xD8\x00\xDE"sv, TextEncoding::Utf16LE, "😀"},
        {"NoMarkIsAnsi", "hq", TextEncoding::Ansi, "hq"},
        {"Empty", "", TextEncoding::Ansi, ""},
        // A mark cut short is no mark: EF starts no character of the code page, BB is a half-width kana.
        {"HalfUtf8Mark", "\xEF\xBB", TextEncoding::Ansi, "\xEF\xBF\xBDｻ"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const DecodedText decoded = DecodeText(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(decoded.text, c.text);
    }
}

TEST(CodePage, NulEndsTheTextInEveryEncoding) {
    // Decoding stops at the first NUL whatever the encoding. In UTF-16 a NUL is a whole zero unit,
    // so the zero high byte of the unit for z does not end the text; the next unit of two zero
    // bytes does.
    EXPECT_EQ(DecodeText("ab\0cd"sv).text, "ab");
    EXPECT_EQ(DecodeText("\x93\xFA\0\x96\x7B"sv).text, "日");
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFxy\0cd"sv).text, "xy");
    EXPECT_EQ(DecodeText("\xFF\xFEz\0\0\0y\0"sv).text, "z");
    EXPECT_EQ(DecodeText("\xFE\xFF\0a\0\0\0b"sv).text, "a");
    // A NUL at the very start leaves empty text.
    EXPECT_EQ(DecodeText("\0abc"sv).text, "");
}

// Damaged files must decode without crashing, keep every valid character and mark each damaged spot.
TEST(CodePage, InvalidBytesBecomeReplacementCharacters) {
    const std::string r(kReplacementChar);
    struct Case {
        const char* name;
        std::string_view bytes;
        std::string expected;
    };
    // A UTF-8 sequence that can never be valid (overlong, surrogate, beyond U+10FFFF) is marked
    // once per byte, so the four-byte case gives four marks. A sequence merely cut short at the
    // end is marked once, so Utf8Truncated gives z and a single mark. A leftover odd byte in
    // UTF-16 is also marked once.
    const Case kCases[] = {
        {"Cp932UnusedByte", "z\xFFy", "z" + r + "y"},
        {"Cp932LeadAtEnd", "a\x93", "a" + r},
        {"Cp932BadTrail", "\x93\x20x", r + " x"},
        {"Utf8StrayContinuation", "\xEF\xBB\xBFz\x80y", "z" + r + "y"},
        {"Utf8Truncated", "\xEF\xBB\xBFz\xE6\x97", "z" + r},
        {"Utf8Overlong", "\xEF\xBB\xBF\xC0\xAF", r + r},
        {"Utf8Surrogate", "\xEF\xBB\xBF\xED\xA0\x80", r + r + r},
        {"Utf8BeyondUnicode", "\xEF\xBB\xBF\xF4\x90\x80\x80", r + r + r + r},
        {"Utf16UnpairedHigh", "\xFF\xFE\x3D\xD8z\0"sv, r + "z"},
        {"Utf16UnpairedLow", "\xFF\xFE\x00\xDE"sv, r},
        {"Utf16OddLastByte", "\xFF\xFEz\0y"sv, "z" + r},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeText(c.bytes).text, c.expected);
    }
}

TEST(CodePage, EncodesUnrepresentableCharactersAsQuestionMarks) {
    // Each character the code page cannot hold becomes a single question mark, a four-byte emoji
    // and an invalid UTF-8 byte included.
    EXPECT_EQ(EncodeText("x€y", TextEncoding::Ansi), "x?y");
    EXPECT_EQ(EncodeText("😀日", TextEncoding::Ansi), "?\x93\xFA");
    EXPECT_EQ(EncodeText("한", TextEncoding::Ansi), "?");
    EXPECT_EQ(EncodeText("z\xFFy", TextEncoding::Ansi), "z?y");
    EXPECT_EQ(EncodeText("", TextEncoding::Ansi), "");
}

TEST(CodePage, EncodesUnicodeWithoutMark) {
    EXPECT_EQ(EncodeText("h日😀", TextEncoding::Utf8), "h日😀");
    EXPECT_EQ(EncodeText("h日😀", TextEncoding::Utf16LE), "h\0\xE5\x65\x3D\xD8\x00\xDE"sv);
    EXPECT_EQ(EncodeText("h日😀", TextEncoding::Utf16BE), "\0h\x65\xE5\xD8\x3D\xDE\x00"sv);
    // Invalid UTF-8 input goes out as the replacement character here, where the code page writes a
    // question mark instead.
    EXPECT_EQ(EncodeText("z\xC0y", TextEncoding::Utf8), "z\xEF\xBF\xBDy");
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        // EncodeText adds no mark, so the matching one is put in front for DecodeText to find the
        // encoding again.
        const std::string mark = encoding == TextEncoding::Utf8      ? "\xEF\xBB\xBF"
                                 : encoding == TextEncoding::Utf16LE ? "\xFF\xFE"
                                                                     : "\xFE\xFF";
        const DecodedText back = DecodeText(mark + EncodeText(kJapanese, encoding));
        EXPECT_EQ(back.encoding, encoding);
        EXPECT_EQ(back.text, kJapanese);
    }
}

TEST(CodePage, Utf16ConversionsRoundTrip) {
    constexpr std::string_view kText = "a日😀\xE3\x80\x80";
    const std::u16string units = Utf8ToUtf16(kText);
    EXPECT_EQ(units, u"a日😀\u3000");
    EXPECT_EQ(Utf16ToUtf8(units), kText);
    // A lone high surrogate becomes one replacement character and the unit after it is kept.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), std::string(kReplacementChar) + "x");
}

// Pattern files without a mark are read as CP932 whatever the system's code page is.
TEST(CodePage, DecodesCp932Explicitly) {
    EXPECT_EQ(DecodeCp932(kJapaneseCp932), kJapanese);
    const std::string r(kReplacementChar);
    EXPECT_EQ(DecodeCp932("z\xFFy\x93"), std::string("z").append(r).append("y").append(r));
    // Unlike DecodeText, DecodeCp932 keeps a NUL and the text after it.
    EXPECT_EQ(DecodeCp932("a\0\x93\xFA"sv), "a\0日"sv);
    EXPECT_EQ(DecodeCp932(""), "");
}

TEST(CodePage, TellsValidUtf8) {
    struct Case {
        const char* name;
        std::string_view bytes;
        bool valid;
    };
    constexpr Case kCases[] = {
        {"Empty", "", true},
        {"Ascii", "*BRICK, 0,0", true},
        {"Japanese", "日本語　髙😀", true},
        {"ReplacementCharacterItself", "\xEF\xBF\xBD", true},
        {"Cp932Japanese", "\x93\xFA\x96\x7B", false},
        {"StrayContinuation", "a\x80", false},
        {"CutAtEnd", "\xE6\x97", false},
        {"CutFourByteSequence", "\xF0\x9F\x98x", false},
        {"Overlong", "\xC0\xAF", false},
        {"Surrogate", "\xED\xA0\x80", false},
        {"BeyondUnicode", "\xF4\x90\x80\x80", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    }
}

TEST(SplitLines, EachBreakFormEndsALine) {
    struct Case {
        const char* name;
        std::string_view text;
        std::vector<std::string> lines;
    };
    // CR then LF is one break, but LF then CR is two, giving an empty line between them. A break
    // at the very end starts no new line, so empty input gives no lines at all.
    const Case kCases[] = {
        {"Empty", "", {}},
        {"OneLineNoBreak", "hq", {"hq"}},
        {"FinalBreakAddsNoLine", "hq\r\n", {"hq"}},
        {"CrLf", "a\r\nb\r\n", {"a", "b"}},
        {"Lf", "a\nb", {"a", "b"}},
        {"Cr", "a\rb\r", {"a", "b"}},
        {"Mixed", "a\r\n\nb\r\rc", {"a", "", "b", "", "c"}},
        {"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        {"OnlyBreaks", "\r\n\r\n", {"", ""}},
        {"KeepsBlanksAndTabs", " a \t\n", {" a \t"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

}  // namespace
}  // namespace hatsol::util
