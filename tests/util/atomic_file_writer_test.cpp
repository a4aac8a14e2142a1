#include "util/atomic_file_writer.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/special_files.h"
#include "tests/temp_folder.h"
#include "util/file_ops.h"
#include "util/path_text.h"

namespace hatsol::util {
namespace {

namespace fs = std::filesystem;

constexpr char kOriginal[] = "hq\r\nhk 0\r\n";

class AtomicWriter : public ::testing::Test {
protected:
    void SetUp() override {
        target_ = (folder_ / "JWC_TEMP.TXT").string();
        std::ofstream(target_, std::ios::binary) << kOriginal;
    }
    // A test may have made the folder read-only; the folder is removed after this.
    void TearDown() override { ::chmod(folder_.c_str(), 0700); }

    std::string Target() const { return ReadFileBytes(target_).value_or("<missing>"); }

    std::vector<std::string> Names() const { return temp_.Names(); }

    void Touch(const std::string& name) const { std::ofstream((folder_ / name).string()) << "partial"; }

    hatsol::testing::TempFolder temp_;
    const fs::path& folder_ = temp_.Path();
    std::string target_;
};

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(AtomicWriter, TargetChangesOnlyAtCommit) {
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(target_));
    const std::string temp = fs::path(writer.TempPath()).filename().string();
    EXPECT_EQ(temp, ".JWC_TEMP.TXT.hatsol-" + std::to_string(::getpid()) + "-0.tmp");
    ASSERT_TRUE(writer.Write("hd\r\n"));
    ASSERT_TRUE(writer.Write(std::string("0 0 1 1\r\n\0\xFF", 11)));
    EXPECT_EQ(Target(), kOriginal);
    EXPECT_EQ(Names(), (std::vector<std::string>{temp, "JWC_TEMP.TXT"}));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(writer.Error(), WriteError::None);
    EXPECT_EQ(Target(), std::string("hd\r\n0 0 1 1\r\n\0\xFF", 15));
    EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
    EXPECT_FALSE(writer.IsOpen());
}

// A result of many megabytes goes to the disk in shares while it is written; the shares must not disturb its bytes,
// nor those of the next write with the same writer.
TEST_F(AtomicWriter, LargeResultKeepsEveryByte) {
    AtomicFileWriter writer;
    for (const std::size_t pieces : {std::size_t{40}, std::size_t{3}}) {
        std::string expected;
        ASSERT_TRUE(writer.Open(target_));
        for (std::size_t i = 0; i < pieces; ++i) {
            // Pieces of uneven size, so that the shares start inside them.
            const std::string piece(std::size_t{700'001} + i * 13, static_cast<char>('a' + i % 26));
            expected += piece;
            ASSERT_TRUE(writer.Write(piece));
        }
        ASSERT_TRUE(writer.Commit());
        EXPECT_TRUE(Target() == expected) << "a write of " << pieces << " pieces";
    }
}

TEST_F(AtomicWriter, AbandonAndDestructionRemoveTheTemporaryFile) {
    {
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(target_));
        ASSERT_TRUE(writer.Write("hd\r\n"));
        writer.Abandon();
        EXPECT_FALSE(writer.Commit());
        ASSERT_TRUE(writer.Open(target_));
        ASSERT_TRUE(writer.Write("hd\r\n"));
    }
    EXPECT_EQ(Target(), kOriginal);
    EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// A write that fails part-way (the file size limit, as a full disk would) removes the temporary file at once and
// fails every later step, so a caller that writes on regardless cannot commit half a result.
TEST_F(AtomicWriter, WriteFailingPartWayLeavesTargetAndNoTemporaryFile) {
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(target_));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool first = writer.Write(std::string(3000, 'x'));
    const bool second = writer.Write(std::string(3000, 'x'));
    const bool third = writer.Write("x");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(third);
    EXPECT_EQ(writer.Error(), WriteError::WriteFailed);
    EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.Error(), WriteError::WriteFailed);
    EXPECT_EQ(Target(), kOriginal);
}

// rename() asks only the folder, so the file's own mark has to be checked; it is kept even for the superuser.
TEST_F(AtomicWriter, ReadOnlyTargetIsRefused) {
    ASSERT_EQ(::chmod(target_.c_str(), 0444), 0);
    AtomicFileWriter writer;
    EXPECT_FALSE(writer.Open(target_));
    EXPECT_EQ(writer.Error(), WriteError::TargetReadOnly);
    EXPECT_FALSE(writer.Write("hd\r\n"));
    EXPECT_FALSE(ReplaceFileAtomically(target_, "hd\r\n"));
    EXPECT_EQ(Target(), kOriginal);
    EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(AtomicWriter, TargetMarkedReadOnlyDuringTheWriteIsKept) {
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(target_));
    ASSERT_TRUE(writer.Write("hd\r\n"));
    ASSERT_EQ(::chmod(target_.c_str(), 0444), 0);
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.Error(), WriteError::TargetReadOnly);
    EXPECT_EQ(Target(), kOriginal);
    EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(AtomicWriter, ReadOnlyFolderIsRefused) {
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    AtomicFileWriter writer;
    EXPECT_FALSE(writer.Open(target_));
    EXPECT_EQ(writer.Error(), WriteError::FolderReadOnly);
    ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
    EXPECT_EQ(Target(), kOriginal);
    EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(AtomicWriter, OpenTellsMissingFolderAndFolderTarget) {
    AtomicFileWriter writer;
    EXPECT_FALSE(writer.Open((folder_ / "missing" / "JWC_TEMP.TXT").string()));
    EXPECT_EQ(writer.Error(), WriteError::FolderMissing);
    fs::create_directory(folder_ / "sub");
    EXPECT_FALSE(writer.Open((folder_ / "sub").string()));
    EXPECT_EQ(writer.Error(), WriteError::NotAFile);
    EXPECT_FALSE(writer.Open(""));
    EXPECT_EQ(writer.Error(), WriteError::NoPath);
    EXPECT_EQ(Names(), (std::vector<std::string>{"JWC_TEMP.TXT", "sub"}));
}

// A run killed while writing leaves its temporary file; the next write of the same target removes it, and so does
// RemoveStaleTempFiles for a run that writes nothing. Only a regular file named exactly as the writer names its own
// goes: files of a running process (pid 1 always runs), of another target, of names that merely look alike, and a
// folder or a link under such a name all stay.
TEST_F(AtomicWriter, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
    const std::string ended = std::to_string(EndedProcess());
    const std::string own = ".JWC_TEMP.TXT.hatsol-" + ended + "-";
    const std::vector<std::string> stale = {own + "0.tmp", own + "3.tmp", own + "99.tmp"};
    const std::vector<std::string> alike = {".JWC_TEMP.TXT.hatsol-1-0.tmp",
                                            ".JWC_TEMP.TXT.hatsol-x-0.tmp",
                                            ".OTHER.TXT.hatsol-" + ended + "-0.tmp",
                                            ".JWC_TEMP.TXT.hatsol-0" + ended + "-0.tmp",
                                            ".JWC_TEMP.TXT.hatsol--" + ended + "-0.tmp",
                                            own + "00.tmp",
                                            own + "100.tmp",
                                            own + "x.tmp",
                                            own + "0.tmp.bak",
                                            own + "0-1.tmp",
                                            own + ".tmp"};
    const std::string folderNamedAlike = own + "1.tmp";
    const std::string linkNamedAlike = own + "2.tmp";
    for (const bool write : {true, false}) {
        SCOPED_TRACE(write ? "the next write" : "RemoveStaleTempFiles");
        for (const std::string& name : stale) Touch(name);
        for (const std::string& name : alike) Touch(name);
        fs::create_directory(folder_ / folderNamedAlike);
        fs::create_symlink("JWC_TEMP.TXT", folder_ / linkNamedAlike);
        std::vector<std::string> kept = alike;
        kept.insert(kept.end(), {folderNamedAlike, linkNamedAlike, "JWC_TEMP.TXT"});
        std::sort(kept.begin(), kept.end());
        if (write) {
            ASSERT_TRUE(ReplaceFileAtomically(target_, "hd\r\n"));
            EXPECT_EQ(Target(), "hd\r\n");
        } else {
            RemoveStaleTempFiles(target_);
            EXPECT_EQ(Target(), kOriginal);
        }
        EXPECT_EQ(Names(), kept);
        EXPECT_TRUE(fs::is_symlink(folder_ / linkNamedAlike));
        for (const std::string& name : Names()) {
            if (name != "JWC_TEMP.TXT") fs::remove(folder_ / name);
        }
        std::ofstream(target_, std::ios::binary | std::ios::trunc) << kOriginal;
    }
}

// What a folder holds, a node by its kind, without opening any: a link by its text, a regular file by its bytes.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> listing;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string line = entry.path().filename().string();
        const fs::file_type type = entry.symlink_status().type();
        if (type == fs::file_type::symlink) {
            line += " -> " + fs::read_symlink(entry.path()).string();
        } else if (type == fs::file_type::regular) {
            line += ": " + ReadFileBytes(entry.path().string()).value_or("<unreadable>");
        } else {
            line += type == fs::file_type::fifo ? " (fifo)" : " (neither a file nor a link)";
        }
        listing.push_back(line);
    }
    std::sort(listing.begin(), listing.end());
    return listing;
}

