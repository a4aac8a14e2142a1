// The command writer: which attribute commands reach the buffer, their record forms, and the result file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "jww/hatch_piece_commands.h"
#include "jww/jgdata.h"
#include "tests/jww/sent_lines.h"
#include "tests/temp_folder.h"
#include "util/atomic_file_writer.h"
#include "util/code_page.h"
#include "util/file_ops.h"

namespace hatsol::jww {
namespace {

using Lines = std::vector<std::string>;

// One named case: the commands to run and the exact lines, in order, that the buffer must then
// hold.
struct CommandCase {
    const char* name;
    std::function<void(TJGdata&)> commands;
    Lines expected;
};

// Runs each case on a writer fresh from S_Init and compares the whole buffer.
void ExpectBuffers(const std::vector<CommandCase>& cases, const std::function<void(TJGdata&)>& prepare = {}) {
    // Each case gets its own TJGdata, so no remembered attribute state carries from one case to
    // the next. prepare runs before S_Init, so any fields it sets are already in place when S_Init
    // runs.
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        if (prepare) prepare(jg);
        jg.S_Init();
        c.commands(jg);
        EXPECT_EQ(SentLines(jg), c.expected);
        // t_MemN must equal the number of lines read back, so a line that is stored but not
        // counted, or counted twice, fails here.
        EXPECT_EQ(jg.t_MemN, static_cast<int32_t>(SentLines(jg).size()));
    }
}

// Each attribute command writes its line only when the value differs from the last one written.
// The first command after S_Init is written even when it repeats the initial value.
TEST(CommandWriter, LayerAndPenCommandsSkipWhatTheFileAlreadySet) {
    ExpectBuffers({
        {"first colour after init is written although it is the initial one",
         [](TJGdata& jg) { jg.S_Col(1, 0); },
         {"lc1"}},
        {"same colour twice",
         [](TJGdata& jg) {
             jg.S_Col(3, 0);
             jg.S_Col(3, 0);
         },
         {"lc3"}},
        {"colour change",
         [](TJGdata& jg) {
             jg.S_Col(3, 0);
             jg.S_Col(4, 0);
             jg.S_Col(3, 0);
         },
         {"lc3", "lc4", "lc3"}},
        {"negative colour written as it is", [](TJGdata& jg) { jg.S_Col(-3, 0); }, {"lc-3"}},
        {"colour from the dialog list",
         [](TJGdata& jg) {
             // With 1 as the second argument, the first value is an index into the dialog list: 10
             // becomes 101. The direct 101 that follows is therefore a repeat and writes nothing.
             jg.S_Col(10, 1);
             jg.S_Col(101, 0);
         },
         {"lc101"}},
        {"group forces the layer only when the group is written",
         [](TJGdata& jg) {
             // Writing a group forces the next layer line even when the layer is unchanged. A
             // repeated group is suppressed, so it forces nothing, and the repeated layer after it
             // is suppressed as well.
             jg.S_LGrp(2);
             jg.S_Lay(5);
             jg.S_LGrp(2);
             jg.S_Lay(5);
             jg.S_LGrp(3);
             jg.S_Lay(5);
         },
         {"lg2", "ly5", "lg3", "ly5"}},
        {"hexadecimal layers",
         [](TJGdata& jg) {
             // Groups and layers are written in upper-case hexadecimal, so 10 is A and 15 is F.
             jg.S_LGrp(10);
             jg.S_Lay(15);
         },
         {"lgA", "lyF"}},
        {"negative layer group as 32-bit two's complement", [](TJGdata& jg) { jg.S_LGrp(-1); }, {"lgFFFFFFFF"}},
        {"line type from the dialog list",
         [](TJGdata& jg) {
             // From the dialog list, 19 becomes 31, so the direct 31 after it is a repeat. Dialog
             // index 10 becomes 11.
             jg.S_Ltp(19, 1);
             jg.S_Ltp(31, 0);
             jg.S_Ltp(10, 1);
         },
         {"lt31", "lt11"}},
        {"point colour",
         [](TJGdata& jg) {
             // Dialog index 12 becomes 103 here too, so the direct 103 after it writes nothing.
             jg.S_PCol(12, 1);
             jg.S_PCol(103, 0);
             jg.S_PCol(2, 0);
         },
         {"pn103", "pn2"}},
        {"base point out of range is 0",
         [](TJGdata& jg) {
             // 9 is out of range and is written as 0, so the 0 after it is a repeat. 8 is still in
             // range.
             jg.S_Mbs(9);
             jg.S_Mbs(0);
             jg.S_Mbs(8);
         },
         {"cc0", "cc8"}},
    });
}

// A solid colour is written as colour 10 followed by its value. S_SColRGB packs red into the low
// byte: 1 + 2·256 + 3·65536 = 197121. Any component above 255 makes the whole value 0.
TEST(CommandWriter, SolidColourIsColourTenWithAnRgbValue) {
    ExpectBuffers({
        {"repeat suppressed, a plain colour in between forces it again",
         [](TJGdata& jg) {
             // The same value twice writes one line. A plain colour in between changes the current
             // colour away from 10, so the next S_SCol is written again.
             jg.S_SCol(255);
             jg.S_SCol(255);
             jg.S_Col(1, 0);
             jg.S_SCol(255);
         },
         {"lc10 255", "lc1", "lc10 255"}},
        {"solid colour stands as colour 10",
         [](TJGdata& jg) {
             // After a solid colour the current colour is 10, so S_Col(10, 0) is a repeat.
             jg.S_SCol(255);
             jg.S_Col(10, 0);
             jg.S_Col(2, 0);
         },
         {"lc10 255", "lc2"}},
        {"new value",
         [](TJGdata& jg) {
             jg.S_SCol(255);
             jg.S_SCol(256);
         },
         {"lc10 255", "lc10 256"}},
        {"out of range becomes 0",
         [](TJGdata& jg) {
             // -5 and 16777216 both lie outside 0..16777215 and become 0, so the second call is a
             // repeat. 16777215 is the top of the range and is kept.
             jg.S_SCol(-5);
             jg.S_SCol(16777216);
             jg.S_SCol(16777215);
         },
         {"lc10 0", "lc10 16777215"}},
        {"packed components", [](TJGdata& jg) { jg.S_SColRGB(1, 2, 3); }, {"lc10 197121"}},
        {"component out of range becomes 0", [](TJGdata& jg) { jg.S_SColRGB(300, 0, 0); }, {"lc10 0"}},
    });
}

TEST(CommandWriter, WidthOnlyWhenTheFileCarriedWidths) {
    // The same five calls are run twice. They write nothing unless WidF is set. The 5 in the
    // expected lines comes only from CurWid, because none of the inputs is 5.
    const auto widths = [](TJGdata& jg) {
        jg.S_Wid(40000);
        jg.S_Wid(0);
        jg.S_Wid(-1);
        jg.S_Wid(-2);
        jg.S_Wid(7);
    };
    ExpectBuffers({{"no width record in the file", widths, {}}});
    ExpectBuffers({{"width records in the file", widths, {"lw0", "lw5", "lw0", "lw7"}}}, [](TJGdata& jg) {
        jg.WidF = true;
        jg.CurWid = 5;
    });
}

TEST(CommandWriter, TextKindAndFont) {
    // Sets the drawing's font and free text size before S_Init. The out-of-range kind case expects
    // these values back in the order width, height, spacing, colour.
    const auto drawing = [](TJGdata& jg) {
        jg.CurFont = "ＭＳ 明朝";
        jg.CurMjs = 0;
        jg.CurMjsW = 4;
        jg.CurMjsH = 5;
        jg.CurMjsD = 0.5;
        jg.CurMjsC = 6;
    };
    ExpectBuffers(
        {
            {"numbered kind ignores the free size",
             [](TJGdata& jg) {
                 // A numbered kind writes only its number. The second call differs only in its
                 // size arguments, so it is still a repeat.
                 jg.S_Mjs(3, 1, 1, 1, 1, 0);
                 jg.S_Mjs(3, 9, 9, 9, 9, 0);
             },
             {"cn3"}},
            {"free size written and compared",
             [](TJGdata& jg) {
                 // Kind 0 writes all four size values and compares every one of them. The exact
                 // repeat is suppressed, while a changed colour (5 to 4) and then a changed height
                 // (3 to 3.5) are each written.
                 jg.S_Mjs(0, 2.5, 3, 0.25, 5, 0);
                 jg.S_Mjs(0, 2.5, 3, 0.25, 5, 0);
                 jg.S_Mjs(0, 2.5, 3, 0.25, 4, 0);
                 jg.S_Mjs(0, 2.5, 3.5, 0.25, 4, 0);
             },
             {"cn0 2.5 3 0.25 5", "cn0 2.5 3 0.25 4", "cn0 2.5 3.5 0.25 4"}},
            {"free size kept across a numbered kind",
             [](TJGdata& jg) {
                 // Changing the kind to 2 and then back to 0 writes the full free-size line again,
                 // with the same values as before.
                 jg.S_Mjs(0, 2.5, 3, 0, 5, 0);
                 jg.S_Mjs(2, 0, 0, 0, 0, 0);
                 jg.S_Mjs(0, 2.5, 3, 0, 5, 0);
             },
             {"cn0 2.5 3 0 5", "cn2", "cn0 2.5 3 0 5"}},
            {"kind out of range takes the drawing's current free size unconverted",
             [](TJGdata& jg) { jg.S_Mjs(11, 1, 1, 1, 12, 1); },
             {"cn0 4 5 0.5 6"}},
            {"colour from the dialog list", [](TJGdata& jg) { jg.S_Mjs(0, 1, 1, 0, 12, 1); }, {"cn0 1 1 0 103"}},
            {"first font after init is written although it is the initial one",
             [](TJGdata& jg) {
                 // The first S_Font after S_Init is written even though it names the default font.
                 // The second call is a repeat.
                 jg.S_Font(kDefaultFont);
                 jg.S_Font(kDefaultFont);
             },
             {std::string("cn\"$") + kDefaultFont}},
            {"empty and <> name the drawing's font",
             [](TJGdata& jg) {
                 // "<>" and an empty name both stand for CurFont, so the second call repeats the
                 // first.
                 jg.S_Font("<>");
                 jg.S_Font("");
             },
             {"cn\"$ＭＳ 明朝"}},
            {"font names compare exactly",
             [](TJGdata& jg) {
                 // Font names are compared with case significant, so Arial followed by arial
                 // counts as a change.
                 jg.S_Font("Arial");
                 jg.S_Font("arial");
             },
             {"cn\"$Arial", "cn\"$arial"}},
        },
        drawing);
}

TEST(CommandWriter, AttributeLinesAreNeverSuppressed) {
    // A single integer is read as bits 0..4 for attributes 1..5, and higher bits are ignored. For
    // 24 (bits 3 and 4) only z5 is written. For 9 (bits 0 and 3) z1 and z4 are written. In the
    // five-argument integer form, 5 also suppresses 4.
    ExpectBuffers({
        {"24: attribute 5 wins over 4", [](TJGdata& jg) { jg.S_Attr(24); }, {"z5"}},
        {"9", [](TJGdata& jg) { jg.S_Attr(9); }, {"z1", "z4"}},
        {"0", [](TJGdata& jg) { jg.S_Attr(0); }, {}},
        {"higher bits ignored", [](TJGdata& jg) { jg.S_Attr(32 | 64 | 2); }, {"z2"}},
        {"repeated",
         [](TJGdata& jg) {
             // Attribute lines keep no remembered state, so the same attribute twice is written
             // twice.
             jg.S_Attr(1);
             jg.S_Attr(1);
         },
         {"z1", "z1"}},
        {"five flags", [](TJGdata& jg) { jg.S_Attr(true, false, true, true, false); }, {"z1", "z3", "z4"}},
        {"five integers, non-zero is on", [](TJGdata& jg) { jg.S_Attr(0, -2, 0, 1, 7); }, {"z2", "z5"}},
    });
}

TEST(CommandWriter, CommentAreaAndPlainLines) {
    ExpectBuffers({
        {"comment", [](TJGdata& jg) { jg.S_Comment(" note"); }, {"h# note"}},
        {"area",
         [](TJGdata& jg) {
             // The area corners use the same number form as the other records, so 1e-5 is written
             // as 1E-5.
             jg.AreaX1 = 1, jg.AreaY1 = 2.5, jg.AreaX2 = -3, jg.AreaY2 = 1e-5;
             jg.S_Area();
         },
         {"hn 1 2.5 -3 1E-5"}},
        {"any text, also empty, is a line",
         [](TJGdata& jg) {
             // SendMem stores its text as one line without any check, and this includes the empty
             // line.
             jg.SendMem("");
             jg.SendMem("a \"b");
         },
         {"", "a \"b"}},
    });
}

TEST(CommandWriter, EmptiedBufferKeepsTheLastWrittenState) {
    TJGdata jg;
    jg.S_Init();
    jg.S_Col(3, 0);
    // StopJwwGaibu empties the buffer but keeps the last written colour, so the same colour
    // afterwards is still a repeat. Only S_Init resets that state.
    jg.StopJwwGaibu();
    jg.S_Col(3, 0);
    EXPECT_EQ(jg.t_MemN, 0);
    jg.S_Init();
    jg.S_Col(3, 0);
    EXPECT_EQ(SentLines(jg), Lines{"lc3"});
}

// One block of text holds every line; each reads back whole and in order, the empty one included.
TEST(CommandWriter, BufferKeepsEveryLineInOrder) {
    TJGdata jg;
    Lines expected;
    // Every seventh line is empty, so reading back must neither merge nor drop empty lines.
    for (int i = 0; i < 3000; ++i) expected.push_back(i % 7 == 0 ? "" : "0 0 1 " + std::to_string(i));
    for (const std::string& line : expected) jg.SendMem(line);
    EXPECT_EQ(jg.t_MemN, 3000);
    EXPECT_EQ(SentLines(jg), expected);
}

// A folder of its own for each test, removed afterwards.
class ResultFile : public ::testing::Test {
protected:
    // Each test's result file lives in its own TempFolder.
    void SetUp() override { path_ = (folder_ / "JWC_TEMP.TXT").string(); }

