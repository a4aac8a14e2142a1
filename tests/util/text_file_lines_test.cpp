#include "util/text_file_lines.h"

#include <gtest/gtest.h>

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
};

ReadBack ReadLines(const std::string& path) {
    ReadBack back;
    TextFileLines reader(kPiece);
    back.opened = reader.Open(path);
    if (!back.opened) return back;
    back.encoding = reader.Encoding();
    std::string_view line;
    while (reader.NextLine(line)) back.lines.emplace_back(line);
    EXPECT_FALSE(reader.Failed());
    return back;
}

class TextFileLinesTest : public ::testing::Test {
protected:
    // Reads bytes both piece by piece and whole, and expects the same lines and encoding.
    void ExpectSameAsWhole(const std::string& bytes, const std::string& what) {
        const std::string path = folder_.File("text.txt");
        std::ofstream(path, std::ios::binary) << bytes;
        const ReadBack back = ReadLines(path);
        const DecodedText whole = DecodeText(bytes);
        ASSERT_TRUE(back.opened) << what;
        EXPECT_EQ(back.encoding, whole.encoding) << what;
        const std::vector<std::string> expected = SplitLines(whole.text);
        ASSERT_EQ(back.lines.size(), expected.size()) << what;
        EXPECT_TRUE(back.lines == expected) << what;
    }

    testing::TempFolder folder_;
};

// Lines, line breaks, characters and the NUL that ends the text fall on every side of the place where one piece of
// the file ends and the next begins; the lines must be those of the whole file decoded at once.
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
        "",              // no lines
        "\xEF\xBB\xBF",  // a mark alone
        "\xFF\xFE",      //
        "a",             // a line without a break
        "a\r\nb\r\n",    // a break at the end adds no empty line
        "\r\n\r\n",      // empty lines
        std::string("\xFF\xFE"
                    "a\0\r\0\n\0b\0c",
                    11),                   // UTF-16 with an odd last byte
        std::string("ab\r\n\0cd\r\n", 9),  // text ends at the NUL
        "\x82\xA0\x82\r\n\x83",            // CP932 with a lead byte before the break and at the end
    };
    for (const std::string& bytes : cases) ExpectSameAsWhole(bytes, "case of " + std::to_string(bytes.size()));
}

// A line far longer than a piece is still one line.
TEST_F(TextFileLinesTest, LineLongerThanSeveralPieces) {
    const std::string longLine(3 * kPiece + 7, '7');
    ExpectSameAsWhole("first\r\n" + longLine + "\r\nlast\r\n", "long line");
}

TEST_F(TextFileLinesTest, MissingFileOrFolderDoesNotOpen) {
    EXPECT_FALSE(ReadLines(folder_.File("missing.txt")).opened);
    EXPECT_FALSE(ReadLines(folder_.Path().string()).opened);
    EXPECT_FALSE(ReadLines("").opened);
}

}  // namespace
}  // namespace hatsol::util
