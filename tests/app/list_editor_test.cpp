/*
 * Tests the list editor form TForm2 by driving it through FakeDialogView, which keeps control
 * states in memory so each test can type, select and press buttons as a user would. The fixture
 * sets the caption, the input text and the comma-separated history in pa. It then routes the
 * view's Close to FormClose, attaches the view and calls FormShow, in that order. The tests read
 * the results back from the view's controls and from pa and OKflag. The last two tests cover only
 * the window position that FormShow restores and that closing remembers.
 */
#include "app/dialog/list_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_dialog_view.h"

namespace hatsol::app {
namespace {

using testing::FakeDialogView;
using Items = std::vector<std::string>;

// The list editor shown on a history, as the main dialog opens it.
class ListEditorTest : public ::testing::Test {
protected:
    void Show(const std::string& history, const std::string& input = "") {
        editor.SetCaption("間隔 一覧編集");
        editor.SetInputText(input);
        editor.pa = history;
        // The fake's Close runs onClose at most once, and only through this hook do OK and Cancel
        // reach FormClose as the real window's close would.
        view.onClose = [this] { editor.FormClose(); };
        editor.AttachView(&view);
        editor.FormShow();
    }
    void Type(const std::string& text) { view.SetText(Control::Edit1, text); }
    // The fake turns any index outside the list into -1, so Select(-1) means nothing is selected.
    void Select(int32_t index) { view.SetItemIndex(Control::ListBox1, index); }
    Items Entries() const { return view.Items(Control::ListBox1); }
    int32_t Selected() const { return view.ItemIndex(Control::ListBox1); }

