#pragma once

// The main dialog (TForm1): the start-up, confirmation and end sequences of one run. It owns the exchange object and
// the remembered dialog values and talks to its window only through MainDialogView, so the whole dialog runs without
// a window in the tests.
//
// The window side calls FormShow once when the window is first shown, forwards OK, Cancel and the three Edit buttons
// to their handlers, and calls FormClose when the window closes by any means (see DialogView::Close). Closing the
// main dialog ends the program.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/dialog/dialog_view.h"
#include "app/dialog/list_editor.h"
#include "app/run/hatch_settings.h"
#include "jww/jgdata.h"

namespace hatsol::app {

class TForm1 {
public:
    // Both must outlive the form. The list editor is shown through view.ShowListEditorModal().
    TForm1(MainDialogView& view, TForm2& listEditor);

    // Start-up: fills the lists and the help text, reads the settings file beside exePath (the executable's full
    // path, UTF-8) and places the window, reads JWC_TEMP.TXT from the executable's folder and shows the number of
    // convertible solids.
    void FormShow(std::string_view exePath);
    // OK: copies the histories, then checks spacing, gap, width, something to convert, no selected block and a
    // sweep that fits, in this order. The first failing check moves the focus (and shows a red message where the user
    // must cancel or change the gap or the spacing); a passing check sets OKflag and closes the window.
    void Button1Click();
    // Cancel: closes the window without a run.
    void Button2Click();
    // End: first stops the preview (MainDialogView::StopPreview), whatever follows. When confirmed, runs the
    // transformation into JWC_TEMP.TXT through view.RunWithProgress and then saves the settings file, also when the
    // user stopped the run or the write failed (both leave JWC_TEMP.TXT as it was). A failed write is then shown in an
    // error box that names the reason. In every case the exchange object is released. A cancelled dialog writes no
    // file at all.
    void FormClose();
    // Edit buttons of the spacing, angle and width boxes: edit the box's history in the list editor.
    void Button3Click();
    void Button4Click();
    void Button5Click();
    // Another number of lines per group was chosen: the gap box and its caption are enabled only for two or three
    // lines.
    void LinesListChange();

    // The dialog's values as the run takes them.
    HatchSettings ReadHatchSettings() const;
    // The raw values of the controls that ReadHatchSettings reads, as they stand now: the spacing, angle, colour,
    // line type and width controls, the two colour rules, the lines per group (1 when none is chosen), the gap box and
    // the cross hatch and outline check boxes.
    HatchDialogValues ReadDialogValues() const;

    // The exchange object; exists from FormShow to FormClose.
    std::unique_ptr<jww::TJGdata> JG;
    bool OKflag = false;
    std::string DatFile;
    int32_t Fmx = 50;
    int32_t Fmy = 50;
    std::string cb1s;
    std::string cb2s;
    std::string cb5s;
    // The memory the drawing may always take, however small its file (see TJGdata::OpenTempFile).
    std::uint64_t ReadMemoryFloor = jww::kReadMemoryFloor;

    // The executable's folder with its trailing separator, and the exchange file in it.
    const std::string& Folder() const { return folder_; }
    const std::string& ExchangeFilePath() const { return exchangeFilePath_; }

private:
    int32_t ChosenLines() const;
    void ShowDialogValues(const HatchDialogValues& values);
    void OpenDatFile();
    void SaveDatFile();
    void EditHistory(Control box, std::string_view title);
    void ShowStopMessage(std::string_view message);
    void ShowRedMessage(std::string_view message, Control focus);

    MainDialogView& view_;
    TForm2& listEditor_;
    std::string folder_;
    std::string exchangeFilePath_;
};

}  // namespace hatsol::app
