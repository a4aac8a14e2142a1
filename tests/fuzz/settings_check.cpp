// The settings file's and the comma text's properties over any bytes.
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog/comma_text.h"
#include "app/dialog/settings_file.h"
#include "checks.h"
#include "tests/temp_folder.h"

namespace hatsol::fuzz {

namespace {

// Read, written and read again, a comma text keeps its items.
std::string CommaTextFault(std::string_view text) {
    const std::vector<std::string> items = app::FromCommaText(text);
    if (app::FromCommaText(app::ToCommaText(items)) != items) {
        return "a comma text does not read back as the items it was written from";
    }
    return {};
}

// Items that hold no NUL (which ends a comma text) are read back exactly as they were written.
std::string ItemsFault(std::string_view bytes) {
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (pos <= bytes.size()) {
        const std::size_t end = bytes.find('\n', pos);
        items.emplace_back(bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        pos = end == std::string_view::npos ? bytes.size() + 1 : end + 1;
    }
    if (bytes.find('\0') != std::string_view::npos) {
        return {};
    }
    if (app::FromCommaText(app::ToCommaText(items)) != items) {
        return "items written as a comma text do not read back as the same items";
    }
    return {};
}

}  // namespace

std::string CheckSettings(std::string_view bytes) {
    const testing::TempFolder folder("hatsol-fuzz");
    if (folder.Path().empty()) {
        return "no temporary folder for the input";
    }
    const app::DatSettings read = app::OpenDatFile(folder.Write("hatsol.dat", bytes));
    for (const std::string* history : {&read.cb1s, &read.cb2s, &read.cb5s}) {
        if (std::string fault = CommaTextFault(*history); !fault.empty()) {
            return fault;
        }
    }
    if (std::string fault = CommaTextFault(bytes); !fault.empty()) {
        return fault;
    }
    if (std::string fault = ItemsFault(bytes); !fault.empty()) {
        return fault;
    }
    const std::string savedPath = folder.File("saved.dat");
    if (!app::SaveDatFile(savedPath, read)) {
        return "the settings could not be saved";
    }
    // A saved file always holds the list editor's position; a missing one is written as 0.
    app::DatSettings expected = read;
    expected.listEditorLeft = read.listEditorLeft.value_or(0);
    expected.listEditorTop = read.listEditorTop.value_or(0);
    if (app::OpenDatFile(savedPath) != expected) {
        return "saved settings read back with other values";
    }
    return {};
}

}  // namespace hatsol::fuzz
