// hatsol.exe: the program Jw_cad starts as an external transformation. One start is one run of the main dialog.

#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <string>

#include "app/dialog/list_editor.h"
#include "app/win32/main_window.h"
#include "app/win32/wide_text.h"

namespace {

// The executable's full path, however long it is.
std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    try {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        hatsol::app::TForm2 listEditor;
        hatsol::win32::MainWindow window(instance, hatsol::win32::WideToUtf8(ExecutablePath()), listEditor);
        return window.Run(showCommand);
    } catch (...) {
        // Last resort: nothing may escape to the system; the exit code tells that the run did not finish.
        return 1;
    }
}
