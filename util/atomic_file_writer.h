// A file written piece by piece into a temporary file beside its target and renamed over the target only once it is
// complete, so the target holds either its old bytes or all of the new ones: also when the disk fills up part-way or
// the process is killed. A symbolic link at the target is followed: the file it leads to is replaced in its own
// folder and the link stays. Only a regular file is ever replaced: the target is checked when the write opens and
// again just before the rename. Paths are UTF-8. Nothing here throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hatsol::util {

// Why a write left its target as it was.
enum class WriteError {
    None,
    NoPath,          // the path is empty
    NotAFile,        // a folder has the target's name
    NotRegularFile,  // the target is a device, a pipe or a socket, which a file must not take the place of
    BrokenLink,      // the target is a symbolic link that leads to no file (it dangles, or the links loop)
    TargetReadOnly,  // the target is marked read-only
    TargetInUse,     // another program holds the target open without sharing it (Windows)
    FolderMissing,   // the target's folder does not exist
    FolderReadOnly,  // the folder is marked read-only or does not let this process create a file
    CannotCreate,    // the temporary file could not be created for another reason
    WriteFailed,     // writing or flushing failed part-way (a full disk, a file size limit)
    TargetChanged,   // while the result was written, the target became a link or a link on its way changed
    RenameFailed,    // the complete temporary file could not take the target's place
};

// A short reason for a message, such as "the file is read-only".
std::string_view WriteErrorText(WriteError error);

// One write of one target. The temporary file is named ".<target name>.hatsol-<process id>-<n>.tmp" (n from 0 to 99)
// so that a later run can recognise one that a killed process left and remove it.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    // Abandons a write that was not committed.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Follows the target's symbolic links to the file they lead to, removes the temporary files of that file whose
    // process has ended, then creates this write's own beside it. Refuses a target that is not a regular file, a
    // broken link, and a read-only file or folder before anything is created. A write already open is abandoned
    // first.
    bool Open(const std::string& target);
    // Appends bytes to the temporary file. A failure removes the temporary file; every later call then fails too.
    bool Write(std::string_view bytes);
    // Flushes the temporary file to disk, checks the target again as Open did (it may have become a pipe, a link or
    // read-only meanwhile) and that its links still lead to the same file, and renames the temporary file over that
    // file. A replaced file keeps its permissions (POSIX). On failure the temporary file is removed and the target
    // is left as it was. A target changed between that last check and the rename is replaced all the same: the
    // rename cannot itself check what it replaces.
    bool Commit();
    // Removes the temporary file; the target is left as it was. Does nothing when no write is open.
    void Abandon();

    bool IsOpen() const { return !tempPath_.empty(); }
    // Why the last Open, Write or Commit failed; None after a success.
    WriteError Error() const { return error_; }
    const std::string& Target() const { return target_; }
    // The temporary file while a write is open, else empty.
    const std::string& TempPath() const { return tempPath_; }

private:
    bool Fail(WriteError error);
    // Open's checks of the target made again, and that its links still lead to the file Open found; None when the
    // rename may go ahead.
    WriteError RecheckTarget() const;
    void CloseFile();

    std::string target_;
    std::string destination_;  // the file that is replaced: the target with its symbolic links followed
    std::string tempPath_;
    WriteError error_ = WriteError::None;
#ifdef _WIN32
    void* handle_ = nullptr;  // HANDLE of the temporary file, null when closed
#else
    int fd_ = -1;
    // Bytes written to the temporary file, and how many of them have been handed to the disk ahead of the flush.
    std::uint64_t written_ = 0;
    std::uint64_t handedToDisk_ = 0;
#endif
};

// Removes the temporary files that writes of target left behind when their process was killed, as Open does, for a
// run that ends before it opens its write. target's links are followed as Open follows them (nothing is removed when
// they lead to no file). Only regular files named exactly as a temporary file of that file, of a process that no
// longer runs, are removed; a write in progress keeps its file, and so does every other file.
void RemoveStaleTempFiles(const std::string& target);

}  // namespace hatsol::util
