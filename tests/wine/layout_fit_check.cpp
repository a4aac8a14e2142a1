// Checks that the program's windows are laid out for 96, 120, 144 and 192 dots per inch and that none of their texts
// is cut off there. The real windows are used: the main dialog with its logic started on a small drawing, the list
// editor opened by the spacing box's Edit button, the preview opened by its button, and the progress window of a run.
// Each is checked as it opened, at the screen's density, and then brought to every density by the message Windows sends
// when a window moves to a monitor of another density (WM_DPICHANGED), so that it lays itself out exactly as it would
// there, and checked as it stands.
//
// The dialogs are checked from their control tables: every control of the table, of whatever kind, with the texts it
// shows (its caption, its items, the lines of the help text, every message of the message line). A text fits when its
// extent in the control's own font lies within the part of the control that shows text: a label's area, a button's
// face inside its frame, a check box's area right of its box, a combo box's field and drop-down list, a list's
// area inside its frame and scroll bar, the help text's formatting rectangle. The font's height must fit too, in
// edits and combo boxes as well. No control may reach outside the window or into another control, so that no
// control can be widened under its neighbour, and a dialog's client area is its design's size scaled to the density.
//
// Where this runs on a screen of another density than the one checked, the system draws the controls' boxes, arrows
// and scroll bars at its own size; the larger of the two is taken.
//
// Prints one line per window and density and "N passed, M failed"; exits non-zero on any failure.
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/dialog/dialog_items.h"
#include "app/dialog/list_editor.h"
#include "app/run/confirm_check.h"
#include "app/win32/control_table.h"
#include "app/win32/dpi_scaling.h"
#include "app/win32/main_window.h"
#include "app/win32/progress_window.h"
#include "app/win32/wide_text.h"
#include "check_tally.h"
#include "jww/jgdata.h"
#include "util/text_number.h"

namespace {

using hatsol::app::Control;
using hatsol::win32::ControlEntry;
using hatsol::win32::ControlId;
using hatsol::win32::ControlKind;
using hatsol::win32::DialogLayout;
using hatsol::win32::Scaled;
using hatsol::win32::SystemMetric;
using hatsol::win32::Utf8ToWide;
using hatsol::win32::WideToUtf8;
using hatsol::wine_checks::CheckTally;

constexpr int kDensities[] = {96, 120, 144, 192};

// What stands between a control's edge and its text, in pixels at 96 dots per inch: a push button's frame and focus
// rectangle, the gap between a check box's box and its text, and the inset of the text in a field or a list.
constexpr int kButtonTextInset = 4;
constexpr int kCheckBoxGap = 4;
constexpr int kFieldTextInset = 2;

// The longest a wait for a window may take before the check gives up on it.
constexpr DWORD kWindowWaitMs = 20000;

// A small drawing: a triangle, a quadrilateral, a circle and a ring, so that the count line and the preview have
// something to show.
constexpr char kDrawing[] =
    "hq\r\nlg0 2\r\nly0 2\r\nhp1 5 5\r\nlc2\r\nlt1\r\nlw0\r\n0 0 60 0\r\nlc3\r\nsl 0 0 40 0 20 30\r\n"
    "sl 50 0 90 0 95 30 50 30\r\nsc 120 15 15 0.6 0.5 0 6.283185307179586 1\r\nlc4\r\nso 160 15 14 1 0 0.5 2.5 6\r\n";

std::wstring WindowText(HWND window) {
    wchar_t text[4096] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kWindowWaitMs, &copied);
    return std::wstring(text, copied);
}

std::wstring ClassOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

