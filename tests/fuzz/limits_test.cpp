// The whole run on inputs at the limits: non-finite number texts in every numeric field, coordinates of 1e300 and a
// million selected entities. Each input gets a defined result, checked with the run harness's own properties (no
// NaN or infinity in the result, and it reads back line for line), within a bound that tells a hang from a run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run/confirm_check.h"
#include "app/run/hatch_settings.h"
#include "app/run/run.h"
#include "checks.h"
#include "jww/jgdata.h"
#include "tests/temp_folder.h"
#include "tests/watchdog.h"
#include "util/text_number.h"

namespace hatsol::fuzz {
namespace {

using hatsol::testing::FinishesWithin;
using hatsol::testing::TempFolder;

// The run harness's dialog line: spacing 1, angle 0, width -1, current colour and line type, no recolouring.
constexpr std::string_view kDialogLine = "1|0|-1|0|0|0\n";

app::HatchDialogValues Dialog(std::string spacing = "1") {
    app::HatchDialogValues values;
    values.spacingText = std::move(spacing);
    values.angleText = "0";
    values.widthText = "-1";
    return values;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Result {
    std::optional<int32_t> firstSweepLine;  // nothing when the run was refused
    std::vector<std::string> lines;
};

// The run's command buffer for the exchange text, read from a file as the program reads it.
Result RunOn(const TempFolder& folder, const std::string& text, const app::HatchDialogValues& dialog = Dialog()) {
    const std::string path = folder.File("JWC_TEMP.TXT");
    WriteFile(path, text);
    jww::TJGdata JG;
    JG.OpenTempFile(path);
    JG.S_Init();
    Result result;
    result.firstSweepLine = app::BuildResultCommands(JG, app::MakeHatchSettings(JG, dialog));
    for (const std::string_view line : JG.MemLines()) result.lines.emplace_back(line);
    return result;
}

// ---- Non-finite number texts -------------------------------------------------------------------------------

// One record of every form the reader knows, in the context the form needs. "#" marks a number the reader reads
// (a field, or the number that follows a keyword); the mark itself is no part of the record.
constexpr const char* kRecordForms[] = {
    "hk #1",
    "hs #1 #2 #3 #4 #5 #6 #7 #8 #9 #10 #11 #12 #13 #14 #15 #16",
    "hzs #420 #297",
    "hcw #1 #2 #3 #4 #5 #6 #7 #8 #9 #10\nch 0 0 1 0 \"a",
    "hch #1 #2 #3 #4 #5 #6 #7 #8 #9 #10\nch 0 0 1 0 \"a",
    "hcd #1 #2 #3 #4 #5 #6 #7 #8 #9 #10\nch 0 0 1 0 \"a",
    "hcc #1 #2 #3 #4 #5 #6 #7 #8 #9 #10\nch 0 0 1 0 \"a",
    "hn #0 #0 #100 #100",
    "hrgb #1 #2 #3 #4 #5 #6 #7 #8",
    // The digit after "lg" and "ly" is a character of field 0, not a number: "lg1e999" is group 1.
    "lg1 #2\n0 0 5 5",
    "ly2 #3\n0 0 5 5",
    "lc#10 #255\nsl 0 0 10 0 0 10",
    "lc#3\n0 0 5 5",
    "lt#2\n0 0 5 5",
    "lw#3\n0 0 5 5",
    "cn#0 #2 #3 #1 #4\nch 0 0 1 0 \"a",
    "pn#3\npt 1 2",
    "hp#1 #10 #20",
    "hhp#5\n0 0 5 5",
    "ci #0 #0 #5",
    "ci #0 #0 #5 #0 #90 #1 #0",
    "ch #0 #0 #1 #0 \"a",
    "msg\n#0 #0 #10 #0\ncs #5 #1 #1 #0 \"10",
    "msg\n#0 #0 #10 #0\ncs #5 #1 #1 #0 \"",
    "pt #1 #2",
    "pt #1 #2 #1 #0 #3",
    "sl #0 #0 #1 #1",
    "sl #0 #0 #10 #0 #0 #10",
    "sl #0 #0 #10 #0 #10 #10 #0 #10",
    "sc #5 #5 #3 #1 #0 #0 #0 #1",
    "sc #5 #5 #3 #0.5 #0.3 #0.2 #2 #0",
    "se #5 #5 #3 #1 #0 #0 #0 #1",
    "so #5 #5 #3 #1 #0 #0 #0 #1",
    "sg #5 #5 #3 #0.5 #0.3 #0.2 #2 #1",
    "#0 #0 #10 #0",
    "pl\n#0 #0 #10 #0\n#10 #0 #10 #10",
};

constexpr std::string_view kNonFiniteTexts[] = {"nan", "NaN", "inf", "-inf", "1e999", "-1e999", "infinity"};

// The form with the marked number at position k replaced by text (every other mark dropped).
std::string Substituted(std::string_view form, int k, std::string_view text) {
    std::string record;
    int mark = 0;
    for (std::size_t i = 0; i < form.size(); ++i) {
        if (form[i] != '#') {
            record += form[i];
            continue;
        }
        if (mark++ != k) continue;
        record += text;
        while (i + 1 < form.size() && form[i + 1] != ' ' && form[i + 1] != '\n') ++i;
    }
    return record;
}

int Marks(std::string_view form) {
    int marks = 0;
    for (const char c : form) marks += c == '#' ? 1 : 0;
    return marks;
}

// Whatever number text the reader meets reads as a finite number: "nan", "inf" and numbers beyond the range of a
// double read as 0, as a malformed number does. So a record with such a text in any numeric field gives exactly the
// result of the same record with 0 there, and nothing non-finite ever reaches the sweep or the result. One drawing
// per text holds every form once for each of its numbers, that number replaced; the drawing with 0 in the same
// places is the expected result.
TEST(Limits, NonFiniteNumberTextsReadAsZeroInEveryNumericField) {
    const auto drawing = [](std::string_view text) {
        // A triangle to hatch, so that every run writes its result.
        std::string lines = "lc2\nsl 0 0 8 0 0 8\n";
        for (const char* form : kRecordForms) {
            for (int k = 0; k < Marks(form); ++k) {
                lines += Substituted(form, k, text);
                lines += '\n';
            }
        }
        return lines;
    };
    const TempFolder folder;
    const std::string zero = drawing("0");
    EXPECT_EQ(CheckRun(std::string(kDialogLine) + zero), "");
    const Result expected = RunOn(folder, zero);
    ASSERT_TRUE(expected.firstSweepLine.has_value());
    EXPECT_GT(expected.lines.size() - static_cast<std::size_t>(*expected.firstSweepLine), 100u);
    for (const std::string_view text : kNonFiniteTexts) {
        SCOPED_TRACE(text);
        const std::string substituted = drawing(text);
        EXPECT_EQ(CheckRun(std::string(kDialogLine) + substituted), "");
        const Result result = RunOn(folder, substituted);
        ASSERT_EQ(result.lines.size(), expected.lines.size());
        for (std::size_t i = 0; i < result.lines.size(); ++i) {
            EXPECT_EQ(result.lines[i], expected.lines[i]) << "result line " << i;
        }
    }
}

// ---- Coordinates of 1e300 ----------------------------------------------------------------------------------

// Entities of every kind that is written back, with coordinates of +-1e300 mixed with small ones. They are written
// back as read, each number in the result's own form; the box of the sweep holds only the solids.
constexpr char kHugeEntities[] =
    "1e300 -1e300 -1e300 1e300\n"
    "0 0 1e300 1\n"
    "ci 1e300 -1e300 1e300\n"
    "ci -1e300 1 1e300 0 1e300 1 -1e300\n"
    "ch 1e300 -1e300 1e300 1e300 \"far\n"
    "pt 1e300 -1e300\n"
    "pt -1e300 1e300 1e300 -1e300 3\n"
    "msg\n-1e300 0 1e300 0\ncs 0 0 1 0 \"\n"
    "sl 1e300 1e300 -1e300 -1e300\n"
    "se 1e300 1e300 1e300 1 0 0 0 0\n";

TEST(Limits, CoordinatesOf1e300HaveADefinedResult) {
    struct Case {
        const char* name;
        std::string drawing;
        bool runs;       // false: refused by the check at OK, nothing written
        bool hasPieces;  // when it runs
    };
    const std::string triangle = "sl 0 0 10 0 0 10\n";
    const Case cases[] = {
        // Written back as read; only the small triangle is hatched.
        {"HugeEntitiesBesideASmallSolid", kHugeEntities + triangle, true, true},
        {"IndicatedPointFarOut", "hp1 1e300 -1e300\n" + triangle, true, true},
        // A solid that spans 2e300 would need some 1e302 hatch lines: refused.
        {"SolidSpanning2e300", "sl -1e300 -1e300 1e300 -1e300 -1e300 1e300\n", false, false},
        {"CircleOfRadius1e300", "sc 0 0 1e300 1 0 0 0 1\n", false, false},
        {"FlatnessOf1e300", "sc 0 0 1 1e300 0 0 0 1\n", false, false},
        {"SmallAndFarSolidsTogether", triangle + "sl 1e300 0 1e300 1 -1e300 0\n", false, false},
        // Beyond the range of a double the box and the half-length overflow: refused as well.
        {"BoxBeyondTheRange", "sl -1.7e308 -1.7e308 1.7e308 -1.7e308 -1.7e308 1.7e308\n", false, false},
        // A circle of radius 1 at 1e300: no unit in the last place is that small, the sweep runs and whatever it
        // finds is finite.
        {"SmallCircleFarOut", "sc 1e300 -1e300 1 1 0 0 0 1\n", true, false},
        {"TinyNumbers", "sl 1e-300 0 0 1e-300 -1e-300 0\nsc 0 0 1e-300 1e-300 1e-300 1e-300 1e-300 1\n", true, false},
    };
    const TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinishesWithin([&] {
            const std::string path = folder.File("JWC_TEMP.TXT");
            WriteFile(path, c.drawing);
            jww::TJGdata JG;
            JG.OpenTempFile(path);
            JG.S_Init();
            EXPECT_EQ(app::CheckConfirmation(JG, Dialog()),
                      c.runs ? app::ConfirmOutcome::Passed : app::ConfirmOutcome::TooManyLines);
            const Result result = RunOn(folder, c.drawing);
            EXPECT_EQ(result.firstSweepLine.has_value(), c.runs);
            if (!c.runs) {
                EXPECT_TRUE(result.lines.empty());
                return 0;
            }
            EXPECT_EQ(static_cast<int32_t>(result.lines.size()) > *result.firstSweepLine, c.hasPieces);
            EXPECT_EQ(CheckRun(std::string(kDialogLine) + c.drawing), "");
            return 0;
        });
    }

    // Written back number for number: the result read back holds the same entities.
    const Result result = RunOn(folder, kHugeEntities + triangle);
    jww::TJGdata back;
    std::string text;
    for (const std::string& line : result.lines) text += line + "\r\n";
    const std::string path = folder.File("RESULT.TXT");
    WriteFile(path, text);
    back.OpenTempFile(path);
    ASSERT_GE(back.EntLineN, 2);
    EXPECT_EQ(back.EntLine[0].x1, 1e300);
    EXPECT_EQ(back.EntLine[0].y1, -1e300);
    EXPECT_EQ(back.EntCircN, 1);
    EXPECT_EQ(back.EntArcN, 1);
    ASSERT_EQ(back.EntDimN, 1);
    EXPECT_EQ(back.EntDim[0].lin.x2, 1e300);
    // A dimension without text gets its length, finite at 2e300; only a length beyond the range of a double (ends
    // near +-1.7e308) would be written as the text "INF", a text and no number, which the run harness allows.
    EXPECT_EQ(back.EntDim[0].txt.st, util::RealToText(2e300));
    EXPECT_EQ(back.EntTextN, 1);
    EXPECT_EQ(back.EntMarkN, 1);
    EXPECT_EQ(back.EntPntN, 1);
    EXPECT_EQ(back.EntSld2N, 1);
    EXPECT_EQ(back.EntSldEN, 1);
}

// ---- A million selected entities ---------------------------------------------------------------------------

// A million lines and a few solids go through the whole run into the result file: every line is written back, and
// the solids give the same pieces as they do alone.
TEST(Limits, AMillionSelectedEntitiesRunThrough) {
    constexpr int32_t kLines = 1'000'000;
    const std::string solids = "lc3\nsl 0 0 10 0 0 10\nsl 20 0 30 0 30 10 20 10\nsc 50 5 5 1 0 0 0 1\n";
    std::string drawing = "lg0\nly0\nlc2\n";
    drawing.reserve(static_cast<std::size_t>(kLines) * 16);
    for (int32_t k = 0; k < kLines; ++k) {
        const std::string x = std::to_string(k % 1000);
        drawing += x;
        drawing += " 0 ";
        drawing += x;
        drawing += " 1\n";
    }
    drawing += solids;

    const TempFolder folder;
    const Result alone = RunOn(folder, solids);
    ASSERT_TRUE(alone.firstSweepLine.has_value());
    const std::vector<std::string> pieces(alone.lines.begin() + *alone.firstSweepLine, alone.lines.end());
    ASSERT_FALSE(pieces.empty());

    const std::string path = folder.File("JWC_TEMP.TXT");
    WriteFile(path, drawing);
    // Reading a million lines takes some seconds, under the sanitizers a minute: the bound is wider here.
    constexpr std::chrono::seconds kBound{600};
    const bool written = FinishesWithin(kBound, [&] {
        jww::TJGdata JG;
        JG.OpenTempFile(path);
        JG.S_Init();
        EXPECT_EQ(JG.EntLineN, kLines);
        return app::RunGaibuProc(JG, app::MakeHatchSettings(JG, Dialog()), path) == app::RunOutcome::Written;
    });
    ASSERT_TRUE(written);

    jww::TJGdata back;
    FinishesWithin(kBound, [&] { return back.OpenTempFile(path); });
    // Every piece is a line record with its colour and "z1" before it; the written-back lines come first.
    int32_t pieceLines = 0;
    for (const std::string& line : pieces) pieceLines += line.find(' ') != std::string::npos ? 1 : 0;
    EXPECT_EQ(back.EntLineN, kLines + pieceLines);
    EXPECT_EQ(back.EntSld3N + back.EntSld4N + back.EntSldCN, 0);
    ASSERT_GT(back.EntLineN, kLines);
    EXPECT_EQ(back.EntLine[kLines - 1].x1, 999.0);
    EXPECT_EQ(back.EntLine[kLines - 1].y2, 1.0);
}

}  // namespace
}  // namespace hatsol::fuzz
