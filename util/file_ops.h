// File helpers. Paths are UTF-8; on Windows they are converted to UTF-16 and passed to the wide APIs, so
// Japanese folder names work whatever the ANSI code page is. None of them throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hatsol::util {

// True when path is not empty and names an existing regular file (a folder answers false).
bool FileExistsAt(const std::string& path);

// Deletes the file and answers true; answers false when path is empty, names a folder, or the deletion fails
// (file missing, locked, access denied).
bool DeleteFileAt(const std::string& path);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The file opened for reading its bytes; null when it cannot be opened.
FileHandle OpenFileForReading(const std::string& path);

// The size in bytes of the regular file at path; nothing when there is none.
std::optional<std::uint64_t> FileSizeAt(const std::string& path);

// The whole content of the file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path);

// The regular files directly in folder (symbolic links followed) whose names end in ending, ASCII letters compared
// without regard to case (so "*.pat" also finds "OLD.PAT"), as folder + separator + name, in the byte order of the
// names in UTF-8. Nothing when the folder cannot be read; an empty list when it holds no such file.
std::optional<std::vector<std::string>> FilesEndingIn(const std::string& folder, std::string_view ending);

// Writes bytes through an AtomicFileWriter: readers see either the old file or the complete new one, never a partial
// write. Answers whether path now holds bytes. On any failure (a read-only file or folder included) no temporary
// file is left and path is left exactly as it was. A symbolic link at path is followed and the file it leads to is
// replaced; a device, a pipe or a socket is refused. A replaced file keeps its permissions (POSIX).
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Whether two paths name the same place once each is made absolute and its existing part resolved (symbolic links
// followed, "." and ".." taken out): "./x" and "x" do, and so do a link and the file it leads to. Paths that cannot be
// resolved are compared as they are written.
bool NameSamePlace(const std::string& first, const std::string& second);

}  // namespace hatsol::util
