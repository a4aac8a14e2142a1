// The command line parser's properties over any argument vector.
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog/dialog_items.h"
#include "app/run/hatch_settings.h"
#include "checks.h"
#include "cli/options.h"

namespace hatsol::fuzz {

// Splits the bytes at each newline into one argument per piece and parses them. Returns an empty
// string when the result keeps its properties, or else a sentence naming the one that broke. A
// refused command line passes as long as it carries a message.
std::string CheckOptions(std::string_view bytes) {
    std::vector<std::string> args;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find('\n', pos);
        // For "a\nb\n" the pieces are "a" and "b", because the final newline ends the last
        // argument without adding an empty one. For "a\n\nb" the middle argument is empty.
        args.emplace_back(bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        pos = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    const cli::ParseResult parsed = cli::ParseOptions(args);
    if (!parsed.ok) {
        return parsed.error.empty() ? "a refused command line has no message" : std::string();
    }
    if (!parsed.error.empty()) {
        return "an accepted command line has a message";
    }
    const app::HatchDialogValues& dialog = parsed.options.dialog;
    // The index is signed, so the negative test comes first and the cast to size_t only ever sees
    // values of 0 or more.
    if (dialog.colorIndex < 0 || static_cast<std::size_t>(dialog.colorIndex) >= app::ColorItems().size()) {
        return "the colour index lies outside the colour list";
    }
    if (dialog.ltypeIndex < 0 || static_cast<std::size_t>(dialog.ltypeIndex) >= app::LtypeItems().size()) {
        return "the line type index lies outside the line type list";
    }
    if (dialog.lines < app::kMinLinesPerGroup || dialog.lines > app::kMaxLinesPerGroup) {
        return "the lines per group lie outside 1 to 3";
    }
    return {};
}

}  // namespace hatsol::fuzz
