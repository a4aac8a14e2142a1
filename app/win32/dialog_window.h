#pragma once

// A dialog window built from a DialogLayout: the window object behind both of the program's dialogs. It implements
// the DialogView calls on real controls and hands each user action to the subclass, which passes it to the dialog's
// logic in one call. The dialog manager supplies Tab, the accelerators, Enter for OK and Esc for Cancel.
//
// The window is laid out for the density of the monitor it stands on: the layout's 96-DPI rectangles scaled, with
// fonts made for that density. Moved to a monitor of another density, it takes the size and fonts of that one.

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog/dialog_view.h"
#include "app/win32/control_table.h"
#include "app/win32/dpi_scaling.h"
#include "app/win32/gdi_object.h"
#include "app/win32/window_fonts.h"

namespace hatsol::win32 {

// What the user did to a control.
enum class ControlEvent {
    Click,
    DoubleClick,
    Change,  // the text of an edit or an editable combo box, the selection of a list or the check of a check box
};

// View is the interface the dialog's logic sees: app::DialogView, or app::MainDialogView for the main dialog.
template <class View>
class DialogWindow : public View {
public:
    DialogWindow(HINSTANCE instance, const DialogLayout& layout);
    ~DialogWindow() override;

    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    std::string Text(app::Control control) const override;
    void SetText(app::Control control, std::string_view text) override;
    std::vector<std::string> Items(app::Control control) const override;
    void SetItems(app::Control control, const std::vector<std::string>& items) override;
    int32_t ItemIndex(app::Control control) const override;
    void SetItemIndex(app::Control control, int32_t index) override;
    bool Checked(app::Control control) const override;
    void SetChecked(app::Control control, bool checked) override;
    void SetEnabled(app::Control control, bool enabled) override;
    void SetTextColor(app::Control control, app::TextColor color) override;
    void SetFocus(app::Control control) override;
    void SetCaption(std::string_view caption) override;
    app::WindowPosition Position() const override;
    void MoveTo(app::WindowPosition position) override;
    void Close() override;

protected:
    // Shows the dialog modelessly and runs the message loop until the window is gone (the main dialog).
    int RunModeless(int showCommand);
    // Shows the dialog modally over the owner and returns when it has closed (the list editor).
    void RunModal(HWND owner);

    HWND Handle() const { return window_; }

    // The window and its controls exist but are not visible yet: the logic's FormShow.
    virtual void OnShow() = 0;
    // A control was clicked, double-clicked or changed.
    virtual void OnControlEvent(app::Control control, ControlEvent event) = 0;
    // The window is about to go away: the logic's FormClose.
    virtual void OnClose() = 0;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    INT_PTR OnInitDialog(HWND window);
    INT_PTR OnCommand(WPARAM wParam);
    INT_PTR OnControlColor(HDC dc, HWND control);
    INT_PTR OnPaint();
    INT_PTR OnDpiChanged(int dpi, const RECT& suggested);
    INT_PTR OnCloseRequest();
    INT_PTR OnDestroy();

    void CreateControls();
    HWND CreateControl(const ControlEntry& entry);
    void PlaceControls();
    RECT ControlRect(const ControlEntry& entry) const;
    SIZE CaptionSize(const ControlEntry& entry) const;
    void SetClientSize();

    HWND ControlHandle(app::Control control) const;
    std::optional<app::Control> ControlOf(HWND handle) const;
    std::optional<app::Control> ControlOfId(int id) const;
    const ControlEntry* EntryOf(app::Control control) const;

    HINSTANCE instance_;
    const DialogLayout& layout_;
    HWND window_ = nullptr;
    bool modal_ = false;
    bool closing_ = false;
    int dpi_ = kDesignDpi;
    // The fonts for dpi_. Made when the window is, made again on a change of density; they go after the controls.
    std::unique_ptr<WindowFonts> fonts_;
    BrushHandle background_;
    BrushHandle memoBackground_;
    static constexpr size_t kControlCount = static_cast<size_t>(app::Control::OutlineBox) + 1;
    std::array<HWND, kControlCount> controls_{};
    std::array<app::TextColor, kControlCount> textColors_{};
};

extern template class DialogWindow<app::DialogView>;
extern template class DialogWindow<app::MainDialogView>;

}  // namespace hatsol::win32
