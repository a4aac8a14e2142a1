#include "app/win32/main_window.h"

#include <utility>

#include "app/dialog/dialog_items.h"
#include "app/preview/preview_controller.h"
#include "app/win32/wide_text.h"

namespace hatsol::win32 {

using app::Control;

MainWindow::MainWindow(HINSTANCE instance, std::string exePath, app::TForm2& listEditor)
    : DialogWindow<app::MainDialogView>(instance, MainDialogLayout()),
      exePath_(std::move(exePath)),
      listEditorWindow_(instance, listEditor),
      progressWindow_(instance),
      form_(*this, listEditor),
      previewWindow_(instance) {}

int MainWindow::Run(int showCommand) { return RunModeless(showCommand); }

void MainWindow::ShowListEditorModal() { listEditorWindow_.ShowModal(Handle()); }

void MainWindow::RunWithProgress(const std::function<void(hatch::SweepProgress&)>& job) {
    progressWindow_.Run(Handle(), job);
}

void MainWindow::ShowErrorBox(std::string_view message) {
    // Owned by no window: after a run the dialog is hidden, and a box owned by a hidden window gets no task bar button
    // and can end up behind Jw_cad. Task-modal still keeps the user out of this program's windows meanwhile.
    MessageBoxW(nullptr, Utf8ToWide(message).c_str(), Utf8ToWide(app::kApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

void MainWindow::OnShow() {
    // The application's title is the main dialog's caption and the task bar's text.
    SetCaption(app::kApplicationTitle);
    form_.FormShow(exePath_);
}

void MainWindow::OnControlEvent(Control control, ControlEvent event) {
    if (event == ControlEvent::Change && control == Control::LinesList) form_.LinesListChange();
    if (event == ControlEvent::Change && app::IsPreviewInput(control)) return previewWindow_.ValuesChanged();
    if (event != ControlEvent::Click) return;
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
            return TogglePreview();
        default:
            return;
    }
}

void MainWindow::StopPreview() { previewWindow_.Close(); }

void MainWindow::OnClose() { form_.FormClose(); }

void MainWindow::TogglePreview() {
    if (previewWindow_.IsOpen()) return previewWindow_.Close();
    if (!form_.JG) return;
    previewWindow_.Open(Handle(), *form_.JG, [this] { return form_.ReadDialogValues(); });
}

}  // namespace hatsol::win32