    TForm2 editor;
    FakeDialogView view;
};

TEST_F(ListEditorTest, ShowingFillsTheListAndFocusesTheInputLine) {
    editor.OKflag = true;
    // The quoted "1,5" keeps its comma, so the history gives three entries. OKflag is set
    // beforehand so the test shows that FormShow clears it.
    Show("0.3,\"1,5\",2", "1.5");
    EXPECT_EQ(view.caption, "間隔 一覧編集");
    EXPECT_EQ(view.Text(Control::Edit1), "1.5");
    EXPECT_EQ(Entries(), (Items{"0.3", "1,5", "2"}));
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(view.focus, Control::Edit1);
    EXPECT_FALSE(editor.OKflag);
}

TEST_F(ListEditorTest, AddAppendsTheInputWithoutBlanks) {
    Show("1,2");
    Select(0);
    // " 1 0 " is added as "10" with every blank removed. The input line keeps its text, and Add
    // appends even though entry 0 stays selected.
    Type(" 1 0 ");
    editor.Button3Click();
    EXPECT_EQ(Entries(), (Items{"1", "2", "10"}));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(view.Text(Control::Edit1), " 1 0 ");
}

TEST_F(ListEditorTest, AddAndInsertIgnoreBlankAndDuplicateInput) {
    struct Case {
        const char* name;
        std::string input;
    };
    // Input is compared with the entries after blanks are removed and without regard to case,
    // full-width letters included, so "ＸＹ" matches "ｘｙ". A lone full-width space counts as blank.
    const Case cases[] = {{"FullWidthBlankOnly", "　"},
                          {"Empty", ""},
                          {"SameText", "abc"},
                          {"OtherCase", "ABC"},
                          {"FullWidthOtherCase", "ＸＹ"},
                          {"SameAfterBlanksRemoved", "a b c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Show runs again for each case on the same editor and view, so every case starts from the
        // same three entries.
        Show("abc,ｘｙ,5");
        Select(1);
        Type(c.input);
        editor.Button3Click();
        editor.Button4Click();
        EXPECT_EQ(Entries(), (Items{"abc", "ｘｙ", "5"}));
        EXPECT_EQ(Selected(), 1);
    }
}

TEST_F(ListEditorTest, InsertPlacesBeforeTheSelectedEntryOrAppends) {
    struct Case {
        const char* name;
        std::string history;
        int32_t selected;
        Items expected;
        int32_t selectedAfter;
    };
    // The selection follows the entry it was on, so inserting before entry 0 moves it to 1.
    // Appending leaves -1 as it was.
    const Case cases[] = {
        {"NothingSelected", "1,2", -1, {"1", "2", "7"}, -1},
        {"FirstSelected", "1,2", 0, {"7", "1", "2"}, 1},
        {"LastSelected", "1,2", 1, {"1", "7", "2"}, 2},
        {"EmptyList", "", -1, {"7"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.history);
        Select(c.selected);
        Type("7");
        editor.Button4Click();
        EXPECT_EQ(Entries(), c.expected);
        EXPECT_EQ(Selected(), c.selectedAfter);
    }
}

TEST_F(ListEditorTest, UpAndDownMoveTheSelectedEntryAndKeepItSelected) {
    struct Case {
        const char* name;
        int32_t selected;
        bool up;
        Items expected;
        int32_t selectedAfter;
    };
    // Up on the first entry and Down on the last change neither the list nor the selection.
    const Case cases[] = {
        {"UpOnSecond", 1, true, {"b", "a", "c"}, 0},
        {"UpOnFirst", 0, true, {"a", "b", "c"}, 0},
        {"UpWithNothingSelected", -1, true, {"a", "b", "c"}, -1},
        {"DownOnSecond", 1, false, {"a", "c", "b"}, 2},
        {"DownOnLast", 2, false, {"a", "b", "c"}, 2},
        {"DownWithNothingSelected", -1, false, {"a", "b", "c"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show("a,b,c");
        Select(c.selected);
        c.up ? editor.Button5Click() : editor.Button6Click();
        EXPECT_EQ(Entries(), c.expected);
        EXPECT_EQ(Selected(), c.selectedAfter);
    }
}

TEST_F(ListEditorTest, DeleteRemovesTheSelectedEntryAndSelectsNothing) {
    Show("a,b,c");
    Select(1);
    editor.Button7Click();
    EXPECT_EQ(Entries(), (Items{"a", "c"}));
    EXPECT_EQ(Selected(), -1);
    // With nothing selected, a second Delete leaves the list as it is.
    editor.Button7Click();
    EXPECT_EQ(Entries(), (Items{"a", "c"}));
}

TEST_F(ListEditorTest, DoubleClickTakesTheSelectedEntryIntoTheInputLine) {
    Show("a,b", "typed");
    editor.ListBox1DblClick();
    EXPECT_EQ(view.Text(Control::Edit1), "typed");
    Select(1);
    editor.ListBox1DblClick();
    EXPECT_EQ(view.Text(Control::Edit1), "b");
}

TEST_F(ListEditorTest, OkReturnsTheEditedListAsCommaText) {
    Show("\"2,5\",3");
    Type("x\"y");
    editor.Button3Click();
    // OK writes back the entries only, so this text is dropped. An entry holding a quote or a
    // comma is wrapped in quotes, and its inner quotes are doubled.
    Type("typed but not added");  // Enter in the input line is OK at once
    editor.Button1Click();
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(editor.OKflag);
    EXPECT_EQ(editor.pa, "\"2,5\",3,\"x\"\"y\"");
}

TEST_F(ListEditorTest, OkOnAnEmptiedListReturnsAnEmptyHistory) {
    Show("a");
    Select(0);
    editor.Button7Click();
    editor.Button1Click();
    EXPECT_TRUE(editor.OKflag);
    EXPECT_EQ(editor.pa, "");
}

TEST_F(ListEditorTest, CancelKeepsTheHistoryText) {
    // Cancel leaves pa exactly as given, even though OK would have rewritten it as b,a.
    const std::string history = "b ,\"a\"";  // not in the form OK would write back
    Show(history);
    Type("9");
    editor.Button3Click();
    editor.Button2Click();
    EXPECT_TRUE(view.closed);
    EXPECT_FALSE(editor.OKflag);
    EXPECT_EQ(editor.pa, history);
}

TEST(ListEditorPosition, RestoresAndRemembersTheWindowPosition) {
    TForm2 editor;
    EXPECT_EQ(editor.PositionToSave(), (WindowPosition{0, 0}));

    // Only the x coordinate is stored. The missing y is taken from where the platform places the
    // window, so the result is 300, 9.
    editor.SetStoredPosition(300, std::nullopt);
    EXPECT_EQ(editor.PositionToSave(), (WindowPosition{300, 0}));

    FakeDialogView view;  // the platform would place it at 7, 9
    view.onClose = [&editor] { editor.FormClose(); };
    editor.AttachView(&view);
    editor.FormShow();
    EXPECT_EQ(view.position, (WindowPosition{300, 9}));

    view.position = {420, 230};  // the user moves it
    // Cancel still records where the window was when it closed.
    editor.Button2Click();
    EXPECT_EQ(editor.PositionToSave(), (WindowPosition{420, 230}));
}

TEST(ListEditorPosition, WithoutAStoredPositionThePlatformPlacesIt) {
    TForm2 editor;
    FakeDialogView view;
    editor.AttachView(&view);
    editor.FormShow();
    EXPECT_EQ(view.position, (WindowPosition{7, 9}));
}

}  // namespace
}  // namespace hatsol::app
