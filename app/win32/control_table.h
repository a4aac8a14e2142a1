#pragma once

// The layout of both dialogs as data: client size, colours and one row per control. Sizes are pixels at 96 dots per
// inch (100 %); each window scales them to the density of the monitor it stands on (dpi_scaling.h).

#include <windows.h>

#include <span>

#include "app/dialog/dialog_view.h"

namespace hatsol::win32 {

enum class ControlKind {
    Panel,  // drawn by its window: a raised 1-pixel bevel around the area its controls stand in
    Label,
    // A label whose underlined letter moves the focus to the control after it: it has a tab order, so that it is
    // created just before that control, but is no tab stop itself.
    AccessLabel,
    CenteredLabel,
    Button,
    DefaultButton,
    EditableComboBox,
    DropDownList,
    CheckBox,
    Memo,
    Edit,
    PlainEdit,  // an edit for a number: plain half-width input, without the input method editor
    ListBox,
};

// The window or panel whose client area a control's position is measured in.
enum class ControlParent { Window, Panel1, Panel2 };

enum class ControlFont {
    Window,      // the dialog's own font
    EditButton,  // the Japanese fixed-pitch font of the main dialog's Edit buttons
};

// Tab order of a control that the Tab key skips.
constexpr int kNoTabStop = -1;

struct ControlEntry {
    app::Control control;
    ControlKind kind;
    ControlParent parent;
    int left;
    int top;
    int width;   // 0 for a label: sized to its caption in the font of the window's density
    int height;  // 0 for a label: sized to its caption in the font of the window's density
    int tabOrder;
    const char* caption;  // UTF-8; an '&' marks the accelerator
    ControlFont font = ControlFont::Window;
};

enum class BorderStyle {
    SingleWithMinimize,  // thin, not resizable; system menu and minimise button
    Dialog,              // fixed dialog frame with a system menu
};

struct DialogLayout {
    int clientWidth;
    int clientHeight;
    BorderStyle border;
    bool ownTaskBarButton;
    COLORREF background;
    COLORREF memoBackground;
    std::span<const ControlEntry> controls;
};

// Number of drop-down items a combo box shows before it scrolls.
constexpr int kDropDownCount = 8;

const DialogLayout& MainDialogLayout();
const DialogLayout& ListEditorLayout();

// Command identifier of a control inside its dialog. OK and Cancel carry IDOK and IDCANCEL, so that the dialog
// manager's Enter and Esc reach them.
int ControlId(app::Control control);

}  // namespace hatsol::win32
