#include "util/atomic_file_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/temp_folder.h"
#include "util/file_ops.h"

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

// A run killed while writing leaves its temporary file; the next write of the same target removes it. Files of a
// running process (pid 1 always runs), of another target and of other names stay.
TEST_F(AtomicWriter, NextWriteRemovesTemporaryFilesOfEndedProcesses) {
    const std::string ended = std::to_string(EndedProcess());
    const std::vector<std::string> kept = {".JWC_TEMP.TXT.hatsol-1-0.tmp", ".JWC_TEMP.TXT.hatsol-x-0.tmp",
                                           ".OTHER.TXT.hatsol-" + ended + "-0.tmp", "JWC_TEMP.TXT"};
    for (const std::string& name : kept) {
        if (name != "JWC_TEMP.TXT") Touch(name);
    }
    Touch(".JWC_TEMP.TXT.hatsol-" + ended + "-0.tmp");
    Touch(".JWC_TEMP.TXT.hatsol-" + ended + "-3.tmp");
    ASSERT_TRUE(ReplaceFileAtomically(target_, "hd\r\n"));
    EXPECT_EQ(Names(), kept);
    EXPECT_EQ(Target(), "hd\r\n");
}

}  // namespace
}  // namespace hatsol::util
