#pragma once

// The settings file beside the executable: 18 lines without keys, the meaning of a line being its position. It keeps
// the main dialog's last values, the three value histories and the positions of both windows between two starts.
// Lines 15 to 18 (lines per group, gap, cross hatch, outline) follow the 14 lines of earlier versions, which read a
// newer file by ignoring them.

#include <cstdint>
#include <optional>
#include <string>

#include "app/run/hatch_settings.h"

namespace hatsol::app {

// The content of the settings file, with the defaults of a first start.
struct DatSettings {
    int32_t Fmx = 50;                       // main dialog, left
    int32_t Fmy = 50;                       // main dialog, top
    std::optional<int32_t> listEditorLeft;  // missing: the platform places the list editor
    std::optional<int32_t> listEditorTop;
    std::string cb1s = "0.3,0.5,1,1.5,2,2.5,3,4,5,10";        // spacing history
    std::string cb2s = "0,30,45,60,75,90,120,135,150";        // angle history
    std::string cb5s = "-1,0,13,18,25,35,50,70,100,140,200";  // width history
    // The main dialog's values; an index is -1 when nothing is selected.
    HatchDialogValues dialog = kFirstStartDialogValues;

    bool operator==(const DatSettings&) const = default;
};

// Reads the settings file. Starts from the defaults and applies each of the first 18 lines that exist, so a short
// file (such as the 14 lines of an earlier version) keeps the defaults of its missing lines and later lines are
// ignored. A missing or unreadable file gives the defaults. A number line that does not read as a number gives 0; a
// truth line gives false unless it is a truth word. Lines per group other than 1, 2 or 3 (also a line that is not a
// number) give 1. A byte-order mark selects UTF-8 or UTF-16; without one the file is in the ANSI code page.
DatSettings OpenDatFile(const std::string& path);

// Writes all 18 lines as UTF-8 with a byte-order mark, each ended by CR LF; a missing list editor coordinate is
// written as 0. The file is replaced atomically: when the write fails the previous file stays exactly as it was, so a
// full disk never wipes the user's histories. Answers whether the file now holds the new settings.
bool SaveDatFile(const std::string& path, const DatSettings& settings);

// The executable's path with the extension of its file name replaced by ".dat" (appended when there is none).
std::string DatFilePathFor(const std::string& exePath);

}  // namespace hatsol::app
