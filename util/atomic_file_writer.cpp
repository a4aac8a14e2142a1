#include "util/atomic_file_writer.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "util/file_ops.h"
#include "util/path_text.h"

#ifdef _WIN32
#include <windows.h>

#include "util/code_page.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace hatsol::util {

namespace {

namespace fs = std::filesystem;

// Names of one writer's temporary files tried before giving up; more than one only when another writer of the same
// target is open in this process.
constexpr int kTempAttempts = 100;
constexpr std::string_view kTempMarker = ".hatsol-";
constexpr std::string_view kTempSuffix = ".tmp";
#ifdef __linux__
// What the temporary file gathers before its writing to the disk is started ahead of the flush.
constexpr std::uint64_t kEarlyWritebackBytes = std::uint64_t{8} << 20;
#endif

std::string FileNameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

// The start of every temporary file name of target: ".JWC_TEMP.TXT.hatsol-".
std::string TempNamePrefix(const std::string& target) {
    std::string prefix(".");
    prefix.append(FileNameOf(target)).append(kTempMarker);
    return prefix;
}

// The temporary file name of the given prefix for a write of process pid: ".JWC_TEMP.TXT.hatsol-1234-0.tmp".
std::string TempName(std::string_view prefix, int64_t pid, int attempt) {
    std::string name(prefix);
    name.append(std::to_string(pid)).append("-").append(std::to_string(attempt)).append(kTempSuffix);
    return name;
}

// The process id in a temporary file name of the given prefix, or 0 when the name is not exactly one that TempName
// makes: a file merely named like one (another attempt count, a leading zero, more after the number) is not ours.
int64_t ProcessOfTempName(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return 0;
    const char* const end = name.data() + name.size();
    int64_t pid = 0;
    const auto [pidEnd, pidError] = std::from_chars(name.data() + prefix.size(), end, pid);
    if (pidError != std::errc() || pidEnd == end || *pidEnd != '-') return 0;
    int attempt = 0;
    if (std::from_chars(pidEnd + 1, end, attempt).ec != std::errc()) return 0;
    // Rebuilt and compared whole, which also holds the rest of the name to exactly ".tmp".
    if (pid <= 0 || attempt < 0 || attempt >= kTempAttempts || name != TempName(prefix, pid, attempt)) return 0;
    return pid;
}

#ifdef _WIN32

std::wstring WidePath(const std::string& path) {
    const std::u16string units = Utf8ToUtf16(path);
    return std::wstring(units.begin(), units.end());
}

int64_t OwnProcess() { return static_cast<int64_t>(GetCurrentProcessId()); }

// Whether another program holds the existing file open in a way that forbids replacing it: opening it for deletion,
// sharing everything, is refused exactly when some other handle does not share deletion. A file that cannot be
// opened for another reason is not called in use.
bool FileIsInUse(const std::string& path) {
    const HANDLE handle =
        CreateFileW(WidePath(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Why MoveFileEx could not put the finished file in the target's place, from its error code.
WriteError ErrorOfReplace(DWORD error, const std::string& target) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return WriteError::TargetInUse;
    // Some systems (Wine among them) answer a target held open with plain access denied; the file itself tells.
    if (error == ERROR_ACCESS_DENIED && FileIsInUse(target)) return WriteError::TargetInUse;
    return WriteError::RenameFailed;
}

// What a write of target finds at its place: the file behind its links, and why it must not be replaced (None when
// it may, also when nothing is there yet).
struct TargetFile {
    std::string path;
    WriteError refusal = WriteError::None;
};

// "C:\..." or "\\server\..." from the "\\?\" form that GetFinalPathNameByHandle gives, so that the folder
// part is an ordinary path.
std::wstring WithoutLongPathPrefix(const std::wstring& path) {
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
    if (path.starts_with(L"\\\\?\\")) return path.substr(4);
    return path;
}

TargetFile InspectTarget(const std::string& target) {
    const std::wstring wide = WidePath(target);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool isLink = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // Attributes only: such a handle conflicts with no other program's sharing. It follows links, and opens a device
    // (NUL, COM1, also as "C:\folder\NUL") or a pipe as well as a file.
    const HANDLE handle =
        CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const bool leadsNowhere =
            error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_CANT_RESOLVE_FILENAME;
        return {target, isLink && leadsNowhere ? WriteError::BrokenLink : WriteError::None};
    }
    TargetFile file{target, WriteError::None};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        file.refusal = WriteError::NotRegularFile;
    } else if (isLink) {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (length == 0) break;
            if (length < path.size()) {
                path.resize(length);
                const std::wstring plain = WithoutLongPathPrefix(path);
                file.path = Utf16ToUtf8(std::u16string(plain.begin(), plain.end()));
                break;
            }
            path.resize(length);
        }
    }
    CloseHandle(handle);
    return file;
}

