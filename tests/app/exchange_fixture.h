#pragma once

// Builds an exchange object the way a run gets it: the text is written to a file and read by OpenTempFile.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "jww/jgdata.h"
#include "tests/temp_folder.h"

namespace hatsol::app::testing {

using hatsol::testing::TempFolder;

// Reads the exchange text (lines separated by "\n", written with CR LF) into JG and starts the command writer,
// as the program does at start-up.
inline void LoadExchangeText(jww::TJGdata& JG, const TempFolder& folder, std::string_view text) {
    std::string bytes;
    for (const char c : text) {
        if (c == '\n') {
            bytes += "\r\n";
        } else {
            bytes += c;
        }
    }
    JG.OpenTempFile(folder.Write("JWC_TEMP.TXT", bytes));
    JG.S_Init();
}

}  // namespace hatsol::app::testing