// The items of a combo box or a list box.
std::vector<std::wstring> ItemsOf(HWND control, bool comboBox) {
    const LRESULT count = SendMessageW(control, comboBox ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    std::vector<std::wstring> items;
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length =
            SendMessageW(control, comboBox ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring item(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        const LRESULT copied = SendMessageW(control, comboBox ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                                            reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<size_t>(std::max<LRESULT>(copied, 0)));
        items.push_back(item);
    }
    return items;
}

std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Measures texts in a control's font.
class Measure {
public:
    explicit Measure(HWND control) : dc_(CreateCompatibleDC(nullptr)) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        previous_ = SelectObject(dc_, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        height_ = metrics.tmHeight;
    }
    ~Measure() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    // Width of one line as the control draws it; an '&' underlines the next letter where prefixes are on.
    int Width(const std::wstring& text, bool prefixes) const {
        RECT rect{0, 0, 0, 0};
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | (prefixes ? 0 : DT_NOPREFIX));
        return rect.right - rect.left;
    }
    int Height() const { return height_; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
    int height_ = 0;
};

// The problems of one window at one density, one sentence each.
class Findings {
public:
    void Add(const std::string& problem) {
        if (!text_.empty()) text_ += "; ";
        text_ += problem;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

struct TextArea {
    int width = 0;
    int height = 0;
};

// How much wider a part of the control of that metric (a scroll bar, a drop-down arrow) is at dpi than the system
// draws it.
int Shortfall(int metric, HWND control, int dpi) {
    return std::max(0, SystemMetric(metric, dpi) - SystemMetric(metric, hatsol::win32::WindowDpi(control)));
}

// The larger of the part as the system draws it and as it is at dpi.
int Drawn(int metric, HWND control, int dpi) {
    return std::max(SystemMetric(metric, dpi), SystemMetric(metric, hatsol::win32::WindowDpi(control)));
}

TextArea ClientArea(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    return {client.right - client.left, client.bottom - client.top};
}

void CheckTexts(Findings& findings, const std::string& name, const std::vector<std::wstring>& texts,
                const TextArea& area, const Measure& measure, bool prefixes) {
    for (const std::wstring& text : texts) {
        if (text.empty()) continue;
        const int width = measure.Width(text, prefixes);
        if (width <= area.width) continue;
        // A caption names its control itself.
        const std::string quoted = std::string("\"").append(WideToUtf8(text)).append("\"");
        const std::string where = name == quoted ? quoted : name + " " + quoted;
        findings.Add(where + " needs " + std::to_string(width) + " pixels of " + std::to_string(area.width));
    }
}

void CheckHeight(Findings& findings, const std::string& name, const TextArea& area, const Measure& measure) {
    if (measure.Height() > area.height) {
        findings.Add(name + " is " + std::to_string(area.height) + " pixels high for text of " +
                     std::to_string(measure.Height()));
    }
}

// A control in the findings: its caption, or its number in the list of controls when it has none.
std::string NameOf(const ControlEntry& entry) {
    if (entry.caption[0] != '\0') return std::string("\"").append(entry.caption).append("\"");
    return "control " + std::to_string(static_cast<int>(entry.control));
}

// The texts a control can show besides those it shows now.
using MoreTexts = std::function<std::vector<std::wstring>(Control)>;

// Checks one control of a table by the rule of its kind.
void CheckControl(Findings& findings, HWND control, const ControlEntry& entry, int dpi, const MoreTexts& moreTexts) {
    const std::string name = NameOf(entry);
    const Measure measure(control);
    std::vector<std::wstring> texts = moreTexts(entry.control);
    texts.push_back(WindowText(control));
    switch (entry.kind) {
        case ControlKind::Panel:
            return;
        case ControlKind::Label:
        case ControlKind::CenteredLabel:
        case ControlKind::AccessLabel: {
            const TextArea area = ClientArea(control);
            CheckTexts(findings, name, texts, area, measure, entry.kind == ControlKind::AccessLabel);
            CheckHeight(findings, name, area, measure);
            return;
        }
        case ControlKind::Button:
        case ControlKind::DefaultButton: {
            const TextArea client = ClientArea(control);
            const int inset = Scaled(kButtonTextInset, dpi);
            const TextArea area{client.width - 2 * inset, client.height - 2 * inset};
            CheckTexts(findings, name, texts, area, measure, true);
            CheckHeight(findings, name, area, measure);
            return;
        }
        case ControlKind::CheckBox: {
            const TextArea client = ClientArea(control);
            const TextArea area{client.width - Drawn(SM_CXMENUCHECK, control, dpi) - Scaled(kCheckBoxGap, dpi),
                                client.height};
            CheckTexts(findings, name, texts, area, measure, true);
            CheckHeight(findings, name, area, measure);
            return;
        }
        case ControlKind::EditableComboBox:
        case ControlKind::DropDownList: {
            COMBOBOXINFO info{};
            info.cbSize = sizeof(info);
            GetComboBoxInfo(control, &info);
            const int inset = Scaled(kFieldTextInset, dpi);
            const TextArea field{
                info.rcItem.right - info.rcItem.left - Shortfall(SM_CXVSCROLL, control, dpi) - 2 * inset,
                info.rcItem.bottom - info.rcItem.top};
            const std::vector<std::wstring> items = ItemsOf(control, true);
            const bool scrolls = items.size() > static_cast<size_t>(hatsol::win32::kDropDownCount);
            const int listWidth = static_cast<int>(SendMessageW(control, CB_GETDROPPEDWIDTH, 0, 0)) -
                                  2 * SystemMetric(SM_CXBORDER, dpi) -
                                  (scrolls ? Drawn(SM_CXVSCROLL, control, dpi) : 0) - 2 * inset;
            texts.insert(texts.end(), items.begin(), items.end());
            CheckTexts(findings, name + " field", texts, field, measure, false);
            CheckTexts(findings, name + " list", items, TextArea{listWidth, field.height}, measure, false);
            CheckHeight(findings, name + " field", field, measure);
            return;
        }
        case ControlKind::Edit:
        case ControlKind::PlainEdit: {
            RECT format{};
            SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
            CheckHeight(findings, name, TextArea{format.right - format.left, format.bottom - format.top}, measure);
            return;
        }
        case ControlKind::Memo: {
            RECT format{};
            SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
            const TextArea area{format.right - format.left - Shortfall(SM_CXVSCROLL, control, dpi),
                                format.bottom - format.top};
            CheckTexts(findings, "help text line", Lines(WindowText(control)), area, measure, false);
            return;
        }
        case ControlKind::ListBox: {
            const TextArea client = ClientArea(control);
            // A shown scroll bar is outside the client area already; a hidden one comes when the list grows.
            const bool scrollBarShown = (GetWindowLongPtrW(control, GWL_STYLE) & WS_VSCROLL) != 0;
            const int width =
                client.width -
                (scrollBarShown ? Shortfall(SM_CXVSCROLL, control, dpi) : Drawn(SM_CXVSCROLL, control, dpi)) -
                2 * Scaled(kFieldTextInset, dpi);
            const int itemHeight = static_cast<int>(SendMessageW(control, LB_GETITEMHEIGHT, 0, 0));
            CheckTexts(findings, name + " list", ItemsOf(control, false), TextArea{width, itemHeight}, measure, false);
            CheckHeight(findings, name + " item", TextArea{width, itemHeight}, measure);
            return;
        }
    }
}

// Each control inside the window's client area and clear of every other control.
void CheckPlaces(Findings& findings, HWND window, const std::vector<std::pair<std::string, HWND>>& controls) {
    RECT client{};
    GetClientRect(window, &client);
    std::vector<RECT> rects;
    for (const auto& [name, control] : controls) {
        RECT rect{};
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        if (rect.left < client.left || rect.top < client.top || rect.right > client.right ||
            rect.bottom > client.bottom) {
            findings.Add(name + " reaches outside the window");
        }
        rects.push_back(rect);
    }
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
            RECT common{};
            if (IntersectRect(&common, &rects[i], &rects[j])) {
                findings.Add(controls[i].first + " overlaps " + controls[j].first);
            }
        }
    }
}

// Brings the window from one density to another as a move to a monitor of that density would, with the rectangle
// the system suggests.
void ChangeDpi(HWND window, int from, int to) {
    RECT rect{};
    GetWindowRect(window, &rect);
    RECT suggested{rect.left, rect.top, rect.left + MulDiv(rect.right - rect.left, to, from),
                   rect.top + MulDiv(rect.bottom - rect.top, to, from)};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested), SMTO_NORMAL,
                        kWindowWaitMs, &result);
}

