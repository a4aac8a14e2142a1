/*
 * Checks that FolderOf gives a path's text up to and including its last separator, or empty text
 * when there is none; on Windows both slash kinds count, elsewhere only '/'.
 */
#include "util/path_text.h"

#include <gtest/gtest.h>

namespace hatsol::util {
namespace {

TEST(FolderOf, KeepsTheTrailingSeparator) {
    struct Case {
        const char* path;
        const char* folder;
    };
    constexpr Case kCases[] = {
        {"/opt/hatsol/hatsol.exe", "/opt/hatsol/"},
        {"hatsol.exe", ""},
        {"", ""},
        {"/hatsol.exe", "/"},
        {"jw/", "jw/"},
        {"図面/JWC_TEMP.TXT", "図面/"},
#ifdef _WIN32
        {"C:\\JWW\\hatsol.exe", "C:\\JWW\\"},
        {"C:\\JWW/sub\\hatsol.exe", "C:\\JWW/sub\\"},
#else
        {"a\\b.txt", ""},  // a backslash is part of a POSIX file name
#endif
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderOf(c.path), c.folder);
    }
}

}  // namespace
}  // namespace hatsol::util
