/*
 * Tests the file helpers of util/file_ops.h inside a fresh temporary folder: replacing a file's
 * bytes atomically, reading a whole file, checking and deleting files, listing files by name
 * ending, and comparing two paths for the same place. The FileOps fixture builds paths in that
 * folder and writes and reads raw bytes with plain streams, so the helpers are checked against I/O
 * that does not go through them. Its folder listing lets each test prove that a replacement leaves
 * no temporary file behind.
 */
#include "util/file_ops.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/temp_folder.h"

namespace hatsol::util {
namespace {

namespace fs = std::filesystem;

class FileOps : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    static void Write(const std::string& path, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of this statement, so the bytes
        // are on disk before the test goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Tests compare this listing to exactly the target's name, which shows that no temporary file
    // is left beside it.
    std::vector<std::string> Names() const { return temp_.Names(); }

    hatsol::testing::TempFolder temp_;
    // Initialized from temp_, so it must stay declared after temp_: members are built in
    // declaration order.
    const fs::path& folder_ = temp_.Path();
};

TEST_F(FileOps, ReplaceCreatesAMissingFile) {
    const std::string path = PathOf("JWC_TEMP.TXT");
    EXPECT_TRUE(ReplaceFileAtomically(path, "hq\r\n"));
    EXPECT_EQ(Read(path), "hq\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(FileOps, ReplaceOverwritesWholeAndKeepsPermissions) {
    const std::string path = PathOf("JWC_TEMP.TXT");
    Write(path, std::string(10000, 'x'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // The length of 10 is given because the literal holds a NUL; without it the string would end
    // after "hd\r\n".
    const std::string bytes("hd\r\n\0\xFFzz\r\n", 10);
    EXPECT_TRUE(ReplaceFileAtomically(path, bytes));
    EXPECT_EQ(Read(path), bytes);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits of st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
    // Empty contents must also replace the file and leave it zero bytes long.
    EXPECT_TRUE(ReplaceFileAtomically(path, ""));
    EXPECT_EQ(Read(path), "");
}

TEST_F(FileOps, ReplaceWorksWithJapaneseNames) {
    fs::create_directory(folder_ / u8"図面 フォルダ");
    const std::string path = PathOf("図面 フォルダ/JWC_TEMP.TXT");
    EXPECT_TRUE(ReplaceFileAtomically(path, "hq\r\n"));
    EXPECT_EQ(ReadFileBytes(path), "hq\r\n");
}

TEST_F(FileOps, FailedReplaceOfAFolderLeavesItAndNoTemporaryFile) {
    const std::string path = PathOf("JWC_TEMP.TXT");
    // The target is a folder with a file inside; replacing it must fail and leave the folder, its
    // contents and no temporary file.
    fs::create_directory(path);
    Write(PathOf("JWC_TEMP.TXT/inside"), "keep");
    EXPECT_FALSE(ReplaceFileAtomically(path, "hd\r\n"));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(Read(PathOf("JWC_TEMP.TXT/inside")), "keep");
    EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(FileOps, ReplaceInAMissingFolderFails) {
    EXPECT_FALSE(ReplaceFileAtomically(PathOf("missing/JWC_TEMP.TXT"), "hq\r\n"));
    // An empty path fails as well, and neither attempt may create anything in the folder.
    EXPECT_FALSE(ReplaceFileAtomically("", "hq\r\n"));
    EXPECT_TRUE(Names().empty());
}

// A write that fails part-way (here: the file size limit, as a full disk would) must leave the old file as it was:
// a half-written command list would delete the user's selection without drawing it back.
TEST_F(FileOps, WriteFailingPartWayLeavesTargetUntouched) {
    const std::string path = PathOf("JWC_TEMP.TXT");
    const std::string original = "hq\r\n";
    Write(path, original);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored, so a write past the size limit returns an error instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The 100004 bytes pass the 4096-byte limit part-way; the limit and handler are put back
    // before any expectation, so later writes are not cut short.
    const bool replaced = ReplaceFileAtomically(path, "hd\r\n" + std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(replaced);
    EXPECT_EQ(Read(path), original);
    EXPECT_EQ(Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(FileOps, ReadFileBytesGivesEveryByteOrNothing) {
    const std::string path = PathOf("data.bin");
    std::string bytes;
    // i * 7 cast to char runs through all 256 byte values, NUL and bytes above 127 included, many
    // times over.
    for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7));
    Write(path, bytes);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    Write(PathOf("empty"), "");
    EXPECT_EQ(ReadFileBytes(PathOf("empty")), "");
    EXPECT_EQ(ReadFileBytes(PathOf("missing")), std::nullopt);
    // A folder, a missing file and an empty path give nullopt, not empty text, so they are told
    // apart from an empty file.
    EXPECT_EQ(ReadFileBytes(folder_.string()), std::nullopt);
    EXPECT_EQ(ReadFileBytes(""), std::nullopt);
}

TEST_F(FileOps, FileExistsAtAnswersOnlyForFiles) {
    Write(PathOf("file"), "x");
    EXPECT_TRUE(FileExistsAt(PathOf("file")));
    EXPECT_FALSE(FileExistsAt(PathOf("missing")));
    // Only files count: a folder and an empty path both answer false.
    EXPECT_FALSE(FileExistsAt(folder_.string()));
    EXPECT_FALSE(FileExistsAt(""));
}

TEST_F(FileOps, DeleteFileAtDeletesFilesOnly) {
    Write(PathOf("file"), "x");
    EXPECT_TRUE(DeleteFileAt(PathOf("file")));
    EXPECT_FALSE(FileExistsAt(PathOf("file")));
    // A second delete of the same file fails, and a folder is refused and kept.
    EXPECT_FALSE(DeleteFileAt(PathOf("file")));
    EXPECT_FALSE(DeleteFileAt(""));
    fs::create_directory(PathOf("empty-folder"));
    EXPECT_FALSE(DeleteFileAt(PathOf("empty-folder")));
    EXPECT_TRUE(fs::is_directory(PathOf("empty-folder")));
}

TEST_F(FileOps, FilesEndingInListsMatchingFilesInByteOrder) {
    for (const char* name : {"b.pat", "a.pat", "C.PAT", "\xC3\xA9.pat", "x.patx", "y.pat.txt", "pat", "z.Pat"}) {
        Write(PathOf(name), "*X\n");
    }
    fs::create_directory(PathOf("folder.pat"));
    fs::create_symlink("a.pat", PathOf("link.pat"));
    fs::create_symlink("missing", PathOf("dangling.pat"));
    const std::string prefix = folder_.string() + "/";
    // The ending matches in any letter case (C.PAT, z.Pat) but must end the name; folders and the
    // dangling link are left out, while a link to a file stays. Order is by bytes: 'C' (0x43)
    // comes before 'a' (0x61), and the name starting with byte 0xC3 comes after every ASCII name.
    const std::vector<std::string> expected = {prefix + "C.PAT",    prefix + "a.pat", prefix + "b.pat",
                                               prefix + "link.pat", prefix + "z.Pat", prefix + "\xC3\xA9.pat"};
    EXPECT_EQ(FilesEndingIn(folder_.string(), ".pat"), expected);
    EXPECT_EQ(FilesEndingIn(prefix, ".pat"), expected) << "a separator at the end is not doubled";
    fs::create_directory(PathOf("empty"));
    EXPECT_EQ(FilesEndingIn(PathOf("empty"), ".pat"), std::vector<std::string>{});
    // An empty folder gives an empty list, while a missing path, a file or an empty path gives
    // nullopt.
    EXPECT_EQ(FilesEndingIn(PathOf("missing"), ".pat"), std::nullopt);
    EXPECT_EQ(FilesEndingIn(PathOf("a.pat"), ".pat"), std::nullopt) << "a file is no folder";
    EXPECT_EQ(FilesEndingIn("", ".pat"), std::nullopt);
}

TEST_F(FileOps, NameSamePlaceComparesResolvedPaths) {
    Write(PathOf("x"), "x");
    fs::create_directory(PathOf("sub"));
    fs::create_symlink("x", PathOf("link"));
    struct Case {
        const char* name;
        std::string first;
        std::string second;
        bool same;
    };
    // Paths are compared after resolving ".", ".." and links, even for names that do not exist
    // yet.
    const Case kCases[] = {
        {"same text", PathOf("x"), PathOf("x"), true},
        {"dot", PathOf("./x"), PathOf("x"), true},
        {"dot-dot", PathOf("sub/../x"), PathOf("x"), true},
        {"link and its file", PathOf("link"), PathOf("x"), true},
        {"files not there yet", PathOf("sub/./new"), PathOf("sub/new"), true},
        {"relative, not there yet", "./nothing-here", "nothing-here", true},
        {"other file", PathOf("x"), PathOf("sub/x"), false},
        {"link and a file beside", PathOf("link"), PathOf("y"), false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameSamePlace(c.first, c.second), c.same);
        // Each pair is checked in both orders, so the answer must not depend on which path comes
        // first.
        EXPECT_EQ(NameSamePlace(c.second, c.first), c.same);
    }
}

}  // namespace
}  // namespace hatsol::util