    // A missing file reads as "<missing>", which no expectation equals.
    std::string Bytes() const { return util::ReadFileBytes(path_).value_or("<missing>"); }
    // Writes the bytes exactly as given, with no encoding and no line-ending change, to serve as
    // the result file's earlier content.
    void WriteOriginal(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }

    hatsol::testing::TempFolder temp_;
    // temp_ is declared before this reference, so the folder already exists when the reference is
    // bound.
    const std::filesystem::path& folder_ = temp_.Path();
    std::string path_;
};

TEST_F(ResultFile, EmptyBufferGivesNotProcessed) {
    TJGdata jg;
    WriteOriginal("hq\r\nsomething Jw_cad wrote\r\n");
    // With an empty buffer, the save replaces whatever the file held with the single line hq.
    EXPECT_TRUE(jg.SaveTempFile(path_));
    EXPECT_EQ(Bytes(), "hq\r\n");
}

TEST_F(ResultFile, AnsiFileIsCodePage932WithoutMark) {
    TJGdata jg;
    jg.SendMem("hd");
    jg.SendMem("ch 0 0 1 0 \"日本\"");  // a closing quote is text, and the next line stays a line of its own
    jg.SendMem("ch 0 0 1 0 \"é");       // no such character in the code page
    ASSERT_TRUE(jg.SaveTempFile(path_));
    // 日本 becomes four code-page bytes, and é becomes ?. Every line ends in CRLF, and no byte-order
    // mark comes first.
    EXPECT_EQ(Bytes(), "hd\r\nch 0 0 1 0 \"\x93\xFA\x96\x7B\"\r\nch 0 0 1 0 \"?\r\n");
    EXPECT_EQ(jg.t_MemN, 3);  // the buffer stays, and saving again writes the same
    ASSERT_TRUE(jg.SaveTempFile(path_));
    EXPECT_EQ(Bytes(), "hd\r\nch 0 0 1 0 \"\x93\xFA\x96\x7B\"\r\nch 0 0 1 0 \"?\r\n");
}

TEST_F(ResultFile, Utf8FileStartsWithTheMark) {
    TJGdata jg;
    // MojiCode set to true selects UTF-8: the file starts with the byte-order mark and the text is
    // written unchanged.
    jg.MojiCode = true;
    jg.SendMem("hd");
    jg.SendMem("ch 0 0 1 0 \"日本é");
    ASSERT_TRUE(jg.SaveTempFile(path_));
    EXPECT_EQ(Bytes(), "\xEF\xBB\xBFhd\r\nch 0 0 1 0 \"日本é\r\n");
}

// Long plain ASCII stretches are written as they are and the lines around them encoded: the file is the whole text
// encoded at once, in either encoding, whether the text other than ASCII comes first, last, alone or close together.
TEST_F(ResultFile, MixedTextEncodesAsAWhole) {
    std::vector<std::string> lines = {"ch 0 0 1 0 \"日本"};
    // The hundreds of plain ASCII lines between the non-ASCII ones make long ASCII stretches that
    // sit beside encoded text.
    for (int i = 0; i < 400; ++i) lines.push_back("0 0 100 " + std::to_string(i));
    lines.push_back("ch 0 0 1 0 \"é");  // no such character in the code page
    lines.push_back("z1");
    lines.push_back("cn\"$<ＭＳ ゴシック>");
    for (int i = 0; i < 3; ++i) lines.push_back("lc" + std::to_string(i));
    lines.push_back("ch 0 0 1 0 \"\xFF");  // no UTF-8 character
    for (int i = 0; i < 400; ++i) lines.push_back("0 0 200 " + std::to_string(i));
    lines.push_back("ch 0 0 1 0 \"末");
    std::string whole;
    for (const std::string& line : lines) whole.append(line).append("\r\n");
    // Both encodings are checked against the same lines. Only the leading mark and the encoding
    // passed to EncodeText differ.
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
        TJGdata jg;
        jg.MojiCode = utf8;
        for (const std::string& line : lines) jg.SendMem(line);
        ASSERT_TRUE(jg.SaveTempFile(path_));
        EXPECT_EQ(Bytes(), (utf8 ? "\xEF\xBB\xBF" : "") +
                               util::EncodeText(whole, utf8 ? util::TextEncoding::Utf8 : util::TextEncoding::Ansi));
    }
}

