#pragma once

// Builds an exchange object the way a run gets it: the text is written to a file and read by OpenTempFile.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "jww/jgdata.h"
#include "tests/temp_folder.h"

namespace hatsol::app::testing {

using hatsol::testing::TempFolder;

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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
    const std::string path = folder.File("JWC_TEMP.TXT");
    WriteBytes(path, bytes);
    JG.OpenTempFile(path);
    JG.S_Init();
}

}  // namespace hatsol::app::testing
