#include "app/win32/dialog_window.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <utility>

#include "app/win32/dialog_template.h"
#include "app/win32/wide_text.h"

namespace hatsol::win32 {

namespace {

using app::Control;

DWORD WindowStyle(BorderStyle border) {
    switch (border) {
        case BorderStyle::SingleWithMinimize:
            return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFOREGROUND;
        case BorderStyle::Dialog:
            return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    }
    return WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

DWORD WindowExStyle(const DialogLayout& layout) {
    DWORD exStyle = layout.border == BorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0;
    if (layout.ownTaskBarButton) exStyle |= WS_EX_APPWINDOW;
    return exStyle;
}

// The program's icon in hatsol.rc.
constexpr WORD kApplicationIconId = 1;

// Title bar and task bar icons of a window with its own task bar button, at the sizes for dpi. Shared icons belong to
// the system.
void SetApplicationIcon(HINSTANCE instance, HWND window, int dpi) {
    const int sizes[][2] = {{SM_CXICON, SM_CYICON}, {SM_CXSMICON, SM_CYSMICON}};
    const WPARAM kinds[] = {ICON_BIG, ICON_SMALL};
    for (int i = 0; i < 2; ++i) {
        const HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(kApplicationIconId), IMAGE_ICON,
                                       SystemMetric(sizes[i][0], dpi), SystemMetric(sizes[i][1], dpi), LR_SHARED);
        if (icon != nullptr) SendMessageW(window, WM_SETICON, kinds[i], reinterpret_cast<LPARAM>(icon));
    }
}

bool IsComboBox(ControlKind kind) { return kind == ControlKind::EditableComboBox || kind == ControlKind::DropDownList; }

bool IsEdit(ControlKind kind) { return kind == ControlKind::Edit || kind == ControlKind::PlainEdit; }

// The system window class of a kind of control, with its styles.
struct WindowClass {
    const wchar_t* name = WC_BUTTONW;
    DWORD style = 0;
    DWORD exStyle = 0;
    // Added to the height a combo box is given, in 96-DPI pixels: on older control versions that height includes the
    // list.
    int dropDownHeight = 0;
};

WindowClass WindowClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Panel:
            return {};
        case ControlKind::Label:
            return {WC_STATICW, SS_LEFT | SS_NOPREFIX};
        case ControlKind::AccessLabel:
            return {WC_STATICW, SS_LEFT};
        case ControlKind::CenteredLabel:
            return {WC_STATICW, SS_CENTER | SS_NOPREFIX};
        case ControlKind::Button:
            return {WC_BUTTONW, BS_PUSHBUTTON};
        case ControlKind::DefaultButton:
            return {WC_BUTTONW, BS_DEFPUSHBUTTON};
        case ControlKind::EditableComboBox:
            return {WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 0, 200};
        case ControlKind::DropDownList:
            return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, 0, 200};
        case ControlKind::CheckBox:
            return {WC_BUTTONW, BS_AUTOCHECKBOX};
        case ControlKind::Memo:
            // ES_AUTOHSCROLL on a multi-line edit turns word wrap off.
            return {WC_EDITW, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL,
                    WS_EX_CLIENTEDGE};
        case ControlKind::Edit:
        case ControlKind::PlainEdit:
            return {WC_EDITW, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case ControlKind::ListBox:
            return {WC_LISTBOXW, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, WS_EX_CLIENTEDGE};
    }
    return {};
}

// Gives a new combo box the closed height of the table and its drop-down length.
void FitComboBox(HWND handle, LONG wantedHeight) {
    // The closed box is its selection field plus a frame, and the field follows the item height that is set, though
    // not always pixel for pixel (Wine pads a height once it is set explicitly, and reports it padded). Correct the
    // requested height by the difference until the closed box has the table's height; a few steps settle it.
    LRESULT requested = SendMessageW(handle, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int step = 0; step < 4 && requested > 0; ++step) {
        RECT closed{};
        GetWindowRect(handle, &closed);
        const LONG difference = wantedHeight - (closed.bottom - closed.top);
        if (difference == 0 || requested + difference <= 0) break;
        requested += difference;
        SendMessageW(handle, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), requested);
    }
    SendMessageW(handle, CB_SETMINVISIBLE, kDropDownCount, 0);
}