// The findings of a window as it stands, laid out for dpi.
using WindowFindings = std::function<Findings(int dpi)>;

// Checks the window as it opened, then brought to each density in turn.
void CheckAtEveryDensity(CheckTally& tally, const char* windowName, HWND window, const WindowFindings& findingsAt) {
    int dpi = hatsol::win32::WindowDpi(window);
    const std::string opened = std::string(windowName) + " as opened at " + std::to_string(dpi) + " DPI";
    tally.Report(opened.c_str(), findingsAt(dpi).Text());
    for (const int next : kDensities) {
        ChangeDpi(window, dpi, next);
        dpi = next;
        const std::string caseName = std::string(windowName) + " at " + std::to_string(dpi) + " DPI";
        tally.Report(caseName.c_str(), findingsAt(dpi).Text());
    }
}

// A dialog of the layout, control by control.
Findings DialogFindings(HWND window, const DialogLayout& layout, int dpi, const MoreTexts& moreTexts) {
    Findings findings;
    RECT client{};
    GetClientRect(window, &client);
    if (client.right != Scaled(layout.clientWidth, dpi) || client.bottom != Scaled(layout.clientHeight, dpi)) {
        findings.Add("the client area is " + std::to_string(client.right) + " x " + std::to_string(client.bottom) +
                     " pixels, not the design's " + std::to_string(layout.clientWidth) + " x " +
                     std::to_string(layout.clientHeight) + " scaled");
    }
    std::vector<std::pair<std::string, HWND>> placed;
    for (const ControlEntry& entry : layout.controls) {
        if (entry.kind == ControlKind::Panel) continue;
        const HWND control = GetDlgItem(window, ControlId(entry.control));
        if (control == nullptr) {
            findings.Add(NameOf(entry) + " is missing");
            continue;
        }
        CheckControl(findings, control, entry, dpi, moreTexts);
        placed.emplace_back(NameOf(entry), control);
    }
    CheckPlaces(findings, window, placed);
    return findings;
}

