// Paths as text: splitting them, and converting them to and from std::filesystem paths, without asking the file
// system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hatsol::util {

// The folder part of path including its trailing separator, or empty for a bare file name. The separator is '/',
// and on Windows '\' too.
std::string FolderOf(std::string_view path);

// The UTF-8 path as a std::filesystem path (UTF-16 on Windows), and back.
std::filesystem::path PathFromUtf8(std::string_view path);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace hatsol::util
