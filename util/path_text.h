// Splitting a path as text, without asking the file system.
#pragma once

#include <string>
#include <string_view>

namespace hatsol::util {

// The folder part of path including its trailing separator, or empty for a bare file name. The separator is '/',
// and on Windows '\' too.
std::string FolderOf(std::string_view path);

}  // namespace hatsol::util