std::wstring WindowText(HWND handle) {
    const int length = GetWindowTextLengthW(handle);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(handle, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

// Text of one item of a combo box or list box.
std::string ItemText(HWND handle, bool comboBox, WPARAM index) {
    const UINT lengthMessage = comboBox ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const UINT textMessage = comboBox ? CB_GETLBTEXT : LB_GETTEXT;
    const LRESULT length = SendMessageW(handle, lengthMessage, index, 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(handle, textMessage, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(copied, 0)));
    return WideToUtf8(text);
}

std::vector<std::string> SplitMemoLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace

template <class View>
DialogWindow<View>::DialogWindow(HINSTANCE instance, const DialogLayout& layout)
    : instance_(instance),
      layout_(layout),
      background_(CreateSolidBrush(layout.background)),
      memoBackground_(CreateSolidBrush(layout.memoBackground)) {
    textColors_.fill(app::TextColor::Normal);
}

// The window is normally gone before the brushes are released: both loops return only after WM_NCDESTROY.
template <class View>
DialogWindow<View>::~DialogWindow() {
    if (window_ == nullptr) return;
    // Only after a failure: the object is half gone, so the window's last messages must not reach it.
    SetWindowLongPtrW(window_, DWLP_USER, 0);
    DestroyWindow(window_);
}

template <class View>
int DialogWindow<View>::RunModeless(int showCommand) {
    modal_ = false;
    closing_ = false;
    const DialogTemplate dialogTemplate = MakeTemplate(WindowStyle(layout_.border), WindowExStyle(layout_));
    const HWND window = CreateDialogIndirectParamW(instance_, reinterpret_cast<LPCDLGTEMPLATEW>(&dialogTemplate),
                                                   nullptr, DialogProc, reinterpret_cast<LPARAM>(this));
    if (window == nullptr) return 1;
    ShowWindow(window, showCommand);
    MSG message{};
    BOOL got = FALSE;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (window_ != nullptr && IsDialogMessageW(window_, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return got < 0 ? 1 : static_cast<int>(message.wParam);
}

template <class View>
void DialogWindow<View>::RunModal(HWND owner) {
    modal_ = true;
    closing_ = false;
    const DialogTemplate dialogTemplate = MakeTemplate(WindowStyle(layout_.border), WindowExStyle(layout_));
    DialogBoxIndirectParamW(instance_, reinterpret_cast<LPCDLGTEMPLATEW>(&dialogTemplate), owner, DialogProc,
                            reinterpret_cast<LPARAM>(this));
}

template <class View>
INT_PTR CALLBACK DialogWindow<View>::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(window, DWLP_USER, lParam);
            return reinterpret_cast<DialogWindow<View>*>(lParam)->OnInitDialog(window);
        }
        auto* self = reinterpret_cast<DialogWindow<View>*>(GetWindowLongPtrW(window, DWLP_USER));
        if (self == nullptr) return FALSE;
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // No exception may unwind through the system's frames. The program ends with a failure exit code; the
        // exchange file is replaced atomically or not at all, so Jw_cad finds either the result or its own data.
        PostQuitMessage(1);
        return TRUE;
    }
}

template <class View>
INT_PTR DialogWindow<View>::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            return OnCommand(wParam);
        case WM_CTLCOLORDLG:
            return reinterpret_cast<INT_PTR>(background_.get());
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_PAINT:
            return OnPaint();
        case WM_DPICHANGED:
            return OnDpiChanged(DpiOfChange(wParam), *reinterpret_cast<const RECT*>(lParam));
        case WM_CLOSE:
            return OnCloseRequest();
        case WM_NCDESTROY:
            return OnDestroy();
        default:
            return FALSE;
    }
}

template <class View>
INT_PTR DialogWindow<View>::OnInitDialog(HWND window) {
    window_ = window;
    KeepOwnLayout(window_);
    dpi_ = WindowDpi(window_);
    if (!fonts_ || fonts_->Dpi() != dpi_) fonts_ = std::make_unique<WindowFonts>(dpi_);
    if (layout_.ownTaskBarButton) SetApplicationIcon(instance_, window_, dpi_);
    SetClientSize();
    CreateControls();
    OnShow();
    // FALSE keeps the focus where the logic put it; TRUE lets the dialog manager choose the first tab stop.
    return GetFocus() != nullptr && IsChild(window_, GetFocus()) ? FALSE : TRUE;
}

