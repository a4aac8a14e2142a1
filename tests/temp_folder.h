// A temporary folder for one test: the tests that read and write real files each work in a folder of their own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace hatsol::testing {

// A new, empty folder under the system's temp folder, removed with everything in it when the object goes. Its name
// starts with the running test's name, for finding it while debugging; mkdtemp makes it unique, so parallel runs
// and repeated runs never share one.
class TempFolder {
public:
    TempFolder() {
        // Appended piece by piece: gcc 12 warns falsely (-Wrestrict) about "literal" + std::string in release builds.
        std::string name = "hatsol-";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
            name += info->test_suite_name();
            name += '-';
            name += info->name();
            name += '-';
        }
        name += "XXXXXX";
        // Parameterised tests have slashes in their names.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        std::string pattern = (std::filesystem::temp_directory_path() / name).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of a file in the folder.
    std::string File(std::string_view name) const { return (path_ / name).string(); }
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
    std::filesystem::path path_;
};

}  // namespace hatsol::testing
