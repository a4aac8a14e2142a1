#pragma once

// The window side of the two dialogs, seen from their logic (TForm1 in app/main_dialog.h, TForm2 in
// app/list_editor.h). The logic never includes a toolkit header: it reads and changes its controls only through
// this interface. The Win32 front end implements it with real controls and forwards each message to one handler of
// the logic; the tests implement it with a fake that keeps the control states in memory.
//
// Texts are UTF-8 everywhere; conversion to and from the platform's text happens inside the implementation.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hatch/sweep_progress.h"

namespace hatsol::app {

// The controls of both dialogs, by their fixed names. TForm1 has Panel1/Panel2, the labels, ComboBox1..5,
// Button1..6, CheckBox1/2, LabelM and Memo1 (Button6 opens the preview window, which only the window side knows),
// and the row of line groups, cross hatch and outline below the colour rules; TForm2 has Panel1/Panel2, Button1..7,
// Edit1 and ListBox1. A view answers only for the controls of its own dialog.
//
// The Win32 side numbers a control's window by its place in this list, and the Wine tests address some windows by
// that number: new controls go at the end.
enum class Control {
    Panel1,     // main: the area of the values; list editor: the area of the list and its buttons
    Panel2,     // both: the bottom strip that holds OK and Cancel
    Label1,     // main: caption of the angle box
    Label2,     // main: caption of the spacing box ("間隔(図寸)", in paper units)
    Label5,     // main: caption of the colour list
    Label6,     // main: caption of the line type list
    Label7,     // main: caption of the width box
    LabelM,     // main: the message line (count of convertible solids, or a red stop message)
    ComboBox1,  // main: the spacing box, editable, with its history
    ComboBox2,  // main: the angle box, editable, with its history
    ComboBox3,  // main: the colour list (drop-down only)
    ComboBox4,  // main: the line type list (drop-down only)
    ComboBox5,  // main: the width box, editable, with its history
    CheckBox1,  // main: hatch solids of pen colours 1 ... 8 in the chosen colour too
    CheckBox2,  // main: hatch solids of SXF colours in the chosen colour too
    Memo1,      // main: the read-only help text
    Button1,    // both: OK
    Button2,    // both: Cancel
    Button3,    // main: edit the spacing history; list editor: add
    Button4,    // main: edit the angle history; list editor: insert
    Button5,    // main: edit the width history; list editor: move up
    Button6,    // list editor: move down
    Button7,    // list editor: delete
    Edit1,      // list editor: the input line of a new value
    ListBox1,   // list editor: the history being edited

    // The row of line groups, cross hatch and outline in the main dialog, below the colour rules.
    LinesLabel,  // main: caption of the lines-per-group list
    LinesList,   // main: lines per group, "1線" ... "3線" (drop-down only)
    GapLabel,    // main: caption of the gap box
    GapBox,      // main: the gap between the lines of a group; enabled only with two or three lines
    CrossBox,    // main: a second hatch direction at the angle + 90 degrees
    OutlineBox,  // main: draw each converted solid's boundary as well
};

// Colour of a label's text: the window's font colour, or red for a message that stops the user.
enum class TextColor { Normal, Red };

// Screen position of a window's top-left corner, in pixels.
struct WindowPosition {
    int32_t left = 0;
    int32_t top = 0;

    bool operator==(const WindowPosition&) const = default;
};

// One dialog window. Every call is synchronous and acts at once.
class DialogView {
public:
    virtual ~DialogView() = default;

    // Text of an edit, of an editable combo box's input line or of a label. For a drop-down list (ComboBox3/4) it is
    // the selected item's text, or empty when nothing is selected.
    virtual std::string Text(Control control) const = 0;
    virtual void SetText(Control control, std::string_view text) = 0;

    // Items of a combo box's drop-down list or of the list box, and the lines of the memo, in order.
    virtual std::vector<std::string> Items(Control control) const = 0;
    // Replaces every item. Afterwards no item is selected; the input line of an editable combo box keeps its text.
    virtual void SetItems(Control control, const std::vector<std::string>& items) = 0;

    // Selected item of a drop-down list or of the list box; -1 when nothing is selected.
    virtual int32_t ItemIndex(Control control) const = 0;
    // Selects the item; an index outside 0 .. item count - 1 (including -1) leaves no item selected.
    virtual void SetItemIndex(Control control, int32_t index) = 0;

    // Check state of a check box.
    virtual bool Checked(Control control) const = 0;
    virtual void SetChecked(Control control, bool checked) = 0;

    // Whether the user can reach and change the control; every control starts enabled.
    virtual void SetEnabled(Control control, bool enabled) = 0;

    // Text colour of a label (used for LabelM).
    virtual void SetTextColor(Control control, TextColor color) = 0;

    // Moves the keyboard focus to the control.
    virtual void SetFocus(Control control) = 0;

    // The window's title bar text.
    virtual void SetCaption(std::string_view caption) = 0;

    // The window's current screen position, and moving it there.
    virtual WindowPosition Position() const = 0;
    virtual void MoveTo(WindowPosition position) = 0;

    // Closes the window. Before the window goes away, the implementation calls the logic's FormClose exactly once,
    // while Position() still answers; the same holds when the user closes the window by its close button, Alt+F4 or
    // Esc. Calling Close again after that does nothing.
    virtual void Close() = 0;
};

// The main dialog's window (TForm1) can also show the list editor.
class MainDialogView : public DialogView {
public:
    // Shows the list editor (TForm2) modally and returns when it has closed. The implementation creates or shows the
    // editor's window with its own DialogView, hands that view to the TForm2 object (TForm2::AttachView), calls
    // TForm2::FormShow, forwards the editor's messages to its handlers until it closes (TForm2::FormClose on the way
    // out) and then detaches the view. The main dialog takes no input meanwhile. TForm1 sets up the editor before this
    // call and reads TForm2::OKflag and TForm2::pa after it.
    virtual void ShowListEditorModal() = 0;

    // Runs job, a run after OK, and returns when it has ended. The job tells its progress and learns whether to stop
    // through the SweepProgress it is given. The implementation may run it on another thread: meanwhile the logic
    // does not touch what the job uses, and no other call of this view is made. A run that takes long shows the
    // user how far it has come and lets them stop it. An exception from the job leaves this call.
    virtual void RunWithProgress(const std::function<void(hatch::SweepProgress&)>& job) = 0;

    // Shows a message that stops the user, with an error icon and the application's title, and returns when the
    // user has dismissed it. It stands on its own even when the dialog's window is already hidden.
    virtual void ShowErrorBox(std::string_view message) = 0;

    // Closes the preview window if it is open and returns once the build it was computing has stopped: from then on
    // nothing but the logic reads the exchange object. The logic calls it before a run writes that object and before
    // it releases it.
    virtual void StopPreview() = 0;
};

}  // namespace hatsol::app
