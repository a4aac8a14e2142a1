// window_probe.exe: looks into the windows of a running hatsol.exe for the Wine tests, which can drive the program
// with keys but cannot read a control's text from outside.
//
//   window_probe texts <window class>
//       prints class and text of every control of the visible top-level window of that class, one per line
//       ("<class>\t<text>", UTF-8), in the windows' order.
//   window_probe respond <window class> <control name> <text>
//       types the text into the edit of the main dialog's combo box of that name (ComboBox1, ComboBox2 or
//       ComboBox5), one character at a time as posted key characters, and measures for each how long the window
//       takes until its edit shows it. Prints the longest wait in milliseconds; exits with 0 when every character
//       arrived within 200 ms. The control's identifier comes from the program's own control table, so the tests
//       follow any change of it.
//
// Windows are named by class (the main dialog is "#32770", the preview "HatsolPreview"): Wine hands a program its
// arguments through the Unix locale, which the test machine need not have for Japanese titles.
//
// Exit codes: 0 done (respond: in time), 1 too slow, 2 wrong usage or no such window.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/dialog/dialog_view.h"
#include "app/win32/control_table.h"

namespace {

constexpr double kAnswerLimitMs = 200.0;
constexpr UINT kGiveUpMs = 10000;

struct NamedControl {
    const wchar_t* name;
    hatsol::app::Control control;
};
// The main dialog's boxes that take typed text.
constexpr NamedControl kTypedControls[] = {
    {L"ComboBox1", hatsol::app::Control::ComboBox1},
    {L"ComboBox2", hatsol::app::Control::ComboBox2},
    {L"ComboBox5", hatsol::app::Control::ComboBox5},
};

// The command identifier of the named control, or 0 for an unknown name.
int ControlIdOf(const std::wstring& name) {
    for (const NamedControl& entry : kTypedControls) {
        if (name == entry.name) return hatsol::win32::ControlId(entry.control);
    }
    return 0;
}

std::string ToUtf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

// The window's text through its own thread, so that a window that hangs is noticed instead of waited for.
bool TextOf(HWND window, std::wstring& text, UINT timeoutMs) {
    wchar_t buffer[1024] = {};
    DWORD_PTR copied = 0;
    if (SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, timeoutMs,
                            &copied) == 0) {
        return false;
    }
    text.assign(buffer, copied);
    return true;
}

struct Search {
    std::wstring className;
    HWND found = nullptr;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    if (IsWindowVisible(window) && search->className == className) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindTopLevel(const wchar_t* className) {
    Search search{className, nullptr};
    EnumWindows(MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
    reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

int PrintTexts(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    for (const HWND child : children) {
        wchar_t className[128] = {};
        GetClassNameW(child, className, 128);
        std::wstring text;
        TextOf(child, text, kGiveUpMs);
        std::printf("%s\t%s\n", ToUtf8(className).c_str(), ToUtf8(text).c_str());
    }
    return 0;
}

int Respond(HWND window, const std::wstring& controlName, const std::wstring& typed) {
    const int controlId = ControlIdOf(controlName);
    const HWND combo = controlId != 0 ? GetDlgItem(window, controlId) : nullptr;
    const HWND edit = combo != nullptr ? FindWindowExW(combo, nullptr, L"Edit", nullptr) : nullptr;
    if (edit == nullptr) {
        std::fprintf(stderr, "no edit in control %s\n", ToUtf8(controlName).c_str());
        return 2;
    }
    std::wstring before;
    if (!TextOf(edit, before, kGiveUpMs)) return 1;
    // After the text already there, as a user's typing goes on.
    SendMessageW(edit, EM_SETSEL, before.size(), before.size());
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double longest = 0.0;
    std::wstring expected = before;
    for (const wchar_t c : typed) {
        expected += c;
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        PostMessageW(edit, WM_CHAR, c, 1);
        std::wstring now;
        double waited = 0.0;
        for (;;) {
            const bool answered = TextOf(edit, now, kGiveUpMs);
            LARGE_INTEGER end;
            QueryPerformanceCounter(&end);
            waited =
                static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
            if (!answered || now == expected || waited > kGiveUpMs) break;
            Sleep(1);
        }
        if (waited > longest) longest = waited;
        std::printf("'%s' after %.1f ms\n", ToUtf8(std::wstring(1, c)).c_str(), waited);
        // A pause like a typist's, longer than the preview waits before it computes.
        Sleep(250);
    }
    std::printf("longest %.1f ms\n", longest);
    return longest <= kAnswerLimitMs ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_probe texts <class> | respond <class> <control name> <text>\n");
        return 2;
    }
    const std::wstring command = argv[1];
    const HWND window = FindTopLevel(argv[2]);
    if (window == nullptr) {
        std::fprintf(stderr, "no visible window of class %s\n", ToUtf8(argv[2]).c_str());
        return 2;
    }
    if (command == L"texts" && argc == 3) return PrintTexts(window);
    if (command == L"respond" && argc == 5) return Respond(window, argv[3], argv[4]);
    std::fprintf(stderr, "usage: window_probe texts <class> | respond <class> <control name> <text>\n");
    return 2;
}
