/*
 * Drives the main hatch dialog (TForm1) and the list editor (TForm2) through fake views, as a user
 * would, and checks what ends up in the exchange file JWC_TEMP.TXT and the settings file
 * hatsol.dat. Each test writes a drawing into a temporary folder and starts a ProgramStart through
 * MainDialogTest::Start. Start calls FormShow with a program path in that folder, so the dialog
 * finds both files beside it. Controls are set on the FakeDialogView and button handlers are
 * called directly. The tests then compare view texts, colours, focus, recorded calls and error
 * boxes, and the files' bytes; refusals, Cancel and failed writes must leave the exchange file
 * exactly as it was.
 */
#include "app/dialog/main_dialog.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/dialog/comma_text.h"
#include "app/dialog/dialog_items.h"
#include "app/dialog/list_editor.h"
#include "app/dialog/settings_file.h"
#include "app/run/run.h"
#include "fake_dialog_view.h"
#include "jww/jgdata.h"
#include "jww/list_items.h"
#include "tests/temp_folder.h"
#include "util/text_file_lines.h"

namespace hatsol::app {
namespace {

namespace fs = std::filesystem;
using testing::FakeDialogView;
using Items = std::vector<std::string>;

// A triangle, a quadrilateral and a circular solid (three convertible solids), a linear solid and a solid written
// back unchanged (neither counted), a line, and indicated point 1. The drawing's current colour is 3.
constexpr std::string_view kSolids =
    "hp1 0 0\r\n"
    "lg0\r\nly0\r\nlc3\r\nlt1\r\nlw0\r\n"
    "sl 0 0 10 0 10 10\r\n"
    "sl 20 0 30 0 30 10 20 10\r\n"
    "sc 50 50 5 1 0 0 6.283185307179586 0\r\n"
    "sl 0 0 5 5\r\n"
    "se 60 60 5 1 0 0 6.283185307179586 0\r\n"
    "0 20 10 20\r\n";
// Lines only, so the count is 0 and OK is refused as having nothing to convert.
constexpr std::string_view kOnlyLines = "lg0\r\nly0\r\nlc1\r\n0 0 10 0\r\n0 5 10 5\r\n";
// One convertible triangle plus a BL entry; the triangle alone would pass, but OK is refused with
// the blocks-selected message.
constexpr std::string_view kTriangleAndBlock = "hp1 0 0\r\nsl 0 0 10 0 10 10\r\nBL 5 5 door\r\n";
// A triangle a kilometre wide: at the smallest spacing its sweep would need far more lines than a run may hold.
constexpr std::string_view kHugeTriangle = "hp1 0 0\r\nlc1\r\nsl 0 0 1000000 0 0 1000000\r\n";

// One start of the program: the main dialog, the list editor and their windows.
struct ProgramStart {
    // The main window's fake. The constructor gives it the close and list-editor hooks.
    FakeDialogView view;
    // Declared before form because form is built with references to view and editor; members start
    // in declaration order, so moving editor below form would hand form an editor not yet
    // constructed.
    TForm2 editor;
    TForm1 form{view, editor};
    // Attached to the editor only while the list editor is shown; between shows the editor holds
    // no view.
    FakeDialogView editorView;
    // What the user does in the list editor each time it is shown.
    std::function<void()> inListEditor;

    // Wires the fake windows so that closing them and asking for the list editor reach the real
    // handlers, as real windows would.
    ProgramStart() {
        // Both Cancel and the close button end in the form's close handler through this hook.
        view.onClose = [this] { form.FormClose(); };
        editorView.onClose = [this] { editor.FormClose(); };
        // Acts out one modal show of the list editor: reopen the window, attach it, show, let the
        // test act, close, then detach. Closing before detaching lets the editor's close handler
        // still reach its window; the confirm test relies on the editor's window place being kept
        // this way.
        view.onShowListEditor = [this] {
            // The same fake window is reused on every show, and the previous show's Close left it
            // marked closed.
            editorView.closed = false;
            editor.AttachView(&editorView);
            editor.FormShow();
            if (inListEditor) {
                inListEditor();
            }
            editorView.Close();
            editor.AttachView(nullptr);
        };
    }
};

// Each test gets its own empty folder; all three paths are derived from it in SetUp.
class MainDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No program file is created. FormShow derives the settings path and the folder from this
        // path, as the first test checks.
        exePath = (folder / "hatsol.exe").string();
        exchangePath = (folder / "JWC_TEMP.TXT").string();
        datPath = (folder / "hatsol.dat").string();
    }