// A window without a control table (the progress window, the preview), by its children's classes.
Findings ChildFindings(HWND window, int dpi) {
    std::vector<HWND> children;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM context) {
            reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    const MoreTexts none = [](Control) { return std::vector<std::wstring>{}; };
    Findings findings;
    std::vector<std::pair<std::string, HWND>> placed;
    for (const HWND child : children) {
        const std::wstring windowClass = ClassOf(child);
        ControlKind kind = ControlKind::Panel;
        if (windowClass == L"Static") kind = ControlKind::Label;
        if (windowClass == L"Button") kind = ControlKind::Button;
        const std::string caption = WideToUtf8(WindowText(child));
        placed.emplace_back(caption.empty() ? WideToUtf8(windowClass) : caption, child);
        if (kind == ControlKind::Panel) continue;
        const ControlEntry entry{
            Control::Panel1,           kind,           hatsol::win32::ControlParent::Window, 0, 0, 0, 0,
            hatsol::win32::kNoTabStop, caption.c_str()};
        CheckControl(findings, child, entry, dpi, none);
    }
    CheckPlaces(findings, window, placed);
    return findings;
}

// The visible top-level window of the thread with that class and owner, waited for.
HWND WaitForWindow(DWORD thread, const wchar_t* windowClass, HWND owner) {
    struct Search {
        const wchar_t* windowClass;
        HWND owner;
        HWND found;
    };
    for (DWORD waited = 0; waited < kWindowWaitMs; waited += 50) {
        Search search{windowClass, owner, nullptr};
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM context) {
                auto* s = reinterpret_cast<Search*>(context);
                if (!IsWindowVisible(window) || ClassOf(window) != s->windowClass ||
                    GetWindow(window, GW_OWNER) != s->owner) {
                    return TRUE;
                }
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) return search.found;
        Sleep(50);
    }
    return nullptr;
}

void WaitUntilGone(HWND window) {
    for (DWORD waited = 0; IsWindow(window) && waited < kWindowWaitMs; waited += 50) Sleep(50);
}

