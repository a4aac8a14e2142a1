#include "util/text_file_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/temp_folder.h"
#include "util/code_page.h"

namespace hatsol::util {
namespace {

// Small pieces, so that a short text crosses many of them.
constexpr std::size_t kPiece = 64;

struct ReadBack {
    bool opened = false;
    TextEncoding encoding = TextEncoding::Ansi;
    std::vector<std::string> lines;
    TextFault fault = TextFault::None;
    std::uint64_t faultLine = 0;
};

ReadBack ReadLines(const std::string& path, std::size_t maxLineBytes = TextFileLines::kMaxLineBytes) {
    ReadBack back;
    TextFileLines reader(kPiece, maxLineBytes);
    back.opened = reader.Open(path);
    if (!back.opened) return back;
    back.encoding = reader.Encoding();
    std::string_view line;
    while (reader.NextLine(line)) back.lines.emplace_back(line);
    back.fault = reader.Fault();
    if (back.fault != TextFault::None) back.faultLine = reader.FaultLine();
    return back;
}

class TextFileLinesTest : public ::testing::Test {
protected:
    std::string WriteFile(const std::string& bytes) {
        const std::string path = folder_.File("text.txt");
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Reads bytes piece by piece and expects the lines of the whole text decoded at once, up to the first line that
    // holds a NUL character, which stops them and is named.
    void ExpectSameAsWhole(const std::string& bytes, const std::string& what) {
        const ReadBack back = ReadLines(WriteFile(bytes));
        const ByteOrderMark mark = DetectByteOrderMark(bytes);
        std::vector<std::string> expected =
            SplitLines(DecodeBytes(std::string_view(bytes).substr(mark.length), mark.encoding));
        const auto nulLine = std::find_if(expected.begin(), expected.end(),
                                          [](const std::string& line) { return line.find('\0') != std::string::npos; });
        const bool hasNul = nulLine != expected.end();
        const auto faultLine = static_cast<std::uint64_t>(nulLine - expected.begin()) + 1;
        expected.erase(nulLine, expected.end());
        ASSERT_TRUE(back.opened) << what;
        EXPECT_EQ(back.encoding, mark.encoding) << what;
        ASSERT_EQ(back.lines.size(), expected.size()) << what;
        EXPECT_TRUE(back.lines == expected) << what;
        EXPECT_EQ(back.fault, hasNul ? TextFault::NulCharacter : TextFault::None) << what;
        if (hasNul) {
            EXPECT_EQ(back.faultLine, faultLine) << what;
        }
    }

    testing::TempFolder folder_;
};

// Lines, line breaks, characters and a NUL character fall on every side of the place where one piece of the file ends
// and the next begins; the lines must be those of the whole file decoded at once, and a NUL is found in every
// encoding, on the right line.
TEST_F(TextFileLinesTest, PiecesGiveTheLinesOfTheWholeFile) {
    const std::string marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    // What straddles the end of the first piece: CR LF split between the pieces, lone CR and LF, an empty line,
    // a CP932 lead byte or a UTF-8 sequence cut by a line break, a UTF-16 surrogate next to a break, a NUL.
    const std::string straddling[] = {
        "\r\n",
        "\r\r\n",
        "\n\r",
        "\r",
        "\n\n",
        "\x82\r\n\x82\xA0",
        "\xE3\x81\n",
        "\xE3\x81\x82\r",
        std::string("ab\0cd\r\n", 7),
        std::string("\x00\xD8\n\x00", 4),
        std::string("\0\0\n\0", 4),
    };
    for (const std::string& mark : marks) {
        for (const std::string& middle : straddling) {
            for (std::size_t before = 0; before <= 4; ++before) {
                std::string bytes = mark;
                // Lines of filler up to a few bytes before the end of the first piece.
                while (bytes.size() + 20 < kPiece - before) bytes += "0.5 1\r\n";
                bytes.append(kPiece - before - bytes.size(), 'x');
                bytes += middle;
                bytes += "tail 1 2 3\r\nlast";
                ExpectSameAsWhole(bytes, "mark " + std::to_string(mark.size()) + ", middle at piece end - " +
                                             std::to_string(before) + ", middle of " + std::to_string(middle.size()) +
                                             " bytes");
            }
        }
    }
}

TEST_F(TextFileLinesTest, SmallAndEdgeFiles) {
    const std::string cases[] = {
        "",                          // no lines
        "\xEF\xBB\xBF",              // a mark alone
        "\xFF\xFE",                  //
        "a",                         // a line without a break
        "a\r\nb\r\n",                // a break at the end adds no empty line
        "\r\n\r\n",                  // empty lines
        "a\rb\rc\nd\re\r\n\rf\n\r",  // lone CRs before and after an LF, and CR LF
        std::string("\xFF\xFE"
                    "a\0\r\0\n\0b\0c",
                    11),                   // UTF-16 with an odd last byte
        std::string("ab\r\n\0cd\r\n", 9),  // a NUL stops the lines before its own
        std::string("ab\r\0cd\r\n", 8),    // after a lone CR, on the next line
        "\x82\xA0\x82\r\n\x83",            // CP932 with a lead byte before the break and at the end
    };
    for (const std::string& bytes : cases) ExpectSameAsWhole(bytes, "case of " + std::to_string(bytes.size()));
}

// A line far longer than a piece is still one line.
TEST_F(TextFileLinesTest, LineLongerThanSeveralPieces) {
    const std::string longLine(3 * kPiece + 7, '7');
    ExpectSameAsWhole("first\r\n" + longLine + "\r\nlast\r\n", "long line");
}

// A line of more than the limit's bytes in the file stops the lines before it and is named; one of exactly the limit
// is given. In UTF-16 the limit counts bytes too, and a line break that follows an overlong line does not save it.
TEST_F(TextFileLinesTest, LineLongerThanTheLimitStopsTheLines) {
    constexpr std::size_t kLimit = 3 * kPiece + 5;
    const auto utf16 = [](const std::string& ascii) {
        std::string bytes = "\xFF\xFE";
        for (const char c : ascii) bytes += std::string{c, '\0'};
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t lines;      // lines given
        std::uint64_t tooLong;  // number of the overlong line, 0 for none
    };
    const Case cases[] = {
        {"at the limit", "a\r\n" + std::string(kLimit, 'x') + "\r\nb\r\n", 3, 0},
        {"one byte over", "a\r\n" + std::string(kLimit + 1, 'x') + "\r\nb\r\n", 1, 2},
        {"over, without a line break at the end", "a\nb\n" + std::string(kLimit + 1, 'x'), 2, 3},
        {"over, first line, far longer", std::string(5 * kLimit, 'x') + "\nb", 0, 1},
        {"UTF-16 at the limit", utf16("a\r\n" + std::string(kLimit / 2, 'x') + "\r\n"), 2, 0},
        {"UTF-16 over", utf16("a\r\n" + std::string(kLimit / 2 + 1, 'x') + "\r\n"), 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadBack back = ReadLines(WriteFile(c.bytes), kLimit);
        EXPECT_EQ(back.lines.size(), c.lines);
        EXPECT_EQ(back.fault, c.tooLong == 0 ? TextFault::None : TextFault::LineTooLong);
        EXPECT_EQ(back.faultLine, c.tooLong);
    }
}

TEST_F(TextFileLinesTest, MissingFileOrFolderDoesNotOpen) {
    EXPECT_FALSE(ReadLines(folder_.File("missing.txt")).opened);
    EXPECT_FALSE(ReadLines(folder_.Path().string()).opened);
    EXPECT_FALSE(ReadLines("").opened);
}

}  // namespace
}  // namespace hatsol::util