    // Binary mode keeps the CRLF line ends byte for byte, which the exact comparisons below depend
    // on.
    static void Write(const std::string& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Reads the whole file as raw bytes, so the tests can compare it with what was written.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Kept on the heap because ProgramStart's hooks capture its own this; moving the object would
    // leave them pointing at the old place.
    std::unique_ptr<ProgramStart> Start() {
        auto session = std::make_unique<ProgramStart>();
        session->form.FormShow(exePath);
        return session;
    }

    // Must stay declared before folder, which is a reference into it; members start in declaration
    // order.
    hatsol::testing::TempFolder temp;
    const fs::path& folder = temp.Path();
    std::string exePath;
    std::string exchangePath;
    std::string datPath;
};

// With no settings file, startup shows the defaults and counts three solids: the triangle, the
// quadrilateral and the circle. Showing the dialog alone writes no settings file.
TEST_F(MainDialogTest, FirstStartShowsDefaultsAndTheCount) {
    Write(exchangePath, kSolids);
    const auto s = Start();
    const FakeDialogView& v = s->view;

    EXPECT_EQ(s->form.DatFile, datPath);
    // The folder comes back with a trailing separator.
    EXPECT_EQ(s->form.Folder(), folder.string() + "/");
    // The colour and line type lists are filled to the jww item counts.
    EXPECT_EQ(v.Items(Control::ComboBox3).size(), static_cast<std::size_t>(jww::kColorItemCount));
    EXPECT_EQ(v.Items(Control::ComboBox4).size(), static_cast<std::size_t>(jww::kLtypeItemCount));
    EXPECT_EQ(v.Items(Control::Memo1), HelpLines());
    EXPECT_EQ(v.Text(Control::ComboBox1), "1");
    EXPECT_EQ(v.Items(Control::ComboBox1), (Items{"0.3", "0.5", "1", "1.5", "2", "2.5", "3", "4", "5", "10"}));
    EXPECT_EQ(v.Text(Control::ComboBox2), "0");
    EXPECT_EQ(v.Items(Control::ComboBox2), (Items{"0", "30", "45", "60", "75", "90", "120", "135", "150"}));
    // With no stored choice, each of these boxes shows its first entry, the drawing's current
    // colour and line type.
    EXPECT_EQ(v.Text(Control::ComboBox3), "現在線色");
    EXPECT_EQ(v.Text(Control::ComboBox4), "現在線種");
    EXPECT_EQ(v.Text(Control::ComboBox5), "-1");
    EXPECT_EQ(v.Items(Control::ComboBox5), (Items{"-1", "0", "13", "18", "25", "35", "50", "70", "100", "140", "200"}));
    EXPECT_FALSE(v.Checked(Control::CheckBox1));
    EXPECT_FALSE(v.Checked(Control::CheckBox2));
    EXPECT_EQ(v.Items(Control::LinesList), (Items{"1線", "2線", "3線"}));
    EXPECT_EQ(v.Text(Control::LinesList), "1線");
    EXPECT_EQ(v.Text(Control::GapBox), "0.5");
    EXPECT_FALSE(v.At(Control::GapBox).enabled);
    EXPECT_FALSE(v.Checked(Control::CrossBox));
    EXPECT_FALSE(v.Checked(Control::OutlineBox));
    // Without a stored place, the window opens at 50,50.
    EXPECT_EQ(v.position, (WindowPosition{50, 50}));
    EXPECT_EQ(v.Text(Control::LabelM), "選択ソリッド図形数：3");
    EXPECT_EQ(v.At(Control::LabelM).color, TextColor::Normal);
    EXPECT_FALSE(s->form.OKflag);
    EXPECT_FALSE(fs::exists(datPath));
}

// The settings file holds a BOM and then CRLF lines: the window's place, the list editor's place,
// then the three histories as comma text, then the dialog values. The empty line gives ComboBox5
// an empty history.
TEST_F(MainDialogTest, StartUpAppliesStoredSettings) {
    Write(exchangePath, kSolids);
    Write(datPath,
          "\xEF\xBB\xBF"
          "120\r\n-30\r\n400\r\n300\r\n0.5,\"1,5\"\r\n15\r\n\r\n7.5\r\n45\r\n10\r\n19\r\n35\r\n1\r\n0\r\n"
          "3\r\n0.2\r\n0\r\n1\r\n");
    const auto s = Start();
    const FakeDialogView& v = s->view;

    EXPECT_EQ(v.position, (WindowPosition{120, -30}));
    EXPECT_EQ(v.Text(Control::ComboBox1), "7.5");  // a text outside the history stays
    // The quoted entry keeps its comma and stays one entry.
    EXPECT_EQ(v.Items(Control::ComboBox1), (Items{"0.5", "1,5"}));
    EXPECT_EQ(v.Items(Control::ComboBox2), (Items{"15"}));
    // An empty stored history stays empty; it is not replaced by the defaults.
    EXPECT_EQ(v.Items(Control::ComboBox5), Items{});
    EXPECT_EQ(v.Text(Control::ComboBox2), "45");
    EXPECT_EQ(v.Text(Control::ComboBox3), "SXF/黒色");
    EXPECT_EQ(v.Text(Control::ComboBox4), "SXF/実線");
    EXPECT_EQ(v.Text(Control::ComboBox5), "35");
    EXPECT_TRUE(v.Checked(Control::CheckBox1));
    EXPECT_FALSE(v.Checked(Control::CheckBox2));
    EXPECT_EQ(v.Text(Control::LinesList), "3線");
    EXPECT_EQ(v.Text(Control::GapBox), "0.2");
    EXPECT_TRUE(v.At(Control::GapBox).enabled);
    EXPECT_FALSE(v.Checked(Control::CrossBox));
    EXPECT_TRUE(v.Checked(Control::OutlineBox));
    // The editor's stored place is held for saving even though the editor was never shown.
    EXPECT_EQ(s->editor.PositionToSave(), (WindowPosition{400, 300}));
}

// Confirmation checks run in a fixed order: spacing (0.01 to 100), width (-1 to 30000), then
// whether there are solids and no blocks, then the line count. The first failure decides the
// message and the focus, and nothing is written.
TEST_F(MainDialogTest, ConfirmationChecksStopAtTheFirstFailure) {
    struct Case {
        const char* name;
        std::string_view exchange;
        const char* spacing;
        const char* width;
        bool passes;
        Control focus;  // when it does not pass
        std::string_view message;
    };
    const std::string count = "選択ソリッド図形数：3";
    const Case cases[] = {
        {"SmallestSpacingAndWidth", kSolids, "0.01", "-1", true, Control::ComboBox1, ""},
        {"LargestSpacingAndWidth", kSolids, "100", "30000", true, Control::ComboBox1, ""},
        {"WidthNotANumberReadsAsZero", kSolids, "1", "abc", true, Control::ComboBox1, ""},
        {"SpacingZero", kSolids, "0", "-1", false, Control::ComboBox1, count},
        {"SpacingNotANumber", kSolids, "abc", "-1", false, Control::ComboBox1, count},
        {"SpacingJustBelow", kSolids, "0.009", "-1", false, Control::ComboBox1, count},
        {"SpacingJustAbove", kSolids, "100.01", "-1", false, Control::ComboBox1, count},
        {"SpacingCheckedBeforeWidth", kSolids, "0", "30001", false, Control::ComboBox1, count},
        {"WidthJustBelow", kSolids, "1", "-2", false, Control::ComboBox5, count},
        {"WidthJustAbove", kSolids, "1", "30001", false, Control::ComboBox5, count},
        {"WidthCheckedBeforeSolids", kOnlyLines, "1", "-2", false, Control::ComboBox5, "選択ソリッド図形数：0"},
        {"NothingToConvert", kOnlyLines, "1", "-1", false, Control::Button2, kNothingToConvertMessage},
        {"BlocksSelected", kTriangleAndBlock, "1", "-1", false, Control::Button2, kBlocksSelectedMessage},
        {"TooManyLines", kHugeTriangle, "0.01", "-1", false, Control::ComboBox1, kTooManyLinesMessage},
        {"HugeDrawingWithAWideSpacing", kHugeTriangle, "100", "-1", true, Control::ComboBox1, ""},
        {"SpacingCheckedBeforeTheLineCount", kHugeTriangle, "0.009", "-1", false, Control::ComboBox1,
         "選択ソリッド図形数：1"},
    };
    // Each case starts a fresh program, so no earlier case's state carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(exchangePath, c.exchange);
        // A passing earlier case wrote a settings file, which would hide whether this case writes
        // one.
        fs::remove(datPath);
        const auto s = Start();
        s->view.SetText(Control::ComboBox1, c.spacing);
        s->view.SetText(Control::ComboBox5, c.width);
        // Cleared so the focus checked below can only come from the confirmation.
        s->view.focus.reset();
        s->form.Button1Click();

        EXPECT_EQ(s->form.OKflag, c.passes);
        EXPECT_EQ(s->view.closed, c.passes);
        EXPECT_EQ(fs::exists(datPath), c.passes);
        if (c.passes) {
            // A written result starts with an hd line, which kSolids does not have.
            EXPECT_EQ(Read(exchangePath).substr(0, 4), "hd\r\n");
            // The drawing object is released once the dialog closes after a run.
            EXPECT_FALSE(s->form.JG);
            continue;
        }
        EXPECT_EQ(Read(exchangePath), c.exchange);
        EXPECT_EQ(s->view.focus, c.focus);
        EXPECT_EQ(s->view.Text(Control::LabelM), c.message);
        // A refused spacing or width leaves the count line as it was, in normal colour; the other
        // refusals replace it with a red message.
        const bool red = !c.message.starts_with(kSolidCountPrefix);
        EXPECT_EQ(s->view.At(Control::LabelM).color, red ? TextColor::Red : TextColor::Normal);
    }
}

