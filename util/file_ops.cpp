/*
 * Portable file helpers over UTF-8 paths: on Windows each path goes through WidePath to the wide
 * APIs, elsewhere the bytes go straight to the POSIX calls. FilesEndingIn lists a folder with
 * NamesEndingIn, sorts the names, joins each to the folder with FolderWithSeparator and keeps only
 * those FileExistsAt confirms as regular files. ReadFileBytes builds on OpenFileForReading,
 * ReplaceFileAtomically hands the whole write to AtomicFileWriter, and NameSamePlace resolves both
 * paths through std::filesystem with error codes instead of exceptions.
 */
#include "util/file_ops.h"

#include <algorithm>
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
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hatsol::util {

namespace {

#ifdef _WIN32

// The UTF-16 units are copied one to one into wchar_t, which holds 16 bits on Windows.
std::wstring WidePath(const std::string& path) {
    const std::u16string units = Utf8ToUtf16(path);
    return std::wstring(units.begin(), units.end());
}

#endif

// Only 'A' to 'Z' change, so bytes of multi-byte UTF-8 characters are left as they are and never
// match a different letter.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsInIgnoringAsciiCase(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    // Compares the last ending.size() bytes: "OLD.PAT" with ending ".pat" compares ".PAT" with
    // ".pat", equal once both are lowered.
    return std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

// A separator is added only when folder lacks one: "data" becomes "data\" (Windows) or "data/",
// while "data/" stays as it is.
std::string FolderWithSeparator(const std::string& folder) {
#ifdef _WIN32
    const bool ends = folder.ends_with('/') || folder.ends_with('\\');
    return ends ? folder : folder + '\\';
#else
    return folder.ends_with('/') ? folder : folder + '/';
#endif
}

// The names of the entries of folder that end in ending; nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> NamesEndingIn(const std::string& folder, std::string_view ending) {
#ifdef _WIN32
    // Every name is listed and matched here: a pattern such as "*.pat" would also match the short 8.3 name of
    // "x.pattern".
    WIN32_FIND_DATAW found{};
    // The pattern lists every entry of the folder; the matching is done below on the long names
    // only.
    const HANDLE search = FindFirstFileW(WidePath(FolderWithSeparator(folder) + '*').c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<std::string> names;
    do {
        const auto* wide = reinterpret_cast<const char16_t*>(found.cFileName);
        std::string name = Utf16ToUtf8(std::u16string_view(wide));
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && EndsInIgnoringAsciiCase(name, ending)) {
            names.push_back(std::move(name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
#else
    struct DirCloser {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    // closedir runs on every way out once opendir has succeeded; a null handle is never passed to
    // it.
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        // Entries of every type are kept here, "." and ".." included when they match;
        // FilesEndingIn then drops whatever FileExistsAt does not find to be a regular file.
        if (EndsInIgnoringAsciiCase(name, ending)) names.push_back(std::move(name));
    }
    return names;
#endif
}

}  // namespace

std::optional<std::vector<std::string>> FilesEndingIn(const std::string& folder, std::string_view ending) {
    // An empty folder answers nothing, instead of becoming a bare "*" or "/" below.
    if (folder.empty()) return std::nullopt;
    std::optional<std::vector<std::string>> names = NamesEndingIn(folder, ending);
    if (!names) return std::nullopt;
    // std::string orders its characters as unsigned bytes, which is the order of the code points in UTF-8.
    std::sort(names->begin(), names->end());
    std::vector<std::string> files;
    const std::string prefix = FolderWithSeparator(folder);
    for (const std::string& name : *names) {
        std::string path = prefix + name;
        if (FileExistsAt(path)) files.push_back(std::move(path));
    }
    return files;
}

FileHandle OpenFileForReading(const std::string& path) {
    if (path.empty()) return nullptr;
#ifdef _WIN32
    // "rb" hands the bytes over unchanged, with no CR LF translation on Windows.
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
    // The two 32-bit halves are joined: a high part of 1 and a low part of 5 give 2^32 + 5 bytes.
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
    // lstat does not follow links: a link to a folder is removed as a link, and only a real folder
    // is refused before unlink.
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
        // A short read means end of file or an error, which ferror below tells apart; a file whose
        // size is a multiple of 65536 takes one more read that returns 0.
        if (count < buffer.size()) break;
    }
    // A folder opens on some systems but fails on the first read.
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFileWriter writer;
    // Short-circuit order: Write runs only after Open succeeded, and Commit only after Write
    // succeeded.
    return writer.Open(path) && writer.Write(bytes) && writer.Commit();
}

bool NameSamePlace(const std::string& first, const std::string& second) {
    // Absolute first: weakly_canonical leaves a relative path relative when no part of it exists yet.
    const auto resolve = [](const std::string& path, std::error_code& error) {
        const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), error);
        // When absolute fails, the error stays set and weakly_canonical is skipped.
        return error ? absolute : std::filesystem::weakly_canonical(absolute, error);
    };
    std::error_code firstError;
    std::error_code secondError;
    const std::filesystem::path firstPlace = resolve(first, firstError);
    const std::filesystem::path secondPlace = resolve(second, secondError);
    // If either path fails to resolve, the texts are compared as written, so "./x" and "x" then
    // differ.
    if (firstError || secondError) return first == second;
    return firstPlace == secondPlace;
}

}  // namespace hatsol::util