// The target checked when the write opens may change while the result is written. Just before the rename the
// checks are made again: a pipe or a link in its place (or a link that now leads elsewhere, or nowhere) is refused
// and left exactly as it is, with no temporary file; a regular file in its place is replaced as at the start.
TEST_F(AtomicWriter, TargetChangedDuringTheWriteIsCheckedAgainBeforeTheRename) {
    struct Case {
        const char* name;
        const char* written;  // the path the write opens, in the folder
        void (*change)(const fs::path& folder);
        WriteError error;  // None: committed
    };
    const Case kCases[] = {
        {"replaced by a fifo", "JWC_TEMP.TXT",
         [](const fs::path& f) {
             fs::remove(f / "JWC_TEMP.TXT");
             ASSERT_TRUE(
                 hatsol::testing::MakeSpecialFile(hatsol::testing::SpecialFile::Fifo, (f / "JWC_TEMP.TXT").string()));
         },
         WriteError::NotRegularFile},
        {"replaced by a link to a file", "JWC_TEMP.TXT",
         [](const fs::path& f) {
             fs::remove(f / "JWC_TEMP.TXT");
             fs::create_symlink("other.txt", f / "JWC_TEMP.TXT");
         },
         WriteError::TargetChanged},
        {"replaced by a link to a fifo", "JWC_TEMP.TXT",
         [](const fs::path& f) {
             ASSERT_TRUE(hatsol::testing::MakeSpecialFile(hatsol::testing::SpecialFile::Fifo, (f / "pipe").string()));
             fs::remove(f / "JWC_TEMP.TXT");
             fs::create_symlink("pipe", f / "JWC_TEMP.TXT");
         },
         WriteError::NotRegularFile},
        {"replaced by a dangling link", "JWC_TEMP.TXT",
         [](const fs::path& f) {
             fs::remove(f / "JWC_TEMP.TXT");
             fs::create_symlink("missing.txt", f / "JWC_TEMP.TXT");
         },
         WriteError::BrokenLink},
        {"its link changed", "link",
         [](const fs::path& f) {
             fs::remove(f / "link");
             fs::create_symlink("other.txt", f / "link");
         },
         WriteError::TargetChanged},
        {"its link replaced by a file", "link",
         [](const fs::path& f) {
             fs::remove(f / "link");
             std::ofstream(f / "link") << "a file now";
         },
         WriteError::TargetChanged},
        {"replaced by another file", "JWC_TEMP.TXT",
         [](const fs::path& f) {
             fs::remove(f / "JWC_TEMP.TXT");
             std::ofstream(f / "JWC_TEMP.TXT") << "another file";
         },
         WriteError::None},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : Names()) fs::remove(folder_ / name);
        std::ofstream(target_, std::ios::binary) << kOriginal;
        std::ofstream(folder_ / "other.txt") << "other";
        fs::create_symlink("JWC_TEMP.TXT", folder_ / "link");
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open((folder_ / c.written).string()));
        ASSERT_TRUE(writer.Write("hd\r\n"));
        c.change(folder_);
        std::vector<std::string> expected = Listing(folder_);
        std::erase(expected, fs::path(writer.TempPath()).filename().string() + ": hd\r\n");
        EXPECT_EQ(writer.Commit(), c.error == WriteError::None);
        EXPECT_EQ(WriteErrorText(writer.Error()), WriteErrorText(c.error));
        if (c.error == WriteError::None) {
            std::replace(expected.begin(), expected.end(), std::string("JWC_TEMP.TXT: another file"),
                         std::string("JWC_TEMP.TXT: hd\r\n"));
        }
        EXPECT_EQ(Listing(folder_), expected);
    }
}

