#include "util/file_ops.h"

#include <array>
#include <cstdio>
#include <memory>

#include "util/code_page.h"
#include "util/path_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace hatsol::util {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::string FileNameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

#ifdef _WIN32

std::wstring WidePath(const std::string& path) {
    const std::u16string units = Utf8ToUtf16(path);
    return std::wstring(units.begin(), units.end());
}

FileHandle OpenForReading(const std::string& path) { return FileHandle(_wfopen(WidePath(path).c_str(), L"rb")); }

struct HandleCloser {
    void operator()(void* handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// Removes the temporary file when it goes out of scope unless the rename took it over.
class TempFile {
public:
    explicit TempFile(std::wstring path) : path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (!committed_) DeleteFileW(path_.c_str());
    }
    const std::wstring& Path() const { return path_; }
    void Commit() { committed_ = true; }

private:
    std::wstring path_;
    bool committed_ = false;
};

bool WriteAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool ReplaceFileAtomicallyImpl(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    const std::wstring base = WidePath(FolderOf(path) + "." + FileNameOf(path) + ".");
    const DWORD pid = GetCurrentProcessId();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring tempPath = base + std::to_wstring(pid) + L"-" + std::to_wstring(attempt) + L".tmp";
        HANDLE raw =
            CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (raw == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
            return false;
        }
        TempFile temp(tempPath);
        {
            OwnedHandle handle(raw);
            if (!WriteAll(raw, bytes) || !FlushFileBuffers(raw)) return false;
            if (!CloseHandle(handle.release())) return false;
        }
        if (!MoveFileExW(temp.Path().c_str(), WidePath(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return false;
        }
        temp.Commit();
        return true;
    }
    return false;
}

#else

FileHandle OpenForReading(const std::string& path) { return FileHandle(std::fopen(path.c_str(), "rb")); }

// Removes the temporary file when it goes out of scope unless the rename took it over.
class TempFile {
public:
    explicit TempFile(std::string path) : path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (!committed_) ::unlink(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    void Commit() { committed_ = true; }

private:
    std::string path_;
    bool committed_ = false;
};

// Closes a descriptor on scope exit unless Release took it back to close it with a checked result.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ReplaceFileAtomicallyImpl(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    const std::string base = FolderOf(path) + "." + FileNameOf(path) + ".";
    const std::string pid = std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tempPath = base + pid + "-" + std::to_string(attempt) + ".tmp";
        // 0666 under the umask: the same permissions a newly created file would get.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        TempFile temp(tempPath);
        Descriptor descriptor(fd);
        // A replaced file keeps its permissions.
        struct stat existing {};
        if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
            ::fchmod(fd, existing.st_mode & 07777);
        }
        if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) return false;
        if (::close(descriptor.Release()) != 0) return false;
        if (::rename(temp.Path().c_str(), path.c_str()) != 0) return false;
        temp.Commit();
        // Make the rename itself durable; the new content is already in place, so a failure here changes nothing.
        const std::string folder = FolderOf(path).empty() ? std::string(".") : FolderOf(path);
        const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        return true;
    }
    return false;
}

#endif

}  // namespace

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
    if (path.empty()) return std::nullopt;
    const FileHandle file = OpenForReading(path);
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
    return ReplaceFileAtomicallyImpl(path, bytes);
}

}  // namespace hatsol::util