// A gap the run cannot take names its rule in red and puts the focus into the gap box; with one line per group the
// gap box is disabled and whatever it holds passes.
TEST_F(MainDialogTest, RefusedGapIsNamedInRedWithTheFocusOnTheGapBox) {
    struct Case {
        const char* name;
        int32_t linesIndex;
        const char* gap;
        const char* spacing;
        bool passes;
        std::string message;
    };
    const Case cases[] = {
        {"OneLineIgnoresTheGap", 0, "abc", "1", true, ""},
        {"TwoLinesWithinTheSpacing", 1, "0.3", "1", true, ""},
        {"GapNotANumber", 1, "abc", "1", false, RefusalMessage(ConfirmOutcome::GapRejected)},
        {"GapBelowItsRange", 2, "0.009", "1", false, RefusalMessage(ConfirmOutcome::GapRejected)},
        {"ThreeLinesAsWideAsTheSpacing", 2, "0.5", "1", false, RefusalMessage(ConfirmOutcome::GroupsOverlap)},
        {"SpacingBeforeTheGap", 1, "abc", "0", false, "選択ソリッド図形数：3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(exchangePath, kSolids);
        fs::remove(datPath);
        const auto s = Start();
        s->view.SetItemIndex(Control::LinesList, c.linesIndex);
        // The change handler is called by hand after the index is set, as the dialog's change
        // event would.
        s->form.LinesListChange();
        s->view.SetText(Control::GapBox, c.gap);
        s->view.SetText(Control::ComboBox1, c.spacing);
        s->view.focus.reset();
        s->form.Button1Click();

        EXPECT_EQ(s->view.closed, c.passes);
        if (c.passes) {
            continue;
        }
        EXPECT_EQ(Read(exchangePath), kSolids);
        EXPECT_EQ(s->view.Text(Control::LabelM), c.message);
        // Only the spacing case keeps the count line; each of the others names the gap rule.
        const bool gap = c.message != "選択ソリッド図形数：3";
        EXPECT_EQ(s->view.focus, gap ? Control::GapBox : Control::ComboBox1);
        EXPECT_EQ(s->view.At(Control::LabelM).color, gap ? TextColor::Red : TextColor::Normal);
    }
}

// Gap box and caption follow the lines list: enabled for two or three lines, disabled for one or
// for no choice.
TEST_F(MainDialogTest, GapBoxAndItsCaptionAreEnabledOnlyForTwoOrThreeLines) {
    struct Case {
        int32_t index;
        bool enabled;
        int32_t lines;
    };
    // In the order a user might pick them; -1 (nothing chosen) reads as one line.
    constexpr Case kCases[] = {{1, true, 2}, {0, false, 1}, {2, true, 3}, {-1, false, 1}};
    // One program for all cases, so each change is seen after the one before it and the box
    // switches both ways.
    const auto s = Start();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.index);
        s->view.SetItemIndex(Control::LinesList, c.index);
        s->form.LinesListChange();
        EXPECT_EQ(s->view.At(Control::GapBox).enabled, c.enabled);
        EXPECT_EQ(s->view.At(Control::GapLabel).enabled, c.enabled);
        // The line count read back is the index plus one; -1 also gives one line.
        EXPECT_EQ(s->form.ReadDialogValues().lines, c.lines);
    }
}