// Caps the size of files this process may write, for the life of the object.
class FileSizeLimit {
public:
    // Only the soft limit is lowered and the hard limit is kept, which lets the destructor raise
    // the soft limit back to its saved value.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // a write past the cap then fails instead of killing the process
        rlimit capped = saved_;
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t oldHandler_{};
};

TEST_F(ResultFile, WriteFailingPartWayLeavesTheOriginalFile) {
    const std::string original = "hq\r\nhk 0\r\n";
    WriteOriginal(original);
    TJGdata jg;
    jg.SendMem("hd");
    // Each line is at least 11 bytes with its CRLF, so 2000 of them go far past the 4096-byte cap
    // and the write fails part-way.
    for (int i = 0; i < 2000; ++i) jg.SendMem("0 0 100 " + std::to_string(i));
    bool written = true;
    {
        // The cap is lifted when this block ends, before the checks read the file and the folder.
        const FileSizeLimit limit(4096);
        written = jg.SaveTempFile(path_);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Bytes(), original);
    // Nothing else is left in the folder: the partial temporary file is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

// Lines of every kind of character, enough for several streaming chunks, and now and then hatch pieces formatted
// apart, in texts below and above kDirectWriteBytes.
void SendManyLines(TJGdata& jg) {
    jg.SendMem("hd");
    for (int i = 0; i < 100000; ++i) {
        // Every thousandth line carries 日本 and é. All the other lines are plain ASCII.
        jg.SendMem(i % 1000 == 0 ? "ch 0 0 1 0 \"日本é" + std::to_string(i) : "0 0 100 " + std::to_string(i));
        // Hatch pieces are sent at i = 0, 20000, 40000, 60000 and 80000. There are 5000 pieces
        // when i is a multiple of 40000 (0, 40000, 80000) and 3 pieces otherwise.
        if (i % 20000 != 0) continue;
        HatchPieceText pieces;
        const int count = i % 40000 == 0 ? 5000 : 3;
        // The first argument grows by one every 2000 pieces, from 1 up to 3.
        for (int k = 0; k < count; ++k) pieces.Add(1 + k / 2000, k, 0.5, k, 1.5);
        jg.SendHatchPieces(pieces);
    }
}

// A streamed result is byte for byte the whole buffer written at once, in either encoding, and the target keeps
// its old bytes until SaveTempFile.
TEST_F(ResultFile, StreamedResultEqualsTheWholeBuffer) {
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
        const std::string original = "hq\r\nhk 0\r\n";
        WriteOriginal(original);
        TJGdata whole;
        whole.MojiCode = utf8;
        SendManyLines(whole);
        const std::string wholePath = (folder_ / "whole.txt").string();
        // The reference file comes from a buffer that never streamed and is written all at once.
        ASSERT_TRUE(whole.SaveTempFile(wholePath));

        TJGdata streamed;
        streamed.MojiCode = utf8;
        // Streaming is started before any line is sent, so every chunk can go out as it fills.
        ASSERT_TRUE(streamed.StreamResultTo(path_));
        SendManyLines(streamed);
        EXPECT_LT(streamed.t_Mem.size(), kStreamChunk);  // the rest is in the temporary file already
        EXPECT_EQ(Bytes(), original);
        ASSERT_TRUE(streamed.SaveTempFile(path_));
        EXPECT_EQ(streamed.ResultWriteError(), util::WriteError::None);
        const std::string bytes = Bytes();
        // A file larger than two chunks shows that several chunks were streamed before the save.
        EXPECT_GT(bytes.size(), 2 * kStreamChunk);
        EXPECT_EQ(bytes, util::ReadFileBytes(wholePath));
        // After streaming, t_MemN still counts every line sent, the same as for the buffer that
        // was kept whole.
        EXPECT_EQ(streamed.t_MemN, whole.t_MemN);
        std::filesystem::remove(wholePath);
        // Only JWC_TEMP.TXT is left in the folder, so no temporary file remains after the save.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()),
                  1);
    }
}