template <class View>
INT_PTR DialogWindow<View>::OnCommand(WPARAM wParam) {
    const std::optional<Control> control = ControlOfId(LOWORD(wParam));
    if (!control) return FALSE;
    const ControlEntry* entry = EntryOf(*control);
    const WORD notification = HIWORD(wParam);
    const bool button = entry->kind == ControlKind::Button || entry->kind == ControlKind::DefaultButton;
    if (button && notification == BN_CLICKED) {
        OnControlEvent(*control, ControlEvent::Click);
        return TRUE;
    }
    if (entry->kind == ControlKind::ListBox && notification == LBN_DBLCLK) {
        OnControlEvent(*control, ControlEvent::DoubleClick);
        return TRUE;
    }
    const bool comboChanged = notification == CBN_EDITCHANGE || notification == CBN_SELCHANGE;
    const bool changed = (IsComboBox(entry->kind) && comboChanged) ||
                         (IsEdit(entry->kind) && notification == EN_CHANGE) ||
                         (entry->kind == ControlKind::CheckBox && notification == BN_CLICKED);
    if (changed) {
        OnControlEvent(*control, ControlEvent::Change);
        return TRUE;
    }
    return FALSE;
}

template <class View>
INT_PTR DialogWindow<View>::OnControlColor(HDC dc, HWND handle) {
    const std::optional<Control> control = ControlOf(handle);
    if (control && EntryOf(*control)->kind == ControlKind::Memo) {
        // A read-only edit asks for its colours as a static control does.
        SetBkColor(dc, layout_.memoBackground);
        ::SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<INT_PTR>(memoBackground_.get());
    }
    const bool red = control && textColors_[static_cast<size_t>(*control)] == app::TextColor::Red;
    ::SetTextColor(dc, red ? RGB(255, 0, 0) : GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, layout_.background);
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<INT_PTR>(background_.get());
}

template <class View>
INT_PTR DialogWindow<View>::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window_, &paint);
    for (const ControlEntry& entry : layout_.controls) {
        if (entry.kind != ControlKind::Panel) continue;
        RECT rect = ControlRect(entry);
        DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
    }
    EndPaint(window_, &paint);
    return TRUE;
}

template <class View>
INT_PTR DialogWindow<View>::OnDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    // The old fonts stay until every control has taken the new ones.
    const std::unique_ptr<WindowFonts> previousFonts = std::exchange(fonts_, std::make_unique<WindowFonts>(dpi_));
    // The suggested place keeps the window on the monitor that brought the change; the size is the layout's, exact to
    // the pixel, which the system's proportional suggestion need not be.
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetClientSize();
    PlaceControls();
    if (layout_.ownTaskBarButton) SetApplicationIcon(instance_, window_, dpi_);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return TRUE;
}

template <class View>
INT_PTR DialogWindow<View>::OnCloseRequest() {
    Close();
    return TRUE;
}

template <class View>
INT_PTR DialogWindow<View>::OnDestroy() {
    const bool modal = modal_;
    window_ = nullptr;
    controls_.fill(nullptr);
    if (!modal) PostQuitMessage(0);
    return FALSE;
}

template <class View>
void DialogWindow<View>::SetClientSize() {
    SetClientAreaSize(window_, Scaled(layout_.clientWidth, dpi_), Scaled(layout_.clientHeight, dpi_), dpi_);
}

