/*
 * Tests how the dialog's settings file is read and written. OpenDatFile turns the bytes on disk
 * into a DatSettings, line by line, and keeps the default of every line that is missing or
 * unreadable. SaveDatFile writes eighteen lines as UTF-8 with a BOM and CRLF endings, and keeps
 * the old file when a write fails. Each fixture test uses one file in a fresh temporary folder: it
 * writes raw bytes to feed the reader and reads raw bytes back to check the writer. DatFilePathFor
 * is checked on its own.
 */
#include "app/dialog/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "app/dialog/comma_text.h"
#include "tests/temp_folder.h"

namespace hatsol::app {

// Prints every field, so a failed EXPECT_EQ on two DatSettings shows where they differ. An absent
// editor position prints as -999, and texts are bracketed so that their leading and trailing
// blanks stay visible. gtest finds PrintTo by argument-dependent lookup, which is why it sits in
// hatsol::app and not in the anonymous namespace.
void PrintTo(const DatSettings& s, std::ostream* os) {
    *os << "{" << s.Fmx << ", " << s.Fmy << ", " << s.listEditorLeft.value_or(-999) << ", "
        << s.listEditorTop.value_or(-999) << ", [" << s.cb1s << "], [" << s.cb2s << "], [" << s.cb5s << "], ["
        << s.dialog.spacingText << "], [" << s.dialog.angleText << "], " << s.dialog.colorIndex << ", "
        << s.dialog.ltypeIndex << ", [" << s.dialog.widthText << "], " << s.dialog.recolorStd << ", "
        << s.dialog.recolorSxf << ", " << s.dialog.lines << ", [" << s.dialog.gapText << "], " << s.dialog.cross << ", "
        << s.dialog.outline << "}";
}

namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { path = (folder / "hatsol.dat").string(); }

    // Binary mode puts the bytes on disk exactly as given, with no line-end translation. The
    // temporary stream is closed at the end of the statement, so the file is complete before the
    // next call reads it.
    void WriteBytes(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }
    std::string ReadBytes() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    hatsol::testing::TempFolder temp;
    // temp is declared before this reference, so it is constructed first and the reference never
    // binds to an unbuilt object; keep this order.
    const fs::path& folder = temp.Path();
    std::string path;
};

TEST_F(SettingsFileTest, MissingFileGivesTheFirstStartValues) {
    // Besides the defaults, the last check proves that reading a missing file does not create it.
    const DatSettings s = OpenDatFile(path);
    EXPECT_EQ(s.Fmx, 50);
    EXPECT_EQ(s.Fmy, 50);
    EXPECT_FALSE(s.listEditorLeft.has_value());
    EXPECT_FALSE(s.listEditorTop.has_value());
    EXPECT_EQ(FromCommaText(s.cb1s), (Items{"0.3", "0.5", "1", "1.5", "2", "2.5", "3", "4", "5", "10"}));
    EXPECT_EQ(FromCommaText(s.cb2s), (Items{"0", "30", "45", "60", "75", "90", "120", "135", "150"}));
    EXPECT_EQ(FromCommaText(s.cb5s), (Items{"-1", "0", "13", "18", "25", "35", "50", "70", "100", "140", "200"}));
    EXPECT_EQ(s.dialog.spacingText, "1");
    EXPECT_EQ(s.dialog.angleText, "0");
    EXPECT_EQ(s.dialog.colorIndex, 0);
    EXPECT_EQ(s.dialog.ltypeIndex, 0);
    EXPECT_EQ(s.dialog.widthText, "-1");
    EXPECT_FALSE(s.dialog.recolorStd);
    EXPECT_FALSE(s.dialog.recolorSxf);
    EXPECT_EQ(s.dialog.lines, 1);
    EXPECT_EQ(s.dialog.gapText, "0.5");
    EXPECT_FALSE(s.dialog.cross);
    EXPECT_FALSE(s.dialog.outline);
    EXPECT_FALSE(fs::exists(path));
}

// The first 14 lines are those an earlier version writes and reads; the four after them are new.
TEST_F(SettingsFileTest, WritesEighteenLinesAsUtf8WithBomAndCrLf) {
    DatSettings s;
    s.Fmx = -8;
    s.Fmy = 120;
    s.listEditorLeft = 600;
    s.cb1s = ToCommaText({"1,5", "2"});
    s.dialog.spacingText = "間隔 2";
    s.dialog.colorIndex = -1;
    s.dialog.recolorSxf = true;
    s.dialog.lines = 3;
    s.dialog.gapText = " 0.25mm";
    s.dialog.outline = true;
    ASSERT_TRUE(SaveDatFile(path, s));
    // Unset fields appear with their defaults, and the unset top position is written as 0. "1,5"
    // is quoted because it holds the list separator. Texts are written verbatim, leading blank
    // included. Booleans are written as 0 and 1, and the colour index -1 stands as it is.
    EXPECT_EQ(ReadBytes(),
              "\xEF\xBB\xBF-8\r\n120\r\n600\r\n0\r\n\"1,5\",2\r\n0,30,45,60,75,90,120,135,150\r\n"
              "-1,0,13,18,25,35,50,70,100,140,200\r\n間隔 2\r\n0\r\n-1\r\n0\r\n-1\r\n0\r\n1\r\n"
              "3\r\n 0.25mm\r\n0\r\n1\r\n");
}