// A symbolic link is followed to the file it leads to, which is replaced in its own folder (the temporary file lies
// there too); the links stay as they were. Every relative link is resolved against its own folder: the chain starts
// in "links" and ends with "c", whose "./JWC_TEMP.TXT" names the file beside it.
TEST_F(AtomicWriter, SymbolicLinksAreFollowedAndKept) {
    struct Link {
        std::string path;  // below the test's folder
        std::string text;
    };
    struct Case {
        const char* name;
        std::vector<Link> links;  // the first is written to
    };
    const std::string absoluteTarget = target_;
    const Case kCases[] = {
        {"absolute", {{"links/abs", absoluteTarget}}},
        {"relative", {{"links/rel", "../JWC_TEMP.TXT"}}},
        {"chain", {{"links/a", "b"}, {"links/b", (folder_ / "c").string()}, {"c", "./JWC_TEMP.TXT"}}},
    };
    fs::create_directory(folder_ / "links");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::ofstream(target_, std::ios::binary | std::ios::trunc) << kOriginal;
        for (const Link& link : c.links) fs::create_symlink(link.text, folder_ / link.path);
        const std::string written = "hd\r\n" + std::string(c.name) + "\r\n";
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open((folder_ / c.links.front().path).string()));
        EXPECT_TRUE(fs::equivalent(FolderOf(writer.TempPath()), folder_)) << writer.TempPath();
        ASSERT_TRUE(writer.Write(written));
        ASSERT_TRUE(writer.Commit());
        EXPECT_EQ(Target(), written);
        for (const Link& link : c.links) {
            EXPECT_TRUE(fs::is_symlink(folder_ / link.path)) << link.path;
            EXPECT_EQ(fs::read_symlink(folder_ / link.path).string(), link.text);
            fs::remove(folder_ / link.path);
        }
        EXPECT_TRUE(fs::is_empty(folder_ / "links"));
        EXPECT_EQ(Names(), (std::vector<std::string>{"JWC_TEMP.TXT", "links"}));
    }
}