template <class View>
void DialogWindow<View>::CreateControls() {
    // The dialog manager moves the focus in creation order, so the controls are created in tab order: the panels'
    // own order first, then the order within each panel. Controls without a tab stop keep their table order.
    std::vector<const ControlEntry*> order;
    for (const ControlEntry& entry : layout_.controls) {
        if (entry.kind != ControlKind::Panel) order.push_back(&entry);
    }
    const auto groupOf = [this](const ControlEntry* entry) {
        if (entry->parent == ControlParent::Window) return -1;
        const Control panel = entry->parent == ControlParent::Panel1 ? Control::Panel1 : Control::Panel2;
        return EntryOf(panel)->tabOrder;
    };
    const auto tabKey = [](const ControlEntry* entry) {
        return entry->tabOrder == kNoTabStop ? 1000 : entry->tabOrder;
    };
    std::stable_sort(order.begin(), order.end(), [&](const ControlEntry* a, const ControlEntry* b) {
        if (groupOf(a) != groupOf(b)) return groupOf(a) < groupOf(b);
        return tabKey(a) < tabKey(b);
    });
    for (const ControlEntry* entry : order) {
        controls_[static_cast<size_t>(entry->control)] = CreateControl(*entry);
    }
    PlaceControls();
}

template <class View>
HWND DialogWindow<View>::CreateControl(const ControlEntry& entry) {
    if (entry.kind == ControlKind::Panel) return nullptr;
    const WindowClass windowClass = WindowClassOf(entry.kind);
    DWORD style = WS_CHILD | WS_VISIBLE | windowClass.style;
    if (entry.tabOrder != kNoTabStop && entry.kind != ControlKind::AccessLabel) style |= WS_TABSTOP | WS_GROUP;
    // Placed, sized and given its font by PlaceControls, the same way as on a change of density.
    const HWND handle = CreateWindowExW(
        windowClass.exStyle, windowClass.name, Utf8ToWide(entry.caption).c_str(), style, 0, 0, 0, 0, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(entry.control))), instance_, nullptr);
    if (handle == nullptr) return nullptr;
    KeepOwnControlLayout(handle);
    if (IsComboBox(entry.kind) || entry.kind == ControlKind::PlainEdit) {
        // The boxes take plain half-width input: no input method editor, also not in a combo box's edit part.
        ImmAssociateContextEx(handle, nullptr, IACE_CHILDREN);
    }
    return handle;
}

template <class View>
void DialogWindow<View>::PlaceControls() {
    for (const ControlEntry& entry : layout_.controls) {
        const HWND handle = entry.kind == ControlKind::Panel ? nullptr : ControlHandle(entry.control);
        if (handle == nullptr) continue;
        const RECT rect = ControlRect(entry);
        const int height = rect.bottom - rect.top;
        const int dropDownHeight = Scaled(WindowClassOf(entry.kind).dropDownHeight, dpi_);
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->For(entry.font)), FALSE);
        SetWindowPos(handle, nullptr, rect.left, rect.top, rect.right - rect.left, height + dropDownHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // After the font, which sets the height of a combo box's field anew.
        if (IsComboBox(entry.kind)) FitComboBox(handle, height);
    }
}

template <class View>
RECT DialogWindow<View>::ControlRect(const ControlEntry& entry) const {
    POINT origin{0, 0};
    if (entry.parent != ControlParent::Window) {
        const ControlEntry* panel = EntryOf(entry.parent == ControlParent::Panel1 ? Control::Panel1 : Control::Panel2);
        origin = POINT{panel->left, panel->top};
    }
    const int left = origin.x + entry.left;
    const int top = origin.y + entry.top;
    if (entry.width == 0 || entry.height == 0) {
        // A label is as large as its caption in the font of this density; only its place is scaled.
        const SIZE size = CaptionSize(entry);
        const int scaledLeft = Scaled(left, dpi_);
        const int scaledTop = Scaled(top, dpi_);
        return RECT{scaledLeft, scaledTop, scaledLeft + static_cast<int>(size.cx),
                    scaledTop + static_cast<int>(size.cy)};
    }
    return Scaled(RECT{left, top, left + entry.width, top + entry.height}, dpi_);
}

template <class View>
SIZE DialogWindow<View>::CaptionSize(const ControlEntry& entry) const {
    const std::wstring caption = Utf8ToWide(entry.caption);
    RECT rect{0, 0, 0, 0};
    const HDC dc = GetDC(window_);
    const HGDIOBJ previous = SelectObject(dc, fonts_->For(entry.font));
    // An access label draws its '&' as the underline of the next letter.
    const UINT prefix = entry.kind == ControlKind::AccessLabel ? 0 : DT_NOPREFIX;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect, DT_CALCRECT | DT_SINGLELINE | prefix);
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

