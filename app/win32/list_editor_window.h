#pragma once

// The list editor's window: shows TForm2 modally over the main dialog and forwards each button and the double click
// on the list to its handler.

#include <windows.h>

#include "app/dialog/list_editor.h"
#include "app/win32/dialog_window.h"

namespace hatsol::win32 {

class ListEditorWindow final : public DialogWindow<app::DialogView> {
public:
    // form must outlive the window.
    ListEditorWindow(HINSTANCE instance, app::TForm2& form);

    // Returns when the editor has closed; the owner takes no input meanwhile.
    void ShowModal(HWND owner);

private:
    void OnShow() override;
    void OnControlEvent(app::Control control, ControlEvent event) override;
    void OnClose() override;

    void CenterOverOwner();

    app::TForm2& form_;
};

}  // namespace hatsol::win32
