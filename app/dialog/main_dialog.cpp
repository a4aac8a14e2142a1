#include "app/dialog/main_dialog.h"

#include "app/dialog/comma_text.h"
#include "app/dialog/dialog_items.h"
#include "app/dialog/settings_file.h"
#include "app/run/confirm_check.h"
#include "app/run/transformation.h"
#include "util/atomic_file_writer.h"
#include "util/path_text.h"
#include "util/text_number.h"

namespace hatsol::app {

namespace {

constexpr std::string_view kExchangeFileName = "JWC_TEMP.TXT";

}  // namespace

TForm1::TForm1(MainDialogView& view, TForm2& listEditor) : view_(view), listEditor_(listEditor) {}

void TForm1::FormShow(std::string_view exePath) {
    view_.SetItems(Control::ComboBox3, ColorItems());
    view_.SetItems(Control::ComboBox4, LtypeItems());
    view_.SetItems(Control::LinesList, LinesItems());
    view_.SetItems(Control::Memo1, HelpLines());

    folder_ = util::FolderOf(exePath);
    exchangeFilePath_ = folder_ + std::string(kExchangeFileName);

    DatFile = DatFilePathFor(std::string(exePath));
    OpenDatFile();
    view_.MoveTo({Fmx, Fmy});

    view_.SetText(Control::LabelM, "");
    OKflag = false;

    // A run killed earlier may have left its temporary file beside the exchange file; it goes now, also when this run
    // ends in Cancel.
    util::RemoveStaleTempFiles(exchangeFilePath_);
    JG = std::make_unique<jww::TJGdata>();
    // A missing or unreadable exchange file leaves the object empty; the count line then shows 0. A drawing too
    // large to hold, or with a line that holds a NUL character or is too long, is refused whole, and the count line
    // says so instead.
    OpenExchangeFile(*JG, exchangeFilePath_, ReadMemoryFloor);

    view_.SetItems(Control::ComboBox1, FromCommaText(cb1s));
    view_.SetItems(Control::ComboBox2, FromCommaText(cb2s));
    view_.SetItems(Control::ComboBox5, FromCommaText(cb5s));

    if (const std::string refusal = ReadRefusalMessage(*JG); !refusal.empty()) {
        ShowStopMessage(refusal);
        return;
    }
    view_.SetText(Control::LabelM, std::string(kSolidCountPrefix) + util::IntToText(ConvertibleSolidCount(*JG)));
}

void TForm1::Button1Click() {
    // The histories are taken whatever the outcome, so an edited history survives a rejected OK.
    cb1s = ToCommaText(view_.Items(Control::ComboBox1));
    cb2s = ToCommaText(view_.Items(Control::ComboBox2));
    cb5s = ToCommaText(view_.Items(Control::ComboBox5));

    if (!JG) {
        ShowStopMessage(kNothingToConvertMessage);
        return;
    }
    if (const std::string refusal = ReadRefusalMessage(*JG); !refusal.empty()) {
        ShowStopMessage(refusal);
        return;
    }
    switch (CheckTransformation(*JG, ReadDialogValues())) {
        case RunOutcome::SpacingRejected:
            view_.SetFocus(Control::ComboBox1);
            return;
        // The help text says nothing of the gap's rules, so these two say them.
        case RunOutcome::GapRejected:
            ShowRedMessage(RefusalMessage(ConfirmOutcome::GapRejected), Control::GapBox);
            return;
        case RunOutcome::GroupsOverlap:
            ShowRedMessage(RefusalMessage(ConfirmOutcome::GroupsOverlap), Control::GapBox);
            return;
        case RunOutcome::WidthRejected:
            view_.SetFocus(Control::ComboBox5);
            return;
        case RunOutcome::NothingToConvert:
        // The check never answers these; should it, OK refuses as for an empty selection.
        case RunOutcome::Unreadable:
        case RunOutcome::TooLarge:
        case RunOutcome::Cancelled:
        case RunOutcome::Written:
        case RunOutcome::WriteFailed:
            ShowStopMessage(kNothingToConvertMessage);
            return;
        case RunOutcome::BlocksSelected:
            ShowStopMessage(kBlocksSelectedMessage);
            return;
        case RunOutcome::TooManyLines:
            // A wider spacing mends it, so the focus goes to the spacing rather than to Cancel.
            ShowRedMessage(kTooManyLinesMessage, Control::ComboBox1);
            return;
        case RunOutcome::Passed:
            break;
    }
    OKflag = true;
    view_.Close();
}

void TForm1::Button2Click() {
    OKflag = false;
    view_.Close();
}

void TForm1::FormClose() {
    // The preview reads the exchange object on a thread of its own, and the run writes it while the release below
    // frees it.
    view_.StopPreview();
    if (OKflag && JG) {
        // Everything the job needs is read from the window before it starts; the job touches only JG.
        const HatchDialogValues values = ReadDialogValues();
        jww::TJGdata& data = *JG;
        const std::string& path = exchangeFilePath_;
        RunOutcome outcome = RunOutcome::Cancelled;
        view_.RunWithProgress([&data, &values, &path, &outcome](hatch::SweepProgress& progress) {
            outcome = RunTransformation(data, values, path, &progress);
        });
        const WindowPosition position = view_.Position();
        Fmx = position.left;
        Fmy = position.top;
        // The typed values are remembered also when the result could not be written: the user will want them again
        // once the file is writable.
        SaveDatFile();
        // A run the user stopped has no write error and needs no message; a failed write must not pass unnoticed,
        // or the user would take the unchanged drawing for the result.
        if (outcome == RunOutcome::WriteFailed) {
            view_.ShowErrorBox(WriteFailureMessage(data.ResultWriteError()));
        }
    }
    JG.reset();
}

void TForm1::Button3Click() { EditHistory(Control::ComboBox1, kSpacingEditorTitle); }

void TForm1::Button4Click() { EditHistory(Control::ComboBox2, kAngleEditorTitle); }

void TForm1::Button5Click() { EditHistory(Control::ComboBox5, kWidthEditorTitle); }

void TForm1::LinesListChange() {
    // The caption goes grey with its box, and its letter then leads nowhere.
    const bool grouped = ChosenLines() > 1;
    view_.SetEnabled(Control::GapLabel, grouped);
    view_.SetEnabled(Control::GapBox, grouped);
}

HatchSettings TForm1::ReadHatchSettings() const {
    const HatchDialogValues values = ReadDialogValues();
    return JG ? MakeHatchSettings(*JG, values) : MakeHatchSettings(jww::TJGdata(), values);
}

HatchDialogValues TForm1::ReadDialogValues() const {
    HatchDialogValues values;
    values.spacingText = view_.Text(Control::ComboBox1);
    values.angleText = view_.Text(Control::ComboBox2);
    values.colorIndex = view_.ItemIndex(Control::ComboBox3);
    values.ltypeIndex = view_.ItemIndex(Control::ComboBox4);
    values.widthText = view_.Text(Control::ComboBox5);
    values.recolorStd = view_.Checked(Control::CheckBox1);
    values.recolorSxf = view_.Checked(Control::CheckBox2);
    values.lines = ChosenLines();
    values.gapText = view_.Text(Control::GapBox);
    values.cross = view_.Checked(Control::CrossBox);
    values.outline = view_.Checked(Control::OutlineBox);
    return values;
}

int32_t TForm1::ChosenLines() const {
    // Item i stands for i + 1 lines; no selection reads as index -1 and so as one line.
    return LinesPerGroup(view_.ItemIndex(Control::LinesList) + kMinLinesPerGroup);
}

void TForm1::ShowDialogValues(const HatchDialogValues& values) {
    view_.SetText(Control::ComboBox1, values.spacingText);
    view_.SetText(Control::ComboBox2, values.angleText);
    view_.SetItemIndex(Control::ComboBox3, values.colorIndex);
    view_.SetItemIndex(Control::ComboBox4, values.ltypeIndex);
    view_.SetText(Control::ComboBox5, values.widthText);
    view_.SetChecked(Control::CheckBox1, values.recolorStd);
    view_.SetChecked(Control::CheckBox2, values.recolorSxf);
    view_.SetItemIndex(Control::LinesList, LinesPerGroup(values.lines) - kMinLinesPerGroup);
    view_.SetText(Control::GapBox, values.gapText);
    view_.SetChecked(Control::CrossBox, values.cross);
    view_.SetChecked(Control::OutlineBox, values.outline);
    LinesListChange();
}

void TForm1::OpenDatFile() {
    const DatSettings settings = app::OpenDatFile(DatFile);
    Fmx = settings.Fmx;
    Fmy = settings.Fmy;
    cb1s = settings.cb1s;
    cb2s = settings.cb2s;
    cb5s = settings.cb5s;
    ShowDialogValues(settings.dialog);
    listEditor_.SetStoredPosition(settings.listEditorLeft, settings.listEditorTop);
}

void TForm1::SaveDatFile() {
    DatSettings settings;
    settings.Fmx = Fmx;
    settings.Fmy = Fmy;
    const WindowPosition editorPosition = listEditor_.PositionToSave();
    settings.listEditorLeft = editorPosition.left;
    settings.listEditorTop = editorPosition.top;
    settings.cb1s = cb1s;
    settings.cb2s = cb2s;
    settings.cb5s = cb5s;
    settings.dialog = ReadDialogValues();
    // A failed write keeps the previous file; the run's result is already written and nothing is reported.
    app::SaveDatFile(DatFile, settings);
}

void TForm1::EditHistory(Control box, std::string_view title) {
    listEditor_.SetCaption(title);
    listEditor_.SetInputText(view_.Text(box));
    listEditor_.pa = ToCommaText(view_.Items(box));
    // Cleared here too, so a list editor window that never opened cannot hand back an earlier OK.
    listEditor_.OKflag = false;
    view_.ShowListEditorModal();
    if (listEditor_.OKflag) {
        view_.SetItems(box, FromCommaText(listEditor_.pa));
    }
}

void TForm1::ShowStopMessage(std::string_view message) { ShowRedMessage(message, Control::Button2); }

void TForm1::ShowRedMessage(std::string_view message, Control focus) {
    view_.SetText(Control::LabelM, message);
    view_.SetTextColor(Control::LabelM, TextColor::Red);
    view_.SetFocus(focus);
}

}  // namespace hatsol::app