TEST_F(SettingsFileTest, SavedSettingsReadBackUnchanged) {
    DatSettings s;
    s.Fmx = 12;
    s.Fmy = 34;
    s.listEditorLeft = 56;
    s.listEditorTop = 78;
    // An item with a comma, an item with a quote, and a list of one empty item (unlike the empty
    // cb2s) must survive the comma-text round trip. The odd indices and texts are kept as they
    // are.
    s.cb1s = ToCommaText({"0.5", "1,5", "a\"b"});
    s.cb2s = "";
    s.cb5s = ToCommaText({""});
    s.dialog.spacingText = " 2.5 ";
    s.dialog.angleText = "abc";
    s.dialog.colorIndex = 265;
    s.dialog.ltypeIndex = 50;
    s.dialog.widthText = "30000";
    s.dialog.recolorStd = true;
    s.dialog.recolorSxf = true;
    s.dialog.lines = 2;
    s.dialog.gapText = "abc";
    s.dialog.cross = true;
    ASSERT_TRUE(SaveDatFile(path, s));
    EXPECT_EQ(OpenDatFile(path), s);
    EXPECT_EQ(FromCommaText(OpenDatFile(path).cb1s), (Items{"0.5", "1,5", "a\"b"}));
}

TEST_F(SettingsFileTest, ShortFileKeepsDefaultsOfMissingLines) {
    // LF-only endings and no BOM are accepted. Eight lines fill the first eight values, and
    // everything after keeps its default.
    WriteBytes("10\n20\n30\n40\n1,2\n3\n4\n7.5\n");
    DatSettings expected{
        .Fmx = 10, .Fmy = 20, .listEditorLeft = 30, .listEditorTop = 40, .cb1s = "1,2", .cb2s = "3", .cb5s = "4"};
    expected.dialog.spacingText = "7.5";
    EXPECT_EQ(OpenDatFile(path), expected);
}

