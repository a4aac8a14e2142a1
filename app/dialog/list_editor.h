#pragma once

// The list editor (TForm2): a small modal dialog in which the user maintains one value history of the main dialog.
// The caller sets the title, the input line and the history (pa, a comma text), shows the editor and takes pa back
// only when OKflag is true. The editor does not check that the values are numbers.
//
// The object lives for the whole process; its window may be created for each showing. The window side attaches its
// view before FormShow and detaches it after FormClose; between showings the object keeps the window position.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/dialog/dialog_view.h"

namespace hatsol::app {

class TForm2 {
public:
    // True only after the dialog was closed with its OK button; reset by every showing.
    bool OKflag = false;
    // The history as a comma text: set by the caller before showing, replaced by the edited list on OK.
    std::string pa;

    // Title and input line text for the next showing.
    void SetCaption(std::string_view caption);
    void SetInputText(std::string_view text);

    // The position stored in the settings file; a missing coordinate leaves the platform's placement in that axis.
    void SetStoredPosition(std::optional<int32_t> left, std::optional<int32_t> top);
    // Where the editor stood when it last closed, else the stored position, else 0 in each missing coordinate.
    WindowPosition PositionToSave() const;

    // The window side hands in its view while the dialog is shown (nullptr when it goes). Handlers called without a
    // view do nothing.
    void AttachView(DialogView* view);

    void FormShow();
    void FormClose();
    void Button1Click();  // OK
    void Button2Click();  // Cancel
    void Button3Click();  // Add
    void Button4Click();  // Insert
    void Button5Click();  // Up
    void Button6Click();  // Down
    void Button7Click();  // Delete
    void ListBox1DblClick();

private:
    // RemoveBlanks of the input line, or nothing when that is empty or already in the list (ignoring letter case).
    std::optional<std::string> NewEntryCandidate() const;

    DialogView* view_ = nullptr;
    std::string caption_;
    std::string inputText_;
    std::optional<int32_t> left_;
    std::optional<int32_t> top_;
};

}  // namespace hatsol::app
