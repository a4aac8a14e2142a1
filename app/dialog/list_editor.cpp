/*
 * Implements the list editor's handlers over a DialogView. The object keeps what lasts between
 * showings: caption, input text, position, pa and OKflag. It reads the list itself only from the
 * view: each handler fetches the items and selection, changes a copy and writes it back with
 * SetItems. It then restores the selection where that should stay. The window side calls
 * AttachView before FormShow, and every handler returns at once without a view.
 */
#include "app/dialog/list_editor.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/dialog/comma_text.h"
#include "util/code_page.h"
#include "util/text_number.h"

namespace hatsol::app {

namespace {

// Upper-case partner of a UTF-16 code unit for the alphabets whose case pairs are one fixed distance apart.
char16_t FoldCase(char16_t c) {
    // Lower-case letters whose capital is 0x20 below: U+00E9 gives U+00C9, and full-width U+FF41
    // gives U+FF21. The division sign U+00F7 and final sigma U+03C2 are skipped because they have
    // no capital 0x20 below.
    if ((c >= u'a' && c <= u'z') || (c >= u'\u00E0' && c <= u'\u00FE' && c != u'\u00F7') ||
        (c >= u'\u03B1' && c <= u'\u03C9' && c != u'\u03C2') || (c >= u'\u0430' && c <= u'\u044F') ||
        (c >= u'\uFF41' && c <= u'\uFF5A')) {
        return static_cast<char16_t>(c - 0x20);
    }
    // These Cyrillic letters have their capitals 0x50 below; U+0451 becomes U+0401.
    if (c >= u'\u0450' && c <= u'\u045F') {
        return static_cast<char16_t>(c - 0x50);
    }
    return c;
}

// Letter case is ignored for the alphabets a history value may plausibly hold: ASCII, Latin-1, Greek, Cyrillic and
// full-width Latin letters.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    const std::u16string wideA = util::Utf8ToUtf16(a);
    const std::u16string wideB = util::Utf8ToUtf16(b);
    // The four-iterator std::equal also compares lengths, so texts of different length never
    // match.
    return std::equal(wideA.begin(), wideA.end(), wideB.begin(), wideB.end(),
                      [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

bool IsInList(const std::vector<std::string>& entries, std::string_view candidate) {
    return std::any_of(entries.begin(), entries.end(),
                       [candidate](const std::string& entry) { return SameTextIgnoringCase(entry, candidate); });
}

}  // namespace

void TForm2::SetCaption(std::string_view caption) { caption_ = caption; }

void TForm2::SetInputText(std::string_view text) { inputText_ = text; }

void TForm2::SetStoredPosition(std::optional<int32_t> left, std::optional<int32_t> top) {
    left_ = left;
    top_ = top;
}

WindowPosition TForm2::PositionToSave() const { return {left_.value_or(0), top_.value_or(0)}; }

void TForm2::AttachView(DialogView* view) { view_ = view; }

void TForm2::FormShow() {
    if (view_ == nullptr) {
        return;
    }
    view_->SetCaption(caption_);
    view_->SetText(Control::Edit1, inputText_);
    // Moves only when a coordinate is stored, and a missing one keeps the platform's placement in
    // that axis. A stored left of 100 with no top, over a platform place of (40, 60), gives (100,
    // 60).
    if (left_ || top_) {
        const WindowPosition platformPlace = view_->Position();
        view_->MoveTo({left_.value_or(platformPlace.left), top_.value_or(platformPlace.top)});
    }
    // Reset on every showing, so closing by Cancel or the close button reports false.
    OKflag = false;
    view_->SetItems(Control::ListBox1, FromCommaText(pa));
    view_->SetFocus(Control::Edit1);
}

void TForm2::FormClose() {
    if (view_ == nullptr) {
        return;
    }
    // Recorded on every close, OK or not, so the next showing and PositionToSave use where the
    // window last stood.
    const WindowPosition position = view_->Position();
    left_ = position.left;
    top_ = position.top;
}

void TForm2::Button1Click() {
    if (view_ == nullptr) {
        return;
    }
    OKflag = true;
    // OKflag and pa are set before Close, which calls FormClose, so the caller sees both once
    // ShowListEditorModal returns.
    pa = ToCommaText(view_->Items(Control::ListBox1));
    view_->Close();
}

void TForm2::Button2Click() {
    if (view_ == nullptr) {
        return;
    }
    view_->Close();
}

std::optional<std::string> TForm2::NewEntryCandidate() const {
    // Called only by the add and insert handlers after their view check. A duplicate is refused
    // ignoring case: "ABC" is refused when "abc" is listed.
    std::string candidate = util::RemoveBlanks(view_->Text(Control::Edit1));
    if (candidate.empty() || IsInList(view_->Items(Control::ListBox1), candidate)) {
        return std::nullopt;
    }
    return candidate;
}

void TForm2::Button3Click() {
    if (view_ == nullptr) {
        return;
    }
    std::optional<std::string> candidate = NewEntryCandidate();
    if (!candidate) {
        return;
    }
    // Replacing the items clears the selection, so keep it across the append.
    const int32_t selected = view_->ItemIndex(Control::ListBox1);
    std::vector<std::string> entries = view_->Items(Control::ListBox1);
    entries.push_back(std::move(*candidate));
    view_->SetItems(Control::ListBox1, entries);
    view_->SetItemIndex(Control::ListBox1, selected);
}

void TForm2::Button4Click() {
    if (view_ == nullptr) {
        return;
    }
    std::optional<std::string> candidate = NewEntryCandidate();
    if (!candidate) {
        return;
    }
    std::vector<std::string> entries = view_->Items(Control::ListBox1);
    const int32_t selected = view_->ItemIndex(Control::ListBox1);
    // With no valid selection, the insert acts as an add, and the list is left with no selection.
    if (selected < 0 || static_cast<size_t>(selected) >= entries.size()) {
        entries.push_back(std::move(*candidate));
        view_->SetItems(Control::ListBox1, entries);
        return;
    }
    // Example: [a, b, c] with b selected and input x gives [a, x, b, c], with b selected at index
    // 2.
    entries.insert(entries.begin() + selected, std::move(*candidate));
    view_->SetItems(Control::ListBox1, entries);
    // The selected entry moved down by one; it stays the selected one.
    view_->SetItemIndex(Control::ListBox1, selected + 1);
}

void TForm2::Button5Click() {
    if (view_ == nullptr) {
        return;
    }
    std::vector<std::string> entries = view_->Items(Control::ListBox1);
    const int32_t selected = view_->ItemIndex(Control::ListBox1);
    // The first entry cannot move up, and nothing happens without a selection. Example: [a, b, c]
    // with c selected gives [a, c, b], with c still selected at index 1.
    if (selected < 1 || static_cast<size_t>(selected) >= entries.size()) {
        return;
    }
    std::swap(entries[selected], entries[selected - 1]);
    view_->SetItems(Control::ListBox1, entries);
    view_->SetItemIndex(Control::ListBox1, selected - 1);
}

void TForm2::Button6Click() {
    if (view_ == nullptr) {
        return;
    }
    std::vector<std::string> entries = view_->Items(Control::ListBox1);
    const int32_t selected = view_->ItemIndex(Control::ListBox1);
    // Checking selected < 0 first makes the cast exact. The test against size then excludes the
    // last entry, which has nothing below it.
    if (selected < 0 || static_cast<size_t>(selected) + 1 >= entries.size()) {
        return;
    }
    std::swap(entries[selected], entries[selected + 1]);
    view_->SetItems(Control::ListBox1, entries);
    view_->SetItemIndex(Control::ListBox1, selected + 1);
}

void TForm2::Button7Click() {
    if (view_ == nullptr) {
        return;
    }
    std::vector<std::string> entries = view_->Items(Control::ListBox1);
    const int32_t selected = view_->ItemIndex(Control::ListBox1);
    if (selected < 0 || static_cast<size_t>(selected) >= entries.size()) {
        return;
    }
    entries.erase(entries.begin() + selected);
    // SetItems clears the selection and nothing restores it, so another delete needs a fresh
    // selection.
    view_->SetItems(Control::ListBox1, entries);
}

void TForm2::ListBox1DblClick() {
    if (view_ == nullptr) {
        return;
    }
    const std::vector<std::string> entries = view_->Items(Control::ListBox1);
    const int32_t selected = view_->ItemIndex(Control::ListBox1);
    if (selected < 0 || static_cast<size_t>(selected) >= entries.size()) {
        return;
    }
    // Copies the entry into the input line. Added unchanged, it would be refused as a duplicate,
    // so it must be edited first.
    view_->SetText(Control::Edit1, entries[selected]);
}

}  // namespace hatsol::app
