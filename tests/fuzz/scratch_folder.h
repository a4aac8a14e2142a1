#pragma once

// A private folder for the files that the checks must pass through (the reader and the settings file take paths),
// named after the process so that parallel fuzzing jobs never share one, and removed with its contents at the end
// of each input.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace hatsol::fuzz {

class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ignored;
        path_ = std::filesystem::temp_directory_path(ignored) / ("hatsol_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_, ignored);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(std::string_view name) const { return (path_ / name).string(); }

    // Writes bytes into the file name of the folder and answers its path.
    std::string Write(std::string_view name, std::string_view bytes) const {
        const std::string path = File(name);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path path_;
};

}  // namespace hatsol::fuzz
