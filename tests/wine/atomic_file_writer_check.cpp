// Checks the Windows side of the atomic writer where only Windows can fail it: a target that another handle holds
// open without sharing, taken before the write starts and while it runs, a target marked read-only, and a device
// name. Each failure must name its reason, keep the target byte for byte and leave no temporary file. Prints one line
// per case and "N passed, M failed"; exits non-zero on any failure.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "check_tally.h"
#include "util/atomic_file_writer.h"

namespace {

using hatsol::util::AtomicFileWriter;
using hatsol::util::WriteError;
using hatsol::util::WriteErrorText;
using hatsol::wine_checks::CheckTally;

constexpr char kOldBytes[] = "hd\r\nwhat Jw_cad wrote\r\n";
constexpr char kNewBytes[] = "hd\r\nthe result\r\n";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files in the folder other than the target.
int OtherFiles(const std::string& folder) {
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return -1;
    int others = 0;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != ".." && name != "JWC_TEMP.TXT") ++others;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return others;
}

// The other program: a handle on the target that shares nothing.
HANDLE Lock(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs one case in a fresh folder whose target holds kOldBytes: write is given the target and answers the error the
// writer gave; the case passes when that is the expected one and the folder holds the expected content.
void Check(CheckTally& tally, const char* name, WriteError expected,
           const std::function<WriteError(const std::string&)>& write) {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    const std::string folder = std::string(base) + "hatsol-writer-check-" + std::to_string(GetCurrentProcessId()) +
                               "-" + std::to_string(tally.Count());
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string target = folder + "\\JWC_TEMP.TXT";
    std::ofstream(target, std::ios::binary) << kOldBytes;

    const WriteError got = write(target);
    const std::string bytes = ReadAll(target);
    const int others = OtherFiles(folder);
    const std::string expectedBytes = expected == WriteError::None ? kNewBytes : kOldBytes;

    std::string problem;
    if (got != expected) {
        problem = std::string("error \"") + std::string(WriteErrorText(got)) + "\" instead of \"" +
                  std::string(WriteErrorText(expected)) + "\"";
    } else if (bytes != expectedBytes) {
        problem = "the target holds \"" + bytes + "\"";
    } else if (others != 0) {
        problem = std::to_string(others) + " other files left in the folder";
    }
    tally.Report(name, problem);
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(target.c_str());
    RemoveDirectoryA(folder.c_str());
}

// A whole write of kNewBytes; answers the first error.
WriteError WriteWhole(AtomicFileWriter& writer, const std::string& target) {
    if (!writer.Open(target) || !writer.Write(kNewBytes) || !writer.Commit()) return writer.Error();
    return WriteError::None;
}

}  // namespace

int main() {
    CheckTally tally;
    Check(tally, "unlocked target is replaced", WriteError::None, [](const std::string& target) {
        AtomicFileWriter writer;
        return WriteWhole(writer, target);
    });
    Check(tally, "target locked before the write is refused at once", WriteError::TargetInUse,
          [](const std::string& target) {
              const HANDLE lock = Lock(target);
              AtomicFileWriter writer;
              const bool opened = writer.Open(target);
              const WriteError error = opened ? WriteError::None : writer.Error();
              CloseHandle(lock);
              return error;
          });
    Check(tally, "target locked while the result is written is kept", WriteError::TargetInUse,
          [](const std::string& target) {
              AtomicFileWriter writer;
              if (!writer.Open(target) || !writer.Write(kNewBytes)) return writer.Error();
              const HANDLE lock = Lock(target);
              const WriteError error = writer.Commit() ? WriteError::None : writer.Error();
              CloseHandle(lock);
              return error;
          });
    Check(tally, "target marked read-only is refused", WriteError::TargetReadOnly, [](const std::string& target) {
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
        AtomicFileWriter writer;
        return WriteWhole(writer, target);
    });
    // A DOS device name means the device in every folder; no file may be made in its place.
    Check(tally, "NUL device is refused", WriteError::NotRegularFile, [](const std::string& target) {
        AtomicFileWriter writer;
        return WriteWhole(writer, target.substr(0, target.rfind('\\') + 1) + "NUL");
    });
    return tally.Finish();
}