// A red refusal stays through repeated OK clicks, and Cancel then closes the dialog without
// writing either file.
TEST_F(MainDialogTest, RedMessageStaysUntilCancelWhichWritesNothing) {
    Write(exchangePath, kOnlyLines);
    const auto s = Start();
    s->form.Button1Click();
    // Cleared between the clicks, so the focus checked below comes from the second click.
    s->view.focus.reset();
    s->form.Button1Click();
    EXPECT_EQ(s->view.Text(Control::LabelM), kNothingToConvertMessage);
    EXPECT_EQ(s->view.focus, Control::Button2);
    EXPECT_FALSE(s->view.closed);

    // Cancel closes without setting OKflag and releases the drawing.
    s->form.Button2Click();
    EXPECT_TRUE(s->view.closed);
    EXPECT_FALSE(s->form.OKflag);
    EXPECT_FALSE(s->form.JG);
    EXPECT_EQ(Read(exchangePath), kOnlyLines);
    EXPECT_FALSE(fs::exists(datPath));
}

// With no exchange file at all, the count is zero and OK is refused as having nothing to convert.
TEST_F(MainDialogTest, MissingExchangeFileCountsZeroAndCannotBeConfirmed) {
    const auto s = Start();
    EXPECT_EQ(s->view.Text(Control::LabelM), "選択ソリッド図形数：0");
    s->form.Button1Click();
    EXPECT_EQ(s->view.Text(Control::LabelM), kNothingToConvertMessage);
    EXPECT_FALSE(s->view.closed);
}

// A drawing whose entities would take more memory than allowed is not read at all: the count line says so in red,
// OK refuses with the same message, and the file stays as it is.
TEST_F(MainDialogTest, DrawingTooLargeToHoldIsRefusedInRed) {
    // 2000 short line entries make many entities from few bytes, so the bound based on the file's
    // size is exceeded.
    std::string dense(kSolids);
    for (int k = 0; k < 2000; ++k) dense += "0 0 1 1\r\n";
    Write(exchangePath, dense);
    ProgramStart s;
    s.form.ReadMemoryFloor = 0;  // twice the file's size then bounds the drawing, and short lines take more
    s.form.FormShow(exePath);
    EXPECT_EQ(s.view.Text(Control::LabelM), kDrawingTooLargeMessage);
    EXPECT_EQ(s.view.At(Control::LabelM).color, TextColor::Red);
    // The drawing object exists but holds no entities, because it was not read.
    ASSERT_TRUE(s.form.JG);
    EXPECT_EQ(s.form.JG->EntN, 0);

    s.form.Button1Click();
    EXPECT_EQ(s.view.Text(Control::LabelM), kDrawingTooLargeMessage);
    EXPECT_FALSE(s.view.closed);
    s.form.Button2Click();
    EXPECT_EQ(Read(exchangePath), dense);
    EXPECT_FALSE(fs::exists(datPath));
}