// A link that leads to no file is refused, and nothing is created: not the file a dangling link names (it would
// appear at a place the user never named), not a temporary file.
TEST_F(AtomicWriter, LinkThatLeadsToNoFileIsRefused) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name, text; the first is written to
    };
    const Case kCases[] = {
        {"dangling", {{"link", "missing.txt"}}},
        {"into a missing folder", {{"link", "missing/JWC_TEMP.TXT"}}},
        {"loop", {{"link", "other"}, {"other", "link"}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, text] : c.links) fs::create_symlink(text, folder_ / name);
        const std::vector<std::string> before = Names();
        AtomicFileWriter writer;
        EXPECT_FALSE(writer.Open((folder_ / c.links.front().first).string()));
        EXPECT_EQ(writer.Error(), WriteError::BrokenLink);
        EXPECT_EQ(Names(), before);
        for (const auto& link : c.links) fs::remove(folder_ / link.first);
    }
    EXPECT_EQ(Target(), kOriginal);
}

// A device, a pipe or a socket is never replaced by a file, also not through a link: as root rename() would replace
// even /dev/null. Private copies made with mknod stand for the real devices; without the privilege to make them
// those cases are skipped.
class NotRegularTarget : public ::testing::TestWithParam<hatsol::testing::SpecialFile> {};

