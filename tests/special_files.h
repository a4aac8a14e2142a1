// File-system nodes that are not regular files, made in a test's own folder: a program that writes a file must never
// put one in their place. The devices are private copies of /dev/null and /dev/full, so no test touches the real ones.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>

namespace hatsol::testing {

enum class SpecialFile { Fifo, NullDevice, FullDevice, Socket };

// The kind's name, for test names and messages.
inline const char* NameOf(SpecialFile kind) {
    constexpr const char* kNames[] = {"Fifo", "NullDevice", "FullDevice", "Socket"};
    return kNames[static_cast<int>(kind)];
}

inline std::ostream& operator<<(std::ostream& out, SpecialFile kind) { return out << NameOf(kind); }

// The device number of a device kind (Linux's numbers for null and full), 0 for the others.
inline dev_t DeviceOf(SpecialFile kind) {
    if (kind == SpecialFile::NullDevice) return makedev(1, 3);
    if (kind == SpecialFile::FullDevice) return makedev(1, 7);
    return 0;
}

// Makes a node of that kind at path. Answers false, with errno set, when the system does not allow it: a device
// needs the privilege to make device nodes.
inline bool MakeSpecialFile(SpecialFile kind, const std::string& path) {
    switch (kind) {
        case SpecialFile::Fifo:
            return ::mkfifo(path.c_str(), 0666) == 0;
        case SpecialFile::NullDevice:
        case SpecialFile::FullDevice:
            return ::mknod(path.c_str(), S_IFCHR | 0666, DeviceOf(kind)) == 0;
        case SpecialFile::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (path.size() >= sizeof(address.sun_path)) {
                errno = ENAMETOOLONG;
                return false;
            }
            std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0) return false;
            // The bound name stays in the folder after the socket is closed.
            const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
            ::close(fd);
            return bound;
        }
    }
    return false;
}

// Whether path still holds a node of that kind, itself and not a link to one.
inline bool IsSpecialFile(SpecialFile kind, const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    switch (kind) {
        case SpecialFile::Fifo:
            return S_ISFIFO(info.st_mode);
        case SpecialFile::NullDevice:
        case SpecialFile::FullDevice:
            return S_ISCHR(info.st_mode) && info.st_rdev == DeviceOf(kind);
        case SpecialFile::Socket:
            return S_ISSOCK(info.st_mode);
    }
    return false;
}

}  // namespace hatsol::testing