TEST_F(SettingsFileTest, ReadsLinesLeniently) {
    struct Case {
        const char* name;
        std::string bytes;
        DatSettings expected;
    };
    // The trace of the first case: "abc" gives 0, " 1" gives 1, but "1.5" and "$" give 0, and "x"
    // and "2 " give 0, so a trailing blank or a fraction spoils a number.
    DatSettings badNumbers;
    badNumbers.Fmx = 0;
    badNumbers.Fmy = 1;  // leading blanks are allowed before a number
    badNumbers.listEditorLeft = 0;
    badNumbers.listEditorTop = 0;
    badNumbers.cb1s = badNumbers.cb2s = badNumbers.cb5s = "";
    badNumbers.dialog.spacingText = " 2 ";  // texts stand as they are
    badNumbers.dialog.colorIndex = 0;
    badNumbers.dialog.ltypeIndex = 0;
    // With CR-only endings, "TRUE" and the two-byte mark read as true, "off" reads as false, and
    // the nineteenth line is dropped.
    DatSettings truthWords;
    truthWords.listEditorLeft = 0;  // present but empty lines read as 0
    truthWords.listEditorTop = 0;
    truthWords.dialog.recolorStd = true;
    truthWords.dialog.recolorSxf = true;
    truthWords.dialog.colorIndex = 300;  // kept here; the dialog leaves the list without a selection
    truthWords.dialog.lines = 3;
    truthWords.dialog.gapText = "0.25";
    truthWords.dialog.outline = true;
    // The third line is read even though no line end follows it.
    DatSettings onlyLeft;
    onlyLeft.listEditorLeft = 5;
    const Case cases[] = {
        {"NumbersThatDoNotRead", "abc\n 1\n1.5\n$\n\n\n\n 2 \n0\nx\n2 \n", badNumbers},
        {"TruthWordsAndCrOnlyLineEnds",
         "50\r50\r\r\r0.3,0.5,1,1.5,2,2.5,3,4,5,10\r0,30,45,60,75,90,120,135,150\r"
         "-1,0,13,18,25,35,50,70,100,140,200\r1\r0\r300\r0\r-1\rTRUE\r\x81\x9B\r3\r0.25\roff\r\x81\x9B\r"
         "ignored\r",  // ○ in CP932
         truthWords},
        {"ThreeLinesWithBom",
         "\xEF\xBB\xBF"
         "50\r\n50\r\n5",
         onlyLeft},
        {"EmptyFile", "", DatSettings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        EXPECT_EQ(OpenDatFile(path), c.expected);
    }
}

// The file of an earlier version ends after line 14: the values it has no line for start at their defaults.
TEST_F(SettingsFileTest, FourteenLinesOfAnEarlierVersionGiveTheNewDefaults) {
    DatSettings earlier{.Fmx = 70, .listEditorLeft = 5, .listEditorTop = 6};
    earlier.dialog.recolorSxf = true;
    DatSettings later = earlier;
    // The last four values, per group, gap, cross and outline, are all set away from their
    // defaults, so the truncated file must visibly lose them.
    later.dialog = HatchDialogValues{"1", "0", 0, 0, "-1", false, true, 3, "0.2", true, true};
    ASSERT_TRUE(SaveDatFile(path, later));
    // The same file as an earlier version writes it: only its first 14 lines.
    const std::string bytes = ReadBytes();
    size_t end = 0;
    for (int line = 0; line < 14; ++line) {
        // Each find starts at the previous end, so after 14 rounds end stands just past the 14th
        // CRLF and the substring keeps exactly 14 complete lines.
        end = bytes.find("\r\n", end) + 2;
    }
    WriteBytes(bytes.substr(0, end));
    EXPECT_EQ(OpenDatFile(path), earlier);
}

// Only a count that the list has an item for is taken; any other line gives one line per group.
TEST_F(SettingsFileTest, LinesPerGroupOutsideTheListGiveOne) {
    struct Case {
        const char* line;
        int32_t lines;
    };
    // Only 1, 2 and 3 are kept, and a leading blank is allowed; zero, negatives, larger counts,
    // text and an empty line all give 1.
    constexpr Case kCases[] = {{"1", 1}, {"2", 2}, {" 3", 3}, {"7", 1}, {"0", 1}, {"-2", 1}, {"x", 1}, {"", 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        WriteBytes(std::string(14, '\n') + c.line + "\n");
        EXPECT_EQ(OpenDatFile(path).dialog.lines, c.lines);
    }
}

TEST_F(SettingsFileTest, ReadsTheAnsiCodePageWithoutBomAndUtf16WithBom) {
    // "間隔" in CP932, the code page Jw_cad users' systems run on.
    WriteBytes("1\r\n2\r\n3\r\n4\r\n\r\n\r\n\r\n\x8A\xD4\x8A\x75\r\n");
    EXPECT_EQ(OpenDatFile(path).dialog.spacingText, "間隔");

    // UTF-16 LE: "9", CR LF, "8".
    WriteBytes(
        std::string("\xFF\xFE"
                    "9\0\r\0\n\0"
                    "8\0",
                    10));
    const DatSettings s = OpenDatFile(path);
    EXPECT_EQ(s.Fmx, 9);
    EXPECT_EQ(s.Fmy, 8);
}

TEST_F(SettingsFileTest, FailedWriteLeavesThePreviousSettings) {
    DatSettings previous;
    previous.cb1s = "0.1,0.2";
    ASSERT_TRUE(SaveDatFile(path, previous));
    const std::string before = ReadBytes();

    // A file size limit makes the write fail part-way, as a full disk would.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit tiny = saved;
    // A 16-byte limit makes the write fail part-way. SIGXFSZ is ignored so that crossing the limit
    // fails the write instead of ending the process. Both are restored before any check, so the
    // file reads after them run without the limit.
    tiny.rlim_cur = 16;
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    DatSettings next;
    next.cb1s = "9,9,9";
    const bool saved_ok = SaveDatFile(path, next);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadBytes(), before);
    // Exactly one entry remains in the folder: the previous file, with no temporary file left
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    EXPECT_FALSE(SaveDatFile((folder / "missing" / "hatsol.dat").string(), DatSettings{}));
    // Saving must not create the missing folder on the way.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST(DatFilePath, ReplacesOrAppendsTheExtension) {
    struct Case {
        const char* exePath;
        const char* datPath;
    };
    // Only the last extension is replaced, dots in folder names are ignored, and a name without an
    // extension gets ".dat" appended. An uppercase ".EXE" also becomes a lowercase ".dat",
    // whichever separator the path uses.
    const Case cases[] = {
        {"C:\\jww\\hatsol.exe", "C:\\jww\\hatsol.dat"},       {"/opt/jww/hatsol", "/opt/jww/hatsol.dat"},
        {"C:\\v1.2\\hatsol", "C:\\v1.2\\hatsol.dat"},         {"/a/b.c/tool.x.exe", "/a/b.c/tool.x.dat"},
        {"C:\\ハッチ\\ハッチ.EXE", "C:\\ハッチ\\ハッチ.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exePath);
        EXPECT_EQ(DatFilePathFor(c.exePath), c.datPath);
    }
}

}  // namespace
}  // namespace hatsol::app