// Emptying the buffer withdraws what was already streamed: the file holds only what came after, or "hq".
TEST_F(ResultFile, StoppedStreamStartsAgain) {
    TJGdata jg;
    ASSERT_TRUE(jg.StreamResultTo(path_));
    SendManyLines(jg);
    // Emptying the buffer discards the chunks already streamed, so only lc3 reaches the file.
    jg.StopJwwGaibu();
    jg.SendMem("lc3");
    ASSERT_TRUE(jg.SaveTempFile(path_));
    EXPECT_EQ(Bytes(), "lc3\r\n");

    // A new stream to the same path starts from nothing. Emptied again with nothing sent after,
    // the save writes hq, just as for an empty buffer.
    ASSERT_TRUE(jg.StreamResultTo(path_));
    SendManyLines(jg);
    jg.StopJwwGaibu();
    ASSERT_TRUE(jg.SaveTempFile(path_));
    EXPECT_EQ(Bytes(), "hq\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

TEST_F(ResultFile, StreamFailingPartWayLeavesTheOriginalFile) {
    const std::string original = "hq\r\nhk 0\r\n";
    WriteOriginal(original);
    TJGdata jg;
    bool written = true;
    {
        // The cap is hit while chunks are streaming. The failure is reported by SaveTempFile as
        // WriteFailed.
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(jg.StreamResultTo(path_));
        SendManyLines(jg);
        written = jg.SaveTempFile(path_);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(jg.ResultWriteError(), util::WriteError::WriteFailed);
    EXPECT_EQ(Bytes(), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

// Saving to another file than the one streamed to cannot hold the whole result: nothing is written anywhere.
TEST_F(ResultFile, SavingAStreamElsewhereWritesNothing) {
    WriteOriginal("hq\r\n");
    TJGdata jg;
    ASSERT_TRUE(jg.StreamResultTo(path_));
    SendManyLines(jg);
    // The save fails because its path differs from the stream's. Neither file is changed, and no
    // temporary file is left.
    EXPECT_FALSE(jg.SaveTempFile((folder_ / "other.txt").string()));
    EXPECT_EQ(Bytes(), "hq\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

TEST_F(ResultFile, ReadOnlyResultFileIsRefused) {
    WriteOriginal("hq\r\n");
    // With only owner read permission left, the stream is refused when it starts, and the save
    // afterwards is refused for the same reason.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read);
    TJGdata jg;
    EXPECT_FALSE(jg.StreamResultTo(path_));
    EXPECT_EQ(jg.ResultWriteError(), util::WriteError::TargetReadOnly);
    jg.SendMem("hd");
    EXPECT_FALSE(jg.SaveTempFile(path_));
    EXPECT_EQ(jg.ResultWriteError(), util::WriteError::TargetReadOnly);
    EXPECT_EQ(SentLines(jg), Lines{"hd"});  // not streamed: the buffer keeps every line
    EXPECT_EQ(Bytes(), "hq\r\n");
}

TEST_F(ResultFile, UnwritableFolderReportsFailure) {
    TJGdata jg;
    jg.SendMem("hd");
    // A path inside a folder that does not exist and an empty path both fail.
    EXPECT_FALSE(jg.SaveTempFile((folder_ / "missing" / "JWC_TEMP.TXT").string()));
    EXPECT_FALSE(jg.SaveTempFile(""));
}

}  // namespace
}  // namespace hatsol::jww
