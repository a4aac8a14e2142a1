#pragma once

// A window for the dialog logic that keeps its control states in memory, so the tests can play the user.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog/dialog_view.h"

namespace hatsol::app::testing {

struct FakeControl {
    std::string text;
    std::vector<std::string> items;
    int32_t itemIndex = -1;
    bool checked = false;
    bool enabled = true;
    TextColor color = TextColor::Normal;
};

class FakeDialogView : public MainDialogView {
public:
    // Runs where the real window would call the logic's FormClose.
    std::function<void()> onClose;
    // Runs while the list editor is "shown modally".
    std::function<void()> onShowListEditor;
    // Answers each progress report of a run (the job runs inline); without it the run goes on. A test stops the run
    // here as the progress window's Cancel would.
    std::function<bool(int64_t linesDone, int64_t linesTotal)> onProgress;
    int64_t progressReports = 0;
    // The messages of every error box shown, in order.
    std::vector<std::string> errorBoxes;
    // The calls that concern the exchange object's readers and writers, in the order they came.
    enum class Call { StopPreview, RunWithProgress };
    std::vector<Call> calls;
    // Runs when the logic stops the preview, before the call returns.
    std::function<void()> onStopPreview;

    std::map<Control, FakeControl> controls;
    std::optional<Control> focus;
    std::string caption;
    WindowPosition position{7, 9};  // where the platform would place a new window
    bool closed = false;

    FakeControl& operator[](Control control) { return controls[control]; }

    std::string Text(Control control) const override {
        const FakeControl c = At(control);
        if (IsDropDownList(control)) {
            return c.itemIndex >= 0 && static_cast<size_t>(c.itemIndex) < c.items.size() ? c.items[c.itemIndex] : "";
        }
        return c.text;
    }
    void SetText(Control control, std::string_view text) override { controls[control].text = text; }
    std::vector<std::string> Items(Control control) const override { return At(control).items; }
    void SetItems(Control control, const std::vector<std::string>& items) override {
        controls[control].items = items;
        controls[control].itemIndex = -1;
    }
    int32_t ItemIndex(Control control) const override { return At(control).itemIndex; }
    void SetItemIndex(Control control, int32_t index) override {
        FakeControl& c = controls[control];
        c.itemIndex = index >= 0 && static_cast<size_t>(index) < c.items.size() ? index : -1;
    }
    bool Checked(Control control) const override { return At(control).checked; }
    void SetChecked(Control control, bool checked) override { controls[control].checked = checked; }
    void SetEnabled(Control control, bool enabled) override { controls[control].enabled = enabled; }
    void SetTextColor(Control control, TextColor color) override { controls[control].color = color; }
    void SetFocus(Control control) override { focus = control; }
    void SetCaption(std::string_view text) override { caption = text; }
    WindowPosition Position() const override { return position; }
    void MoveTo(WindowPosition to) override { position = to; }
    void Close() override {
        if (closed) {
            return;
        }
        closed = true;
        if (onClose) {
            onClose();
        }
    }
    void ShowListEditorModal() override {
        if (onShowListEditor) {
            onShowListEditor();
        }
    }
    void RunWithProgress(const std::function<void(hatch::SweepProgress&)>& job) override {
        calls.push_back(Call::RunWithProgress);
        Reporter reporter(*this);
        job(reporter);
    }

    void ShowErrorBox(std::string_view message) override { errorBoxes.emplace_back(message); }
    void StopPreview() override {
        calls.push_back(Call::StopPreview);
        if (onStopPreview) {
            onStopPreview();
        }
    }

    FakeControl At(Control control) const {
        const auto found = controls.find(control);
        return found == controls.end() ? FakeControl{} : found->second;
    }

private:
    class Reporter final : public hatch::SweepProgress {
    public:
        explicit Reporter(FakeDialogView& view) : view_(view) {}
        bool Continue(int64_t linesDone, int64_t linesTotal) override {
            ++view_.progressReports;
            return !view_.onProgress || view_.onProgress(linesDone, linesTotal);
        }

    private:
        FakeDialogView& view_;
    };

    static bool IsDropDownList(Control control) {
        return control == Control::ComboBox3 || control == Control::ComboBox4 || control == Control::LinesList;
    }
};

}  // namespace hatsol::app::testing
