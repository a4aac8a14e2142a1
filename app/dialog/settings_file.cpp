/*
 * Reads and writes the settings file as a fixed sequence of lines whose meaning is their position.
 * OpenDatFile starts from the DatSettings defaults, decodes the bytes and applies the first
 * fourteen lines through a position switch. It then hands the whole line list to ApplyGroupLines
 * for the four group lines. SaveDatFile builds all eighteen lines in the same order, puts the
 * byte-order mark in front and replaces the file in one step, and DatFilePathFor derives the
 * file's path from the executable's path.
 */
#include "app/dialog/settings_file.h"

#include <string_view>
#include <vector>

#include "util/code_page.h"
#include "util/file_ops.h"
#include "util/text_number.h"

namespace hatsol::app {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
// The lines that versions without line groups write and read, and all lines now.
constexpr size_t kFirstLineCount = 14;
// Sizes the array that SaveDatFile fills, so its initializer list must give this many lines, in
// the order that OpenDatFile and ApplyGroupLines read them.
constexpr size_t kLineCount = 18;

// Lines 15 to 18, where those versions stop reading: lines per group, gap, cross hatch and outline.
void ApplyGroupLines(const std::vector<std::string>& lines, HatchDialogValues& dialog) {
    // Answers null for an index past the file's end. A file of 14 lines therefore keeps all four
    // group values at their defaults, and one of 16 lines sets only lines per group and gap.
    const auto line = [&lines](size_t i) { return i < lines.size() ? &lines[i] : nullptr; };
    // Index 14 is the fifteenth line; the count passes through LinesPerGroup before it reaches the
    // dialog values.
    if (const std::string* count = line(14)) dialog.lines = LinesPerGroup(util::TextToInt(*count));
    if (const std::string* gap = line(15)) dialog.gapText = *gap;
    if (const std::string* cross = line(16)) dialog.cross = util::TextToBool(*cross);
    if (const std::string* outline = line(17)) dialog.outline = util::TextToBool(*outline);
}

}  // namespace

DatSettings OpenDatFile(const std::string& path) {
    DatSettings settings;
    // A missing file is a first start, and the DatSettings defaults come back unchanged.
    if (!util::FileExistsAt(path)) {
        return settings;
    }
    const std::optional<std::string> bytes = util::ReadFileBytes(path);
    // An unreadable file also gives the defaults rather than an error, so the caller cannot tell
    // it from a missing one.
    if (!bytes) {
        return settings;
    }
    // The bytes are decoded before splitting, so line positions count the same whatever encoding
    // the file was saved in.
    const std::vector<std::string> lines = util::SplitLines(util::DecodeText(*bytes).text);
    // The loop covers only lines that exist, up to 14. A 10-line file sets the two positions, the
    // list editor's place, the three histories, spacing, angle and colour index, and keeps the
    // defaults of the rest.
    const size_t count = lines.size() < kFirstLineCount ? lines.size() : kFirstLineCount;
    for (size_t i = 0; i < count; ++i) {
        const std::string& line = lines[i];
        switch (i) {
            case 0:
                settings.Fmx = util::TextToInt(line);
                break;
            case 1:
                settings.Fmy = util::TextToInt(line);
                break;
            case 2:
                settings.listEditorLeft = util::TextToInt(line);
                break;
            case 3:
                settings.listEditorTop = util::TextToInt(line);
                break;
            case 4:
                settings.cb1s = line;
                break;
            case 5:
                settings.cb2s = line;
                break;
            case 6:
                settings.cb5s = line;
                break;
            case 7:
                settings.dialog.spacingText = line;
                break;
            case 8:
                settings.dialog.angleText = line;
                break;
            case 9:
                settings.dialog.colorIndex = util::TextToInt(line);
                break;
            case 10:
                settings.dialog.ltypeIndex = util::TextToInt(line);
                break;
            case 11:
                settings.dialog.widthText = line;
                break;
            case 12:
                settings.dialog.recolorStd = util::TextToBool(line);
                break;
            case 13:
                settings.dialog.recolorSxf = util::TextToBool(line);
                break;
            default:
                break;
        }
    }
    // Gets the full list rather than count, because the group lines lie beyond the first 14.
    ApplyGroupLines(lines, settings.dialog);
    return settings;
}

bool SaveDatFile(const std::string& path, const DatSettings& settings) {
    // An absent list editor coordinate is written as 0, so after a save it reads back as a set 0
    // rather than as absent.
    const std::string lines[kLineCount] = {
        util::IntToText(settings.Fmx),
        util::IntToText(settings.Fmy),
        util::IntToText(settings.listEditorLeft.value_or(0)),
        util::IntToText(settings.listEditorTop.value_or(0)),
        settings.cb1s,
        settings.cb2s,
        settings.cb5s,
        settings.dialog.spacingText,
        settings.dialog.angleText,
        util::IntToText(settings.dialog.colorIndex),
        util::IntToText(settings.dialog.ltypeIndex),
        settings.dialog.widthText,
        util::BoolToText(settings.dialog.recolorStd),
        util::BoolToText(settings.dialog.recolorSxf),
        util::IntToText(settings.dialog.lines),
        settings.dialog.gapText,
        util::BoolToText(settings.dialog.cross),
        util::BoolToText(settings.dialog.outline),
    };
    // The mark goes first so that decoding on the next OpenDatFile picks UTF-8 for this file.
    std::string bytes(kUtf8ByteOrderMark);
    for (const std::string& line : lines) {
        bytes += line;
        bytes += kLineEnd;
    }
    return util::ReplaceFileAtomically(path, bytes);
}

std::string DatFilePathFor(const std::string& exePath) {
    // The colon of a drive letter counts as a separator, so a dot is taken only when it lies in
    // the file name itself.
    const size_t separator = exePath.find_last_of("\\/:");
    const size_t dot = exePath.rfind('.');
    // In "dir.v\tool" the last dot comes before the last backslash, so ".dat" is appended, giving
    // "dir.v\tool.dat"; "dir\tool.exe" becomes "dir\tool.dat".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) {
        return exePath + ".dat";
    }
    return exePath.substr(0, dot) + ".dat";
}

}  // namespace hatsol::app