void Click(HWND dialog, Control button) {
    const int id = ControlId(button);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Every text the message line can show: the count line with the largest count, the messages that stop OK and a
// refused read, whose line number a file with a NUL character on its first line gives.
std::vector<std::wstring> MessageLineTexts(const std::filesystem::path& folder) {
    using namespace hatsol::app;
    std::vector<std::wstring> texts = {
        Utf8ToWide(std::string(kSolidCountPrefix) + hatsol::util::IntToText(2147483647)),
        Utf8ToWide(kNothingToConvertMessage),
        Utf8ToWide(kBlocksSelectedMessage),
        Utf8ToWide(kTooManyLinesMessage),
        Utf8ToWide(kDrawingTooLargeMessage),
    };
    for (const ConfirmOutcome outcome : {ConfirmOutcome::SpacingRejected, ConfirmOutcome::GapRejected,
                                         ConfirmOutcome::GroupsOverlap, ConfirmOutcome::WidthRejected}) {
        texts.push_back(Utf8ToWide(RefusalMessage(outcome)));
    }
    const std::filesystem::path refused = folder / "refused.txt";
    std::ofstream(refused, std::ios::binary) << std::string("hq\0\r\n", 5);
    hatsol::jww::TJGdata JG;
    JG.OpenTempFile(WideToUtf8(refused.wstring()));
    texts.push_back(Utf8ToWide(ReadRefusalMessage(JG)));
    return texts;
}

// Runs on its own thread while the main dialog runs on the main one; ends the dialog when done.
void CheckProgramWindows(CheckTally& tally, DWORD mainThread, const std::vector<std::wstring>& messageLineTexts) {
    const HWND dialog = WaitForWindow(mainThread, L"#32770", nullptr);
    if (dialog == nullptr) {
        tally.Report("main dialog opens", "no main dialog appeared");
        // Ends the dialog's message loop, should the dialog be there after all.
        PostThreadMessageW(mainThread, WM_QUIT, 1, 0);
        return;
    }
    const MoreTexts messageLine = [&](Control control) {
        return control == Control::LabelM ? messageLineTexts : std::vector<std::wstring>{};
    };
    CheckAtEveryDensity(tally, "main dialog", dialog, [&](int dpi) {
        return DialogFindings(dialog, hatsol::win32::MainDialogLayout(), dpi, messageLine);
    });

    Click(dialog, Control::Button3);
    if (const HWND editor = WaitForWindow(mainThread, L"#32770", dialog)) {
        const MoreTexts none = [](Control) { return std::vector<std::wstring>{}; };
        CheckAtEveryDensity(tally, "list editor", editor, [&](int dpi) {
            return DialogFindings(editor, hatsol::win32::ListEditorLayout(), dpi, none);
        });
        PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
        WaitUntilGone(editor);
    } else {
        tally.Report("list editor opens", "the Edit button opened no list editor");
    }

    Click(dialog, Control::Button6);
    if (const HWND preview = WaitForWindow(mainThread, L"HatsolPreview", dialog)) {
        // The drawing is small: its scene is ready at once, and the status line names it.
        const HWND status = FindWindowExW(preview, nullptr, L"Static", nullptr);
        for (DWORD waited = 0; status != nullptr && waited < kWindowWaitMs; waited += 50) {
            const std::wstring text = WindowText(status);
            if (!text.empty() && text.find(L"\x8A08\x7B97\x4E2D") == std::wstring::npos) break;  // 計算中
            Sleep(50);
        }
        CheckAtEveryDensity(tally, "preview", preview, [&](int dpi) { return ChildFindings(preview, dpi); });
        Click(dialog, Control::Button6);
        WaitUntilGone(preview);
    } else {
        tally.Report("preview opens", "the preview button opened no preview");
    }

    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// The progress window of a run that lasts until the window has been checked.
void CheckProgressWindow(CheckTally& tally, HINSTANCE instance) {
    const HWND owner =
        CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, instance, nullptr);
    hatsol::win32::ProgressWindow progress(instance);
    const DWORD thread = GetCurrentThreadId();
    progress.Run(owner, [&](hatsol::hatch::SweepProgress&) {
        if (const HWND window = WaitForWindow(thread, L"#32770", owner)) {
            CheckAtEveryDensity(tally, "progress window", window, [&](int dpi) { return ChildFindings(window, dpi); });
        } else {
            tally.Report("progress window opens", "no progress window appeared");
        }
    });
    DestroyWindow(owner);
}

}  // namespace

int main() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CheckTally tally;

    // A folder of its own for the program: the drawing in it, and nothing written there, as the dialog is cancelled.
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(error) / ("hatsol-layout-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder, error);
    std::ofstream(folder / "JWC_TEMP.TXT", std::ios::binary) << kDrawing;
    const std::vector<std::wstring> messageLineTexts = MessageLineTexts(folder);
    {
        hatsol::app::TForm2 listEditor;
        hatsol::win32::MainWindow window(instance, WideToUtf8((folder / "hatsol.exe").wstring()), listEditor);
        const std::jthread checker(CheckProgramWindows, std::ref(tally), GetCurrentThreadId(),
                                   std::cref(messageLineTexts));
        window.Run(SW_SHOWNORMAL);
    }
    CheckProgressWindow(tally, instance);
    std::filesystem::remove_all(folder, error);
    return tally.Finish();
}
