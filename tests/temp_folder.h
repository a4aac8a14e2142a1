// A temporary folder for one test: the tests that read and write real files each work in a folder of their own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace hatsol::testing {

// A new, empty folder under the system's temp folder, removed with everything in it when the object goes. mkdtemp
// makes its name unique, so parallel runs and repeated runs never share one.
class TempFolder {
public:
    // Named after the running test, for finding it while debugging; a folder that cannot be made fails the test.
    TempFolder() : TempFolder(RunningTestName()) {
        if (path_.empty()) ADD_FAILURE() << "cannot create a temporary folder";
    }
    // Named after label, for code that runs outside a test (the fuzz checks). Path() is empty when the folder could
    // not be made.
    explicit TempFolder(std::string label) {
        label += "-XXXXXX";
        // Parameterised tests have slashes in their names.
        std::replace(label.begin(), label.end(), '/', '_');
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / label).string();
        if (!error && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of a file in the folder.
    std::string File(std::string_view name) const { return (path_ / name).string(); }
    // Writes the bytes into the file of that name in the folder, replacing it, and answers its path.
    std::string Write(std::string_view name, std::string_view bytes) const {
        const std::string path = File(name);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // The names of what the folder holds, sorted: to see that no temporary file stays behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static std::string RunningTestName() {
        // Appended piece by piece: gcc 12 warns falsely (-Wrestrict) about "literal" + std::string in release builds.
        std::string name = "hatsol";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
            name += '-';
            name += info->test_suite_name();
            name += '-';
            name += info->name();
        }
        return name;
    }

    std::filesystem::path path_;
};

}  // namespace hatsol::testing
