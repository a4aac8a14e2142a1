#pragma once

// The main dialog's window: shows TForm1, forwards OK, Cancel and the Edit buttons to it, and shows the list editor
// modally and the run's progress window on its behalf. It also opens and closes the preview window and tells it when
// a value changes. Closing it ends the program.

#include <windows.h>

#include <string>

#include "app/dialog/list_editor.h"
#include "app/dialog/main_dialog.h"
#include "app/win32/dialog_window.h"
#include "app/win32/list_editor_window.h"
#include "app/win32/preview_window.h"
#include "app/win32/progress_window.h"

namespace hatsol::win32 {

class MainWindow final : public DialogWindow<app::MainDialogView> {
public:
    // exePath: the executable's full path (UTF-8); listEditor lives as long as the window.
    MainWindow(HINSTANCE instance, std::string exePath, app::TForm2& listEditor);

    // Shows the dialog and runs until it has closed; returns the process exit code.
    int Run(int showCommand);

    void ShowListEditorModal() override;
    void RunWithProgress(const std::function<void(hatch::SweepProgress&)>& job) override;
    void ShowErrorBox(std::string_view message) override;
    void StopPreview() override;

private:
    void OnShow() override;
    void OnControlEvent(app::Control control, ControlEvent event) override;
    void OnClose() override;

    void TogglePreview();

    std::string exePath_;
    ListEditorWindow listEditorWindow_;
    ProgressWindow progressWindow_;
    app::TForm1 form_;
    // Last: closed, and its worker stopped, before the form and its exchange object go.
    PreviewWindow previewWindow_;
};

}  // namespace hatsol::win32