// Every check a target must pass before the file behind its links is replaced: made when the write opens, and again
// just before the rename, since the target may change while the result is being written.
TargetFile CheckTarget(const std::string& target) {
    TargetFile file = InspectTarget(target);
    if (file.refusal != WriteError::None) return file;
    const std::string folder = FolderOf(file.path);
    if (!folder.empty()) {
        const DWORD folderAttributes = GetFileAttributesW(WidePath(folder).c_str());
        if (folderAttributes == INVALID_FILE_ATTRIBUTES || (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            file.refusal = WriteError::FolderMissing;
            return file;
        }
    }
    const DWORD attributes = GetFileAttributesW(WidePath(file.path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return file;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        file.refusal = WriteError::NotAFile;
    } else if (attributes & FILE_ATTRIBUTE_READONLY) {
        // MoveFileEx would replace a read-only file all the same.
        file.refusal = WriteError::TargetReadOnly;
    } else if (FileIsInUse(file.path)) {
        // Asked up front, so that no long run is made for a file that the rename would fail on.
        file.refusal = WriteError::TargetInUse;
    }
    return file;
}

bool ProcessIsAlive(int64_t pid) {
    if (pid <= 0 || pid > 0xFFFFFFFFll) return false;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    // Access denied means the process exists and belongs to someone else.
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

#else

int64_t OwnProcess() { return static_cast<int64_t>(::getpid()); }

bool ProcessIsAlive(int64_t pid) {
    if (pid <= 0 || pid > INT32_MAX) return false;
    // EPERM: the process exists but belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Marked read-only by its mode, or not writable by this process. The mode is checked on its own because the
// superuser may write any file; the mark is the user's wish and is kept all the same.
bool ModeIsReadOnly(const std::string& path, const struct stat& info) {
    return (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// More links in a row are taken for a loop; Linux gives up after the same number.
constexpr int kMaxLinksFollowed = 40;

// The text of the symbolic link at path, or nothing when it cannot be read.
std::optional<std::string> LinkText(const std::string& path) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// The file that writing target replaces: target with its symbolic links followed, a relative link resolved against
// the folder of the link itself. Target itself when it names nothing yet, or when asking fails for a reason that
// the folder checks tell better. Nothing when a link leads to no file: it dangles, or the links loop. A dangling link
// is refused rather than followed: the file would appear at a place the user never named, perhaps in another folder
// or on a drive that is gone.
std::optional<std::string> FileBehindLinks(const std::string& target) {
    std::string path = target;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (followed > 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
            return path;
        }
        if (!S_ISLNK(info.st_mode)) return path;
        const std::optional<std::string> link = LinkText(path);
        if (!link || link->empty()) return std::nullopt;
        path = link->front() == '/' ? *link : FolderOf(path) + *link;
    }
    return std::nullopt;
}

// What a write of target finds at its place: the file behind its links, the permissions of the file there (nothing
// when there is none yet), and why it must not be replaced (None when it may).
struct TargetFile {
    std::string path;
    std::optional<mode_t> mode;
    WriteError refusal = WriteError::None;
};

// Every check a target must pass before the file behind its links is replaced: made when the write opens, and again
// just before the rename, since the target may change while the result is being written.
TargetFile CheckTarget(const std::string& target) {
    TargetFile file;
    const std::optional<std::string> destination = FileBehindLinks(target);
    if (!destination) {
        file.refusal = WriteError::BrokenLink;
        return file;
    }
    file.path = *destination;
    const std::string folder = FolderOf(file.path).empty() ? std::string(".") : FolderOf(file.path);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
        file.refusal = WriteError::FolderMissing;
        return file;
    }
    struct stat existing {};
    const bool exists = ::lstat(file.path.c_str(), &existing) == 0;
    if (exists) file.mode = existing.st_mode & 07777;
    if (exists && S_ISDIR(existing.st_mode)) {
        file.refusal = WriteError::NotAFile;
    } else if (exists && !S_ISREG(existing.st_mode)) {
        // rename() would put a regular file in the place of a device, a pipe or a socket (as root even /dev/null).
        file.refusal = WriteError::NotRegularFile;
    } else if (ModeIsReadOnly(folder, folderInfo)) {
        file.refusal = WriteError::FolderReadOnly;
    } else if (exists && ModeIsReadOnly(file.path, existing)) {
        // rename() asks only the folder, so a read-only file would be replaced all the same.
        file.refusal = WriteError::TargetReadOnly;
    }
    return file;
}

WriteError ErrorOfCreate(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return WriteError::FolderReadOnly;
        case ENOENT:
        case ENOTDIR:
            return WriteError::FolderMissing;
        default:
            return WriteError::CannotCreate;
    }
}

#endif

// Removes the temporary files of file (a target with its links followed) left by processes that no longer run: a
// run killed while writing leaves its file behind, and nothing else would ever remove it. A file of a live process
// is another run's write in progress and stays; this process's own names are left to the exclusive create. Only
// regular files are taken: this writer never makes anything else under such a name.
void RemoveStaleTempFilesBeside(const std::string& file) {
    const std::string prefix = TempNamePrefix(file);
    const std::string folder = FolderOf(file);
    std::error_code ec;
    fs::directory_iterator it(PathFromUtf8(folder.empty() ? std::string(".") : folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = Utf8FromPath(it->path().filename());
        const int64_t pid = ProcessOfTempName(name, prefix);
        if (pid <= 0 || pid == OwnProcess() || ProcessIsAlive(pid)) continue;
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == fs::file_type::regular) DeleteFileAt(folder + name);
    }
}

std::string TempPathOf(const std::string& target, int attempt) {
    return FolderOf(target) + TempName(TempNamePrefix(target), OwnProcess(), attempt);
}

}  // namespace

std::string_view WriteErrorText(WriteError error) {
    switch (error) {
        case WriteError::None:
            return "no error";
        case WriteError::NoPath:
            return "no file name was given";
        case WriteError::NotAFile:
            return "a folder has that name";
        case WriteError::NotRegularFile:
            return "it is a device, a pipe or a socket, not a regular file";
        case WriteError::BrokenLink:
            return "it is a symbolic link that leads to no file";
        case WriteError::TargetReadOnly:
            return "the file is read-only";
        case WriteError::TargetInUse:
            return "the file is in use by another program";
        case WriteError::FolderMissing:
            return "its folder does not exist";
        case WriteError::FolderReadOnly:
            return "its folder is read-only";
        case WriteError::CannotCreate:
            return "no file can be created in its folder";
        case WriteError::WriteFailed:
            return "writing failed (is the disk full?)";
        case WriteError::TargetChanged:
            return "it became a link, or its link was changed, while the result was being written";
        case WriteError::RenameFailed:
            return "the file cannot be replaced";
    }
    return "unknown error";
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Fail(WriteError error) {
    Abandon();
    error_ = error;
    return false;
}

void AtomicFileWriter::Abandon() {
    if (!IsOpen()) return;
    CloseFile();
    DeleteFileAt(tempPath_);
    tempPath_.clear();
}

WriteError AtomicFileWriter::RecheckTarget() const {
    const TargetFile file = CheckTarget(target_);
    if (file.refusal != WriteError::None) return file.refusal;
    // A link made or changed meanwhile would have the rename replace the link itself, or a file it no longer leads
    // to; following the new link instead would write where someone else chose.
    return file.path == destination_ ? WriteError::None : WriteError::TargetChanged;
}

void RemoveStaleTempFiles(const std::string& target) {
    if (target.empty()) return;
#ifdef _WIN32
    const TargetFile file = InspectTarget(target);
    if (file.refusal == WriteError::BrokenLink) return;
    RemoveStaleTempFilesBeside(file.path);
#else
    if (const std::optional<std::string> file = FileBehindLinks(target)) RemoveStaleTempFilesBeside(*file);
#endif
}

#ifdef _WIN32

void AtomicFileWriter::CloseFile() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
}

bool AtomicFileWriter::Open(const std::string& target) {
    Abandon();
    target_ = target;
    destination_.clear();
    error_ = WriteError::None;
    if (target.empty()) return Fail(WriteError::NoPath);
    const TargetFile file = CheckTarget(target);
    if (file.refusal != WriteError::None) return Fail(file.refusal);
    destination_ = file.path;
    RemoveStaleTempFilesBeside(destination_);
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const std::string tempPath = TempPathOf(destination_, attempt);
        HANDLE handle = CreateFileW(WidePath(tempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) return Fail(WriteError::FolderReadOnly);
            if (error == ERROR_PATH_NOT_FOUND) return Fail(WriteError::FolderMissing);
            return Fail(WriteError::CannotCreate);
        }
        handle_ = handle;
        tempPath_ = tempPath;
        return true;
    }
    return Fail(WriteError::CannotCreate);
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    if (!IsOpen()) return false;
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return Fail(WriteError::WriteFailed);
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (!IsOpen()) return false;
    if (!FlushFileBuffers(handle_)) return Fail(WriteError::WriteFailed);
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = nullptr;
    if (!closed) return Fail(WriteError::WriteFailed);
    if (const WriteError refusal = RecheckTarget(); refusal != WriteError::None) return Fail(refusal);
    if (!MoveFileExW(WidePath(tempPath_).c_str(), WidePath(destination_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Asked before Fail removes the temporary file, which may change the last error.
        return Fail(ErrorOfReplace(GetLastError(), destination_));
    }
    tempPath_.clear();
    return true;
}

#else

void AtomicFileWriter::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool AtomicFileWriter::Open(const std::string& target) {
    Abandon();
    target_ = target;
    destination_.clear();
    error_ = WriteError::None;
    if (target.empty()) return Fail(WriteError::NoPath);
    const TargetFile file = CheckTarget(target);
    if (file.refusal != WriteError::None) return Fail(file.refusal);
    destination_ = file.path;
    RemoveStaleTempFilesBeside(destination_);
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const std::string tempPath = TempPathOf(destination_, attempt);
        // 0666 under the umask: the same permissions a newly created file would get.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Fail(ErrorOfCreate(errno));
        }
        fd_ = fd;
        tempPath_ = tempPath;
        written_ = 0;
        handedToDisk_ = 0;
        // A replaced file keeps its permissions.
        if (file.mode) ::fchmod(fd_, *file.mode);
        return true;
    }
    return Fail(WriteError::CannotCreate);
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    if (!IsOpen()) return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return Fail(WriteError::WriteFailed);
        bytes.remove_prefix(static_cast<std::size_t>(written));
        written_ += static_cast<std::uint64_t>(written);
    }
#ifdef __linux__
    // Commit waits until the whole file is on the disk. Started now, the writing of what is already here runs while the
    // rest is being made, and Commit waits only for the last share: tens of milliseconds less on a result of 40 MB.
    // Only a start: the flush in Commit still makes the file durable and reports any failure.
    if (written_ - handedToDisk_ >= kEarlyWritebackBytes) {
        ::sync_file_range(fd_, static_cast<off_t>(handedToDisk_), static_cast<off_t>(written_ - handedToDisk_),
                          SYNC_FILE_RANGE_WRITE);
        handedToDisk_ = written_;
    }
#endif
    return true;
}

bool AtomicFileWriter::Commit() {
    if (!IsOpen()) return false;
    if (::fsync(fd_) != 0) return Fail(WriteError::WriteFailed);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) return Fail(WriteError::WriteFailed);
    if (const WriteError refusal = RecheckTarget(); refusal != WriteError::None) return Fail(refusal);
    if (::rename(tempPath_.c_str(), destination_.c_str()) != 0) {
        return Fail(errno == EISDIR ? WriteError::NotAFile : WriteError::RenameFailed);
    }
    tempPath_.clear();
    // Make the rename itself durable; the new content is already in place, so a failure here changes nothing.
    const std::string folder = FolderOf(destination_).empty() ? std::string(".") : FolderOf(destination_);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

#endif

}  // namespace hatsol::util
