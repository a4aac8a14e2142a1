#include "app/win32/control_table.h"

#include <array>

#include "app/dialog/dialog_items.h"

namespace hatsol::win32 {

namespace {

using app::Control;
using enum ControlKind;

constexpr COLORREF kBackground = RGB(192, 220, 192);
constexpr COLORREF kMemoBackground = RGB(187, 235, 244);

// The main dialog (TForm1). Panel1 fills the window above the 41-pixel strip Panel2 that holds OK, Cancel and the
// preview button.
// LabelM is the bottom strip of Panel1 inside its 1-pixel bevel. The row of line groups, cross hatch and outline
// stands below the colour rules and the help text, across the whole panel, and makes Panel1 30 pixels taller than
// the controls above it need.
constexpr std::array kMainControls = {
    ControlEntry{Control::Panel1, Panel, ControlParent::Window, 0, 0, 517, 245, 0, ""},
    ControlEntry{Control::Panel2, Panel, ControlParent::Window, 0, 245, 517, 41, 1, ""},
    ControlEntry{Control::Button1, DefaultButton, ControlParent::Panel2, 4, 4, 85, 35, 0, "ＯＫ (&Y)"},
    ControlEntry{Control::Button2, Button, ControlParent::Panel2, 100, 4, 130, 35, 1, "キャンセル (&N)"},
    // Opens and closes the preview window, in the free part of the strip right of Cancel. (The caption views a whole
    // string literal, so its data ends in a null.)
    ControlEntry{Control::Button6, Button, ControlParent::Panel2, 382, 4, 130, 35, 2,
                 app::kPreviewButtonCaption.data()},
    ControlEntry{Control::LabelM, CenteredLabel, ControlParent::Panel1, 1, 228, 515, 16, kNoTabStop, ""},
    ControlEntry{Control::Label2, Label, ControlParent::Panel1, 10, 12, 0, 0, kNoTabStop, "間隔(図寸)："},
    ControlEntry{Control::Label1, Label, ControlParent::Panel1, 11, 39, 0, 0, kNoTabStop, "角度( ° )："},
    ControlEntry{Control::Label5, Label, ControlParent::Panel1, 11, 69, 0, 0, kNoTabStop, "線色："},
    ControlEntry{Control::Label6, Label, ControlParent::Panel1, 12, 99, 0, 0, kNoTabStop, "線種："},
    ControlEntry{Control::Label7, Label, ControlParent::Panel1, 12, 129, 0, 0, kNoTabStop, "線幅："},
    // Their letters move the focus to the list and the box of the row below the colour rules: each is created just
    // before its control.
    ControlEntry{Control::LinesLabel, AccessLabel, ControlParent::Panel1, 11, 205, 0, 0, 10, "線数(&L)："},
    ControlEntry{Control::GapLabel, AccessLabel, ControlParent::Panel1, 170, 205, 0, 0, 12, "線間隔(&G)："},
    ControlEntry{Control::ComboBox1, EditableComboBox, ControlParent::Panel1, 98, 8, 113, 24, 0, ""},
    ControlEntry{Control::Button3, Button, ControlParent::Panel1, 218, 6, 57, 26, 1, "編集", ControlFont::EditButton},
    ControlEntry{Control::ComboBox2, EditableComboBox, ControlParent::Panel1, 99, 35, 113, 24, 2, ""},
    ControlEntry{Control::Button4, Button, ControlParent::Panel1, 218, 34, 58, 26, 3, "編集", ControlFont::EditButton},
    ControlEntry{Control::ComboBox3, DropDownList, ControlParent::Panel1, 99, 65, 177, 24, 4, ""},
    ControlEntry{Control::ComboBox4, DropDownList, ControlParent::Panel1, 100, 95, 177, 24, 5, ""},
    ControlEntry{Control::ComboBox5, EditableComboBox, ControlParent::Panel1, 100, 125, 113, 24, 6, ""},
    ControlEntry{Control::Button5, Button, ControlParent::Panel1, 218, 124, 59, 26, 7, "編集", ControlFont::EditButton},
    // The colour rules end short of the help text, which they would otherwise reach under.
    ControlEntry{Control::CheckBox1, CheckBox, ControlParent::Panel1, 11, 155, 300, 17, 8,
                 "線色1～8のソリッド図形も上記線色でハッチする"},
    ControlEntry{Control::CheckBox2, CheckBox, ControlParent::Panel1, 12, 178, 299, 17, 9,
                 "SXF線色のソリッド図形も上記線色でハッチする"},
    // The row below: lines per group in the column of the lists above, then the gap (enabled only with two or three
    // lines), then two check boxes from the help text's left edge on.
    ControlEntry{Control::LinesList, DropDownList, ControlParent::Panel1, 99, 201, 60, 24, 11, ""},
    ControlEntry{Control::GapBox, PlainEdit, ControlParent::Panel1, 244, 201, 60, 24, 13, ""},
    ControlEntry{Control::CrossBox, CheckBox, ControlParent::Panel1, 319, 204, 80, 17, 14, "クロス(&C)"},
    ControlEntry{Control::OutlineBox, CheckBox, ControlParent::Panel1, 410, 204, 95, 17, 15, "外形線(&O)"},
    // Tab position 16, but the Tab key passes over the help text.
    ControlEntry{Control::Memo1, Memo, ControlParent::Panel1, 319, 6, 193, 189, kNoTabStop, ""},
};

// The list editor (TForm2).
constexpr std::array kListEditorControls = {
    ControlEntry{Control::Panel1, Panel, ControlParent::Window, 0, 0, 273, 255, 0, ""},
    ControlEntry{Control::Panel2, Panel, ControlParent::Window, 0, 255, 273, 41, 1, ""},
    ControlEntry{Control::Button1, DefaultButton, ControlParent::Panel2, 4, 4, 85, 35, 0, "ＯＫ (&Y)"},
    ControlEntry{Control::Button2, Button, ControlParent::Panel2, 139, 4, 130, 35, 1, "キャンセル (&N)"},
    ControlEntry{Control::Edit1, Edit, ControlParent::Panel1, 8, 8, 169, 24, 2, ""},
    ControlEntry{Control::ListBox1, ListBox, ControlParent::Panel1, 8, 32, 169, 217, 3, ""},
    ControlEntry{Control::Button3, Button, ControlParent::Panel1, 184, 8, 85, 32, 4, "追加(&A)"},
    ControlEntry{Control::Button4, Button, ControlParent::Panel1, 183, 46, 85, 32, 5, "挿入(&I)"},
    ControlEntry{Control::Button5, Button, ControlParent::Panel1, 183, 84, 85, 32, 6, "上へ(&U)"},
    ControlEntry{Control::Button6, Button, ControlParent::Panel1, 183, 122, 85, 32, 7, "下へ(&D)"},
    ControlEntry{Control::Button7, Button, ControlParent::Panel1, 183, 160, 85, 32, 8, "削除(&E)"},
};

constexpr DialogLayout kMainLayout{
    517, 286, BorderStyle::SingleWithMinimize, true, kBackground, kMemoBackground, kMainControls};
constexpr DialogLayout kListEditorLayout{
    273, 296, BorderStyle::Dialog, false, kBackground, kMemoBackground, kListEditorControls};

}  // namespace

const DialogLayout& MainDialogLayout() { return kMainLayout; }
const DialogLayout& ListEditorLayout() { return kListEditorLayout; }

int ControlId(app::Control control) {
    switch (control) {
        case Control::Button1:
            return IDOK;
        case Control::Button2:
            return IDCANCEL;
        default:
            return 100 + static_cast<int>(control);
    }
}

}  // namespace hatsol::win32
