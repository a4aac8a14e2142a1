// file_lock.exe: plays another program that holds a file open without sharing it, for the Wine tests of a locked
// JWC_TEMP.TXT.
//
//   file_lock <file> <seconds>
//       opens the existing file with share mode 0, prints "locked" on its own line as soon as it holds it, and keeps
//       it for the given seconds or until it is killed. Nothing else can open, replace or delete the file meanwhile.
//
// Exit codes: 0 held for the whole time, 2 wrong usage or the file could not be opened.

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: file_lock <file> <seconds>\n");
        return 2;
    }
    const long seconds = std::wcstol(argv[2], nullptr, 10);
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: file_lock <file> <seconds>\n");
        return 2;
    }
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open the file (error %lu)\n", GetLastError());
        return 2;
    }
    // The test waits for this line before it goes on, so it must leave at once.
    std::printf("locked\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    CloseHandle(file);
    return 0;
}