TEST_P(NotRegularTarget, IsRefusedBeforeAnythingIsCreated) {
    hatsol::testing::TempFolder temp;
    const std::string node = temp.File("JWC_TEMP.TXT");
    if (!hatsol::testing::MakeSpecialFile(GetParam(), node)) {
        GTEST_SKIP() << "cannot make a " << GetParam() << " here: " << std::strerror(errno);
    }
    const std::string link = temp.File("link");
    fs::create_symlink("JWC_TEMP.TXT", link);
    for (const std::string& target : {node, link}) {
        SCOPED_TRACE(target);
        AtomicFileWriter writer;
        EXPECT_FALSE(writer.Open(target));
        EXPECT_EQ(writer.Error(), WriteError::NotRegularFile);
        EXPECT_FALSE(ReplaceFileAtomically(target, "hd\r\n"));
    }
    EXPECT_TRUE(hatsol::testing::IsSpecialFile(GetParam(), node));
    EXPECT_EQ(temp.Names(), (std::vector<std::string>{"JWC_TEMP.TXT", "link"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotRegularTarget,
                         ::testing::Values(hatsol::testing::SpecialFile::Fifo, hatsol::testing::SpecialFile::NullDevice,
                                           hatsol::testing::SpecialFile::FullDevice,
                                           hatsol::testing::SpecialFile::Socket),
                         [](const auto& row) { return std::string(hatsol::testing::NameOf(row.param)); });

// What a write of far more than the disk holds did, seen from inside a mount namespace of its own where a tmpfs of
// 64 KiB lies over folder/disk: the error, whether the target kept its bytes, and the names in the disk's folder.
// "skip: ..." when this process may not make the namespace or mount the tmpfs.
std::string WriteOntoFullDisk(const fs::path& folder) {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("skip: no mount namespace: ") + std::strerror(errno);
    // Private, so that the tmpfs stays inside this namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("skip: mounts cannot be made private: ") + std::strerror(errno);
    }
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
        return std::string("skip: no tmpfs: ") + std::strerror(errno);
    }
    const std::string target = (disk / "JWC_TEMP.TXT").string();
    std::ofstream(target, std::ios::binary) << kOriginal;
    AtomicFileWriter writer;
    const bool replaced = writer.Open(target) && writer.Write(std::string(200000, 'x')) && writer.Commit();
    std::string outcome = replaced ? "replaced" : std::string(WriteErrorText(writer.Error()));
    outcome += ReadFileBytes(target) == kOriginal ? "; unchanged;" : "; changed;";
    for (const fs::directory_entry& entry : fs::directory_iterator(disk)) {
        outcome += ' ';
        outcome += entry.path().filename().string();
    }
    return outcome;
}

// A real full disk, not a file size limit: the write fails with its reason, the target keeps its bytes and no
// temporary file is left on the disk.
TEST_F(AtomicWriter, FullDiskLeavesTargetAndNoTemporaryFile) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        const std::string outcome = WriteOntoFullDisk(folder_);
        const bool sent = ::write(report[1], outcome.data(), outcome.size()) == static_cast<ssize_t>(outcome.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(report[1]);
    std::string outcome;
    char buffer[256];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof(buffer))) > 0;) outcome.append(buffer, got);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << outcome;
    if (outcome.starts_with("skip: ")) GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, std::string(WriteErrorText(WriteError::WriteFailed)) + "; unchanged; JWC_TEMP.TXT");
}

}  // namespace
}  // namespace hatsol::util
