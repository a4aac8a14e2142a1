/*
 * Adapts TForm2 to a modal window: ShowModal attaches this window as the form's view, runs the
 * modal loop and detaches it. Each window callback is passed on to the form in one call: OnShow
 * centres the editor over its owner and then calls FormShow, while control events go to the
 * matching ListBox1 or Button1–Button7 handler.
 */
#include "app/win32/list_editor_window.h"

namespace hatsol::win32 {

using app::Control;

ListEditorWindow::ListEditorWindow(HINSTANCE instance, app::TForm2& form)
    : DialogWindow<app::DialogView>(instance, ListEditorLayout()), form_(form) {}

void ListEditorWindow::ShowModal(HWND owner) {
    // Attached before RunModal so that FormShow and the handlers reach this window, and detached
    // once the editor has closed.
    form_.AttachView(this);
    RunModal(owner);
    form_.AttachView(nullptr);
}

void ListEditorWindow::OnShow() {
    // Where a new editor opens unless the settings file says otherwise: over the middle of the main dialog.
    CenterOverOwner();
    form_.FormShow();
}

void ListEditorWindow::OnControlEvent(Control control, ControlEvent event) {
    // Double clicks on any other control are dropped rather than taken as clicks.
    if (event == ControlEvent::DoubleClick) {
        if (control == Control::ListBox1) form_.ListBox1DblClick();
        return;
    }
    // Any other event, click or change, on Button1–Button7 reaches that button's handler; other
    // controls are ignored.
    switch (control) {
        case Control::Button1:
            return form_.Button1Click();
        case Control::Button2:
            return form_.Button2Click();
        case Control::Button3:
            return form_.Button3Click();
        case Control::Button4:
            return form_.Button4Click();
        case Control::Button5:
            return form_.Button5Click();
        case Control::Button6:
            return form_.Button6Click();
        case Control::Button7:
            return form_.Button7Click();
        default:
            return;
    }
}

void ListEditorWindow::OnClose() { form_.FormClose(); }

void ListEditorWindow::CenterOverOwner() {
    const HWND owner = GetWindow(Handle(), GW_OWNER);
    if (owner == nullptr) return;
    RECT ownerRect{};
    RECT ownRect{};
    GetWindowRect(owner, &ownerRect);
    GetWindowRect(Handle(), &ownRect);
    const int width = ownRect.right - ownRect.left;
    const int height = ownRect.bottom - ownRect.top;
    // Example: owner spans x 100–500 and the editor is 200 wide, so left = (100 + 500 − 200) / 2 =
    // 200, leaving 100 pixels on each side.
    MoveTo({(ownerRect.left + ownerRect.right - width) / 2, (ownerRect.top + ownerRect.bottom - height) / 2});
}

}  // namespace hatsol::win32