// A file with a NUL character or an overlong line is not read at all, since a run would delete what follows: the
// count line names the line in red, OK refuses with the same message, and the file stays as it is.
TEST_F(MainDialogTest, LineThatCannotBeReadIsNamedInRed) {
    // Each case puts its fault on the third line, which the message names.
    struct Case {
        const char* name;
        std::string input;
        const char* message;
    };
    const std::string triangle = "lc1\r\nsl 0 0 10 0 10 10\r\n";
    // kMaxLineBytes of text alone already passes the limit, since the ch prefix comes before it on
    // the same line.
    const std::string longText(util::TextFileLines::kMaxLineBytes, 'a');
    const Case cases[] = {
        {"NUL character", triangle + '\0' + "1 1 2 2\r\n", "選択図形を読み込めません（3行目にNUL文字があります）"},
        {"line too long", triangle + "ch 0 0 1 0 \"" + longText + "\r\n",
         "選択図形を読み込めません（3行目が長すぎます）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(exchangePath, c.input);
        ProgramStart s;
        s.form.FormShow(exePath);
        EXPECT_EQ(s.view.Text(Control::LabelM), c.message);
        EXPECT_EQ(s.view.At(Control::LabelM).color, TextColor::Red);
        s.form.Button1Click();
        EXPECT_EQ(s.view.Text(Control::LabelM), c.message);
        EXPECT_FALSE(s.view.closed);
        s.form.Button2Click();
        EXPECT_EQ(Read(exchangePath), c.input);
    }
}

// Nothing is written, but what a run killed earlier left beside the exchange file goes at the start.
TEST_F(MainDialogTest, CancelOrClosingAfterEditsLeavesBothFilesByteForByte) {
    // The stored settings hold only a window place; the test checks they survive byte for byte.
    const std::string storedSettings =
        "\xEF\xBB\xBF"
        "10\r\n10\r\n";
    // A child that exits at once and is reaped gives a process id with no running process behind
    // it, so a temporary file named after it looks like one left by a killed run.
    const pid_t killedRun = ::fork();
    if (killedRun == 0) ::_exit(0);
    ::waitpid(killedRun, nullptr, 0);
    // Named like a run's temporary file: hidden, after the exchange file, with the process id and
    // a sequence number.
    const std::string staleTemp = (folder / (".JWC_TEMP.TXT.hatsol-" + std::to_string(killedRun) + "-0.tmp")).string();
    for (const bool byCloseButton : {false, true}) {
        SCOPED_TRACE(byCloseButton ? "close button" : "Cancel");
        Write(exchangePath, kSolids);
        Write(datPath, storedSettings);
        // Written again on each pass because the previous startup removed it.
        Write(staleTemp, "hd\r\n");
        const auto s = Start();
        // Enters 0.25 in the spacing list editor and confirms it, which changes the history in the
        // dialog.
        s->inListEditor = [&s] {
            s->editorView.SetText(Control::Edit1, "0.25");
            s->editor.Button3Click();
            s->editor.Button1Click();
        };
        // Opens the spacing list editor, which runs inListEditor above.
        s->form.Button3Click();
        s->view.SetText(Control::ComboBox1, "3");
        s->view.SetText(Control::ComboBox5, "-5");
        s->form.Button1Click();  // rejected: the histories are copied, but nothing is written
        s->view.SetText(Control::ComboBox5, "0");
        // Ends the dialog once by the window's close button and once by Cancel; both must write
        // nothing.
        byCloseButton ? s->view.Close() : s->form.Button2Click();

        EXPECT_TRUE(s->view.closed);
        EXPECT_FALSE(s->form.JG);
        EXPECT_EQ(Read(exchangePath), kSolids);
        // The edited histories and values are not saved, even after the rejected OK.
        EXPECT_EQ(Read(datPath), storedSettings);
        // Startup removed the stale temporary file; only the two original files remain.
        EXPECT_EQ(temp.Names(), (Items{"JWC_TEMP.TXT", "hatsol.dat"}));
    }
}

// A confirmed dialog writes exactly what RunGaibuProc makes of the same drawing and values, then
// saves the window places, histories and values.
TEST_F(MainDialogTest, ConfirmWritesTheRunsResultAndThenTheSettings) {
    Write(exchangePath, kSolids);
    const auto s = Start();
    FakeDialogView& v = s->view;
    s->inListEditor = [&s] {
        s->editorView.position = {333, 222};
        s->editorView.SetText(Control::Edit1, "2");
        // 2 is added after the last entry of the width history.
        s->editor.Button4Click();  // nothing selected: appended
        s->editor.Button1Click();
    };
    // Opens the width list editor; its window place 333,222 is saved below.
    s->form.Button5Click();
    v.SetText(Control::ComboBox1, "2.5");
    v.SetText(Control::ComboBox2, "30");
    v.SetItemIndex(Control::ComboBox3, 11);
    v.SetItemIndex(Control::ComboBox4, 2);
    v.SetText(Control::ComboBox5, "2");
    v.SetChecked(Control::CheckBox2, true);
    v.SetItemIndex(Control::LinesList, 1);
    // Enables the gap box, so the gap typed next is read.
    s->form.LinesListChange();
    v.SetText(Control::GapBox, "0.4");
    v.SetChecked(Control::OutlineBox, true);
    // The window place at OK time is what gets saved.
    v.position = {640, 480};
    s->form.Button1Click();
    ASSERT_TRUE(v.closed);

    // The result is exactly what the run makes of the same drawing and values.
    const std::string expectedPath = (folder / "expected.txt").string();
    Write(expectedPath, kSolids);
    jww::TJGdata JG;
    JG.OpenTempFile(expectedPath);
    JG.S_Init();
    // The same values as typed above, in the struct's order.
    const HatchDialogValues typed{"2.5", "30", 11, 2, "2", false, true, 2, "0.4", false, true};
    // Run on a separate copy of the drawing, so the result does not depend on the dialog's own
    // file.
    ASSERT_EQ(RunGaibuProc(JG, MakeHatchSettings(JG, typed), expectedPath), RunOutcome::Written);
    EXPECT_EQ(Read(exchangePath), Read(expectedPath));
    EXPECT_GT(v.progressReports, 0);  // the run went through the view's progress

    DatSettings expected;
    expected.Fmx = 640;
    expected.Fmy = 480;
    expected.listEditorLeft = 333;
    expected.listEditorTop = 222;
    // The width history is the default list with the 2 from the list editor at its end.
    expected.cb5s = "-1,0,13,18,25,35,50,70,100,140,200,2";
    expected.dialog = typed;
    EXPECT_EQ(OpenDatFile(datPath), expected);
    // The settings file is written with a BOM.
    EXPECT_EQ(Read(datPath).substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_TRUE(v.errorBoxes.empty());
}

// Stopping the run in the progress window is not Cancel in the dialog: the typed values are kept as after any OK,
// but JWC_TEMP.TXT stays exactly as Jw_cad wrote it.
TEST_F(MainDialogTest, StoppedRunLeavesTheExchangeFileAndSavesTheSettings) {
    // The run is stopped at the first and at the third progress report.
    for (const int64_t stopAfter : {1, 3}) {
        SCOPED_TRACE(stopAfter);
        Write(exchangePath, kSolids);
        fs::remove(datPath);
        const auto s = Start();
        FakeDialogView& v = s->view;
        // Returning false stops the run. The count already includes the current report, so the run
        // stops exactly at report stopAfter, as checked below.
        v.onProgress = [&v, stopAfter](int64_t, int64_t) { return v.progressReports < stopAfter; };
        v.SetText(Control::ComboBox1, "0.5");
        v.SetText(Control::ComboBox2, "45");
        v.position = {300, 200};
        s->form.Button1Click();

        // A stopped run still closes the dialog and saves the settings, but leaves the exchange
        // file untouched.
        ASSERT_TRUE(v.closed);
        EXPECT_EQ(v.progressReports, stopAfter);
        EXPECT_FALSE(s->form.JG);
        EXPECT_EQ(Read(exchangePath), kSolids);
        const DatSettings saved = OpenDatFile(datPath);
        EXPECT_EQ(saved.dialog.spacingText, "0.5");
        EXPECT_EQ(saved.dialog.angleText, "45");
        EXPECT_EQ(saved.Fmx, 300);
        EXPECT_EQ(saved.Fmy, 200);
        EXPECT_TRUE(v.errorBoxes.empty());  // the user stopped it: nothing to report
    }
}

// The preview reads the exchange object on a thread of its own: whenever the dialog closes, the preview is stopped
// before a run writes the object and before the object is released; a dialog that stays open keeps it.
TEST_F(MainDialogTest, ClosingStopsThePreviewBeforeTheRunOrTheRelease) {
    using Call = FakeDialogView::Call;
    // calls lists what the view must record, in order.
    struct Case {
        const char* name;
        const char* spacing;
        bool confirm;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"Ok", "0.5", true, {Call::StopPreview, Call::RunWithProgress}},
        {"Cancel", "0.5", false, {Call::StopPreview}},
        {"RejectedOk", "0", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(exchangePath, kSolids);
        const auto s = Start();
        FakeDialogView& v = s->view;
        bool drawingHeldAtStop = false;
        std::string fileAtStop;
        // Records whether the drawing was still held and the file still unchanged when the preview
        // was stopped.
        v.onStopPreview = [&] {
            drawingHeldAtStop = s->form.JG != nullptr;
            fileAtStop = Read(exchangePath);
        };
        v.SetText(Control::ComboBox1, c.spacing);
        c.confirm ? s->form.Button1Click() : s->form.Button2Click();

        // OK stops the preview before the run; Cancel only stops it. A rejected OK keeps the
        // dialog open, so the preview runs on and nothing is recorded.
        EXPECT_EQ(v.calls, c.calls);
        if (c.calls.empty()) continue;
        EXPECT_TRUE(drawingHeldAtStop);
        EXPECT_EQ(fileAtStop, kSolids);
        EXPECT_FALSE(s->form.JG);
    }
}

// A result that cannot be written leaves JWC_TEMP.TXT as Jw_cad wrote it, and one error box tells the user why; the
// typed values are remembered wherever the settings file can still be written.
TEST_F(MainDialogTest, FailedWriteShowsOneErrorBoxAndKeepsTheFile) {
    // Either the exchange file or the whole folder is made read-only, and the error box names
    // which.
    struct Case {
        const char* name;
        bool folderReadOnly;
        std::string_view message;
    };
    const Case cases[] = {
        {"ReadOnlyFile", false, "結果を書き込めませんでした（ファイルが読み取り専用です）。図面は変更されていません。"},
        {"ReadOnlyFolder", true,
         "結果を書き込めませんでした（フォルダが読み取り専用です）。図面は変更されていません。"},
    };
    constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // The search bits keep a read-only folder enterable, so the exchange file in it can still be
    // read.
    constexpr fs::perms kSearch = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(exchangePath, kSolids);
        fs::remove(datPath);
        const fs::path locked = c.folderReadOnly ? folder : fs::path(exchangePath);
        const fs::perms before = fs::status(locked).permissions();
        // The folder keeps read and search but loses write; the file loses write only.
        fs::permissions(locked, c.folderReadOnly ? kReadOnly | kSearch : kReadOnly);
        const auto s = Start();
        s->view.SetText(Control::ComboBox1, "0.5");
        s->form.Button1Click();
        // Restored before any ASSERT can end the test, so the temporary folder can still be
        // cleaned up.
        fs::permissions(locked, before);

        ASSERT_TRUE(s->view.closed);
        EXPECT_EQ(s->view.errorBoxes, Items{std::string(c.message)});
        EXPECT_EQ(Read(exchangePath), kSolids);
        EXPECT_FALSE(s->form.JG);
        // Nothing is left beside the file: no temporary file, and no settings file in a folder that refuses one.
        EXPECT_EQ(temp.Names(), c.folderReadOnly ? Items{"JWC_TEMP.TXT"} : (Items{"JWC_TEMP.TXT", "hatsol.dat"}));
        if (!c.folderReadOnly) {
            // With only the file locked, the folder still takes the settings file, and the typed
            // spacing is saved.
            EXPECT_EQ(OpenDatFile(datPath).dialog.spacingText, "0.5");
        }
    }
}

// A settings file that cannot be written costs only the remembered values: the run's result is written all the same
// and the user is not troubled with it.
TEST_F(MainDialogTest, UnwritableSettingsFileStillWritesTheResultSilently) {
    // The settings file cannot be written, either because a folder has its name or because it is
    // read-only. The result is written all the same and no error box appears.
    const std::string storedSettings =
        "\xEF\xBB\xBF"
        "10\r\n10\r\n";
    // The expected result is computed once, from a copy of the drawing and the values set below.
    const std::string expectedPath = (folder / "expected.txt").string();
    Write(expectedPath, kSolids);
    jww::TJGdata JG;
    JG.OpenTempFile(expectedPath);
    JG.S_Init();
    ASSERT_EQ(
        RunGaibuProc(JG, MakeHatchSettings(JG, HatchDialogValues{"2.5", "0", 0, 0, "0", false, false}), expectedPath),
        RunOutcome::Written);
    const std::string expected = Read(expectedPath);

    for (const bool folderInTheWay : {true, false}) {
        SCOPED_TRACE(folderInTheWay ? "a folder has the settings file's name" : "read-only settings file");
        Write(exchangePath, kSolids);
        // remove_all because the first pass leaves a directory at this path.
        fs::remove_all(datPath);
        if (folderInTheWay) {
            fs::create_directory(datPath);
        } else {
            Write(datPath, storedSettings);
            fs::permissions(datPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        const auto s = Start();
        s->view.SetText(Control::ComboBox1, "2.5");
        s->view.SetText(Control::ComboBox2, "0");
        // Every control is set to match the values used for the expected result.
        s->view.SetItemIndex(Control::ComboBox3, 0);
        s->view.SetItemIndex(Control::ComboBox4, 0);
        s->view.SetText(Control::ComboBox5, "0");
        s->view.SetChecked(Control::CheckBox1, false);
        s->view.SetChecked(Control::CheckBox2, false);
        s->form.Button1Click();

        ASSERT_TRUE(s->view.closed);
        EXPECT_EQ(Read(exchangePath), expected);
        EXPECT_TRUE(s->view.errorBoxes.empty());
        if (folderInTheWay) {
            EXPECT_TRUE(fs::is_directory(datPath));
        } else {
            EXPECT_EQ(Read(datPath), storedSettings);
            // Gives write permission back so the folder can be cleaned up and the next pass can
            // overwrite the file.
            fs::permissions(datPath, fs::perms::owner_write, fs::perm_options::add);
        }
    }
}

// The stored settings hold a colour choice the colour list does not have: the box shows no
// selection, the run uses the drawing's current colour, and no colour is saved.
TEST_F(MainDialogTest, ColourOutsideTheListRunsWithTheCurrentColourAndIsSavedAsNone) {
    Write(exchangePath, kSolids);
    Write(datPath,
          "\xEF\xBB\xBF"
          "0\r\n0\r\n410\r\n320\r\n1\r\n0\r\n-1\r\n1\r\n0\r\n300\r\n");
    const auto s = Start();
    EXPECT_EQ(s->view.ItemIndex(Control::ComboBox3), -1);
    // 3 is the drawing's current colour (lc3 in kSolids).
    EXPECT_EQ(s->form.ReadHatchSettings().HatchCol, 3);
    s->form.Button1Click();
    ASSERT_TRUE(s->view.closed);
    const DatSettings saved = OpenDatFile(datPath);
    EXPECT_EQ(saved.dialog.colorIndex, -1);
    // The list editor was not shown in this run: its stored place is kept.
    EXPECT_EQ(saved.listEditorLeft, 410);
    EXPECT_EQ(saved.listEditorTop, 320);
}

// Colour and line type entries map to the codes the run uses.
TEST_F(MainDialogTest, ReadHatchSettingsMapsListEntriesToCodes) {
    struct Case {
        int32_t colorIndex;
        int32_t ltypeIndex;
        int32_t hatchCol;
        int32_t hatchLtp;
    };
    // lc3 and lt1 are the drawing's current colour and line type.
    const Case cases[] = {{0, 0, 3, 1}, {-1, -1, 3, 1}, {9, 9, 9, 9}, {10, 10, 101, 11}, {265, 50, 356, 62}};
    Write(exchangePath, kSolids);
    const auto s = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorIndex);
        s->view.SetItemIndex(Control::ComboBox3, c.colorIndex);
        s->view.SetItemIndex(Control::ComboBox4, c.ltypeIndex);
        const HatchSettings settings = s->form.ReadHatchSettings();
        EXPECT_EQ(settings.HatchCol, c.hatchCol);
        EXPECT_EQ(settings.HatchLtp, c.hatchLtp);
    }
}

// Each edit button opens the list editor on its own box, with its own caption, the box's text and
// its history.
TEST_F(MainDialogTest, EditButtonsOpenTheListEditorOnTheirOwnBox) {
    struct Case {
        const char* title;
        // Each case picks which TForm1 button handler to call.
        void (TForm1::*click)();
        Control box;
    };
    const Case cases[] = {{"間隔 一覧編集", &TForm1::Button3Click, Control::ComboBox1},
                          {"角度 一覧編集", &TForm1::Button4Click, Control::ComboBox2},
                          {"線幅 一覧編集", &TForm1::Button5Click, Control::ComboBox5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto s = Start();
        // The history holds a comma inside one entry, to check it reaches the editor as one entry.
        s->view.SetItems(c.box, {"7", "1,5"});
        s->view.SetText(c.box, "7");
        std::string seenInput;
        Items seenEntries;
        s->inListEditor = [&] {
            seenInput = s->editorView.Text(Control::Edit1);
            seenEntries = s->editorView.Items(Control::ListBox1);
            s->editorView.SetItemIndex(Control::ListBox1, 0);
            s->editor.Button7Click();  // the value that stands in the box
            s->editorView.SetText(Control::Edit1, "8");
            s->editor.Button3Click();
            s->editor.Button1Click();
        };
        (s->form.*c.click)();
        EXPECT_EQ(s->editorView.caption, c.title);
        EXPECT_EQ(seenInput, "7");
        EXPECT_EQ(seenEntries, (Items{"7", "1,5"}));
        // After the edit the history is 1,5 and 8, while the box's text stays 7: the text does not
        // follow the history.
        EXPECT_EQ(s->view.Items(c.box), (Items{"1,5", "8"}));
        EXPECT_EQ(s->view.Text(c.box), "7");

        // Cancelling the next edit keeps the history as it now is.
        s->inListEditor = [&] {
            s->editorView.SetText(Control::Edit1, "9");
            s->editor.Button3Click();
            s->editor.Button2Click();
        };
        (s->form.*c.click)();
        EXPECT_EQ(s->view.Items(c.box), (Items{"1,5", "8"}));
    }
}

}  // namespace
}  // namespace hatsol::app
