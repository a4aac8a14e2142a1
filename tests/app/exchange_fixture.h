#pragma once

// Builds an exchange object the way a run gets it: the text is written to a file and read by OpenTempFile.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "jww/jgdata.h"

namespace hatsol::app::testing {

// A fresh folder under the system's temp folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("hatsol_app_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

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