template <class View>
HWND DialogWindow<View>::ControlHandle(Control control) const {
    return controls_[static_cast<size_t>(control)];
}

template <class View>
std::optional<Control> DialogWindow<View>::ControlOf(HWND handle) const {
    if (handle == nullptr) return std::nullopt;
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i] == handle) return static_cast<Control>(i);
    }
    return std::nullopt;
}

template <class View>
std::optional<Control> DialogWindow<View>::ControlOfId(int id) const {
    for (const ControlEntry& entry : layout_.controls) {
        if (entry.kind != ControlKind::Panel && ControlId(entry.control) == id) return entry.control;
    }
    return std::nullopt;
}

template <class View>
const ControlEntry* DialogWindow<View>::EntryOf(Control control) const {
    for (const ControlEntry& entry : layout_.controls) {
        if (entry.control == control) return &entry;
    }
    return nullptr;
}

template <class View>
std::string DialogWindow<View>::Text(Control control) const {
    const HWND handle = ControlHandle(control);
    const ControlEntry* entry = EntryOf(control);
    if (handle == nullptr || entry == nullptr) return {};
    if (entry->kind == ControlKind::DropDownList || entry->kind == ControlKind::ListBox) {
        const int32_t index = ItemIndex(control);
        if (index < 0) return {};
        return ItemText(handle, entry->kind == ControlKind::DropDownList, static_cast<WPARAM>(index));
    }
    return WideToUtf8(WindowText(handle));
}

template <class View>
void DialogWindow<View>::SetText(Control control, std::string_view text) {
    const HWND handle = ControlHandle(control);
    const ControlEntry* entry = EntryOf(control);
    if (handle == nullptr || entry == nullptr) return;
    const std::wstring wide = Utf8ToWide(text);
    if (entry->kind == ControlKind::DropDownList) {
        // A list without free text shows only its items: the text selects the item that equals it, if any.
        const LRESULT index =
            SendMessageW(handle, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide.c_str()));
        SendMessageW(handle, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        return;
    }
    if (entry->kind == ControlKind::ListBox) return;
    SetWindowTextW(handle, wide.c_str());
}

