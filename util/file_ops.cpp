#include "util/file_ops.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "util/atomic_file_writer.h"
#include "util/code_page.h"
#include "util/path_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hatsol::util {

namespace {

#ifdef _WIN32

std::wstring WidePath(const std::string& path) {
    const std::u16string units = Utf8ToUtf16(path);
    return std::wstring(units.begin(), units.end());
}

#endif

}  // namespace

FileHandle OpenFileForReading(const std::string& path) {
    if (path.empty()) return nullptr;
#ifdef _WIN32
    return FileHandle(_wfopen(WidePath(path).c_str(), L"rb"));
#else
    return FileHandle(std::fopen(path.c_str(), "rb"));
#endif
}

std::optional<std::uint64_t> FileSizeAt(const std::string& path) {
    if (path.empty()) return std::nullopt;
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
#endif
}

bool FileExistsAt(const std::string& path) {
    if (path.empty()) return false;
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
#else
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
#endif
}

bool DeleteFileAt(const std::string& path) {
    if (path.empty()) return false;
#ifdef _WIN32
    return DeleteFileW(WidePath(path).c_str()) != 0;
#else
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
#endif
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    const FileHandle file = OpenFileForReading(path);
    if (!file) return std::nullopt;
    std::string bytes;
    std::array<char, 65536> buffer;
    for (;;) {
        const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file.get());
        bytes.append(buffer.data(), count);
        if (count < buffer.size()) break;
    }
    // A folder opens on some systems but fails on the first read.
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFileWriter writer;
    return writer.Open(path) && writer.Write(bytes) && writer.Commit();
}

bool NameSamePlace(const std::string& first, const std::string& second) {
    // Absolute first: weakly_canonical leaves a relative path relative when no part of it exists yet.
    const auto resolve = [](const std::string& path, std::error_code& error) {
        const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), error);
        return error ? absolute : std::filesystem::weakly_canonical(absolute, error);
    };
    std::error_code firstError;
    std::error_code secondError;
    const std::filesystem::path firstPlace = resolve(first, firstError);
    const std::filesystem::path secondPlace = resolve(second, secondError);
    if (firstError || secondError) return first == second;
    return firstPlace == secondPlace;
}

}  // namespace hatsol::util