template <class View>
std::vector<std::string> DialogWindow<View>::Items(Control control) const {
    const HWND handle = ControlHandle(control);
    const ControlEntry* entry = EntryOf(control);
    if (handle == nullptr || entry == nullptr) return {};
    if (entry->kind == ControlKind::Memo) return SplitMemoLines(WideToUtf8(WindowText(handle)));
    const bool comboBox = IsComboBox(entry->kind);
    if (!comboBox && entry->kind != ControlKind::ListBox) return {};
    const LRESULT count = SendMessageW(handle, comboBox ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    std::vector<std::string> items;
    for (LRESULT i = 0; i < count; ++i) items.push_back(ItemText(handle, comboBox, static_cast<WPARAM>(i)));
    return items;
}

template <class View>
void DialogWindow<View>::SetItems(Control control, const std::vector<std::string>& items) {
    const HWND handle = ControlHandle(control);
    const ControlEntry* entry = EntryOf(control);
    if (handle == nullptr || entry == nullptr) return;
    if (entry->kind == ControlKind::Memo) {
        std::string text;
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0) text += "\r\n";
            text += items[i];
        }
        SetWindowTextW(handle, Utf8ToWide(text).c_str());
        return;
    }
    const bool comboBox = IsComboBox(entry->kind);
    if (!comboBox && entry->kind != ControlKind::ListBox) return;
    // Emptying a combo box also empties its input line, which must keep its text.
    const std::wstring inputLine = entry->kind == ControlKind::EditableComboBox ? WindowText(handle) : std::wstring{};
    SendMessageW(handle, comboBox ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
        const std::wstring wide = Utf8ToWide(item);
        SendMessageW(handle, comboBox ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    if (entry->kind == ControlKind::EditableComboBox) SetWindowTextW(handle, inputLine.c_str());
}

template <class View>
int32_t DialogWindow<View>::ItemIndex(Control control) const {
    const HWND handle = ControlHandle(control);
    const ControlEntry* entry = EntryOf(control);
    if (handle == nullptr || entry == nullptr) return -1;
    if (IsComboBox(entry->kind)) return static_cast<int32_t>(SendMessageW(handle, CB_GETCURSEL, 0, 0));
    if (entry->kind == ControlKind::ListBox) return static_cast<int32_t>(SendMessageW(handle, LB_GETCURSEL, 0, 0));
    return -1;
}

template <class View>
void DialogWindow<View>::SetItemIndex(Control control, int32_t index) {
    const HWND handle = ControlHandle(control);
    const ControlEntry* entry = EntryOf(control);
    if (handle == nullptr || entry == nullptr) return;
    const bool comboBox = IsComboBox(entry->kind);
    if (!comboBox && entry->kind != ControlKind::ListBox) return;
    const LRESULT count = SendMessageW(handle, comboBox ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    const WPARAM selection = index >= 0 && index < count ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1);
    SendMessageW(handle, comboBox ? CB_SETCURSEL : LB_SETCURSEL, selection, 0);
}

template <class View>
bool DialogWindow<View>::Checked(Control control) const {
    const HWND handle = ControlHandle(control);
    return handle != nullptr && SendMessageW(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

template <class View>
void DialogWindow<View>::SetChecked(Control control, bool checked) {
    const HWND handle = ControlHandle(control);
    if (handle != nullptr) SendMessageW(handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

template <class View>
void DialogWindow<View>::SetEnabled(Control control, bool enabled) {
    const HWND handle = ControlHandle(control);
    if (handle != nullptr) EnableWindow(handle, enabled ? TRUE : FALSE);
}

template <class View>
void DialogWindow<View>::SetTextColor(Control control, app::TextColor color) {
    textColors_[static_cast<size_t>(control)] = color;
    const HWND handle = ControlHandle(control);
    if (handle != nullptr) InvalidateRect(handle, nullptr, TRUE);
}

template <class View>
void DialogWindow<View>::SetFocus(Control control) {
    const HWND handle = ControlHandle(control);
    // Through the dialog manager, so that the default button follows the focus as it does for Tab.
    if (handle != nullptr && window_ != nullptr) {
        SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(handle), TRUE);
    }
}

template <class View>
void DialogWindow<View>::SetCaption(std::string_view caption) {
    if (window_ != nullptr) SetWindowTextW(window_, Utf8ToWide(caption).c_str());
}

template <class View>
app::WindowPosition DialogWindow<View>::Position() const {
    if (window_ == nullptr) return {};
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    // A minimised window reports the icon's place; its normal place is where it will open again.
    if (IsIconic(window_) && GetWindowPlacement(window_, &placement)) {
        return {placement.rcNormalPosition.left, placement.rcNormalPosition.top};
    }
    RECT rect{};
    GetWindowRect(window_, &rect);
    return {rect.left, rect.top};
}

template <class View>
void DialogWindow<View>::MoveTo(app::WindowPosition position) {
    if (window_ == nullptr) return;
    RECT current{};
    GetWindowRect(window_, &current);
    const LONG width = current.right - current.left;
    const LONG height = current.bottom - current.top;
    RECT target{position.left, position.top, position.left + width, position.top + height};
    // A position stored while another monitor was attached may lie outside every screen now; a dialog there could
    // not be seen or reached. Such a window goes to the nearest screen's work area instead; any window that is still
    // at least partly on a screen stands exactly where it was asked to.
    if (MonitorFromRect(&target, MONITOR_DEFAULTTONULL) == nullptr) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (GetMonitorInfoW(MonitorFromRect(&target, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT& work = monitor.rcWork;
            target.left = std::max(work.left, std::min(target.left, work.right - width));
            target.top = std::max(work.top, std::min(target.top, work.bottom - height));
        }
    }
    SetWindowPos(window_, nullptr, target.left, target.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

template <class View>
void DialogWindow<View>::Close() {
    if (window_ == nullptr || closing_) return;
    closing_ = true;
    OnClose();
    if (modal_) {
        EndDialog(window_, 0);
    } else {
        DestroyWindow(window_);
    }
}

template class DialogWindow<app::DialogView>;
template class DialogWindow<app::MainDialogView>;

}  // namespace hatsol::win32
