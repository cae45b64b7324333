// Writing a file through a temporary file beside it: the cases that work and
// the ways it fails, each leaving either the whole new file or the old state,
// and never a temporary file.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "app/files/replacing_file.h"
#include "support/file_permissions.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty here, so callers must check separately that it
// exists.
std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is flushed and closed at the end of the statement, so the bytes are in the
// file when the function returns.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names files and folders at any depth, relative to `folder`. Directory iteration has no fixed
// order, so the names are sorted to let two listings be compared.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The i / 251 term keeps the bytes from repeating every 256, so a block written at the wrong place
// shows up. Byte 256, for example, is 1792 + 1, which leaves 1, while i * 7 alone would give 0
// again as at byte 0.
std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

// Writes beyond `bytes` fail with "File too large" while it lives, as they fail
// on a full disk; the signal that would end the process is ignored meanwhile.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered, and the destructor lifts the limit before
    // it restores the signal, so the limit is never in force with the signal's earlier action.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &savedAction_);
        // Only the soft limit is lowered. An unprivileged process could not raise the hard limit
        // again, and the destructor would then fail to restore it.
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::sigaction(SIGXFSZ, &savedAction_, nullptr);
    }

private:
    rlimit saved_{};
    struct sigaction savedAction_ {};
};

struct Case {
    const char* name;
    // Prepares the folder; returns the target path.
    std::function<fs::path(const fs::path& dir)> prepare;
    std::optional<std::string> error;  // nullopt: must work
    std::size_t size = 5000;
    bool readOnlyProcess = false;  // run while the process obeys file permissions
    // RLIM_INFINITY means that no FileSizeLimit is made. The disk-full cases write 100,000 bytes
    // under a limit of 4096, so the failure comes after part of the data could be written.
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class ReplacingFileTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/varnello-replacing.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // A fixed mask makes the mode check independent of the user's own: 0666 without 022 is
        // 0644.
        savedMask_ = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(savedMask_);
        // Entries can be removed only from a folder that is writable, so owner rights are given
        // back first. Each folder is handled before the iterator goes down into it.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir_))
            if (entry.is_directory())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    fs::path dir_;
    mode_t savedMask_ = 0;
};

TEST_P(ReplacingFileTest, LeavesTheWholeNewFileOrTheOldStateAndNoTemporaryFile)
{
    const Case& c = GetParam();
    const fs::path target = c.prepare(dir_);
    // Taken after `prepare`, so what the case itself put there counts as the old state.
    const std::vector<std::string> before = Listing(dir_);
    // Stays nullopt when the target is missing or is a folder; later checks use this to tell a new
    // file from a replaced one.
    const std::optional<std::vector<std::uint8_t>> old =
        fs::is_regular_file(target) ? std::optional(ReadBytes(target)) : std::nullopt;
    const std::vector<std::uint8_t> bytes = Pattern(c.size);

    // The inner scope ends the size limit and the permission object right after the call, so the
    // checks below run without them.
    std::optional<std::string> error;
    {
        std::optional<RespectFilePermissions> permissions;
        if (c.readOnlyProcess)
            permissions.emplace();
        std::optional<FileSizeLimit> limit;
        if (c.fileSizeLimit != RLIM_INFINITY)
            limit.emplace(c.fileSizeLimit);
        error = WriteFileReplacing(target.string(), bytes);
    }

    if (!c.error) {
        ASSERT_EQ(error, std::nullopt);
        EXPECT_EQ(ReadBytes(target), bytes);
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u) << "a new file's mode under umask 022";
        std::vector<std::string> expected = before;
        // A new target adds one name to the listing and a replaced one adds none, so a leftover
        // temporary file fails the comparison either way.
        if (!old)
            expected.push_back(fs::relative(target, dir_).string());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listing(dir_), expected);
        return;
    }
    ASSERT_NE(error, std::nullopt) << "wrote " << target;
    EXPECT_EQ(*error, *c.error);
    EXPECT_EQ(Listing(dir_), before) << "something was left behind";
    if (old) {
        EXPECT_EQ(ReadBytes(target), *old) << "the earlier file changed";
    }
}

// Read and execute let the folder be listed and entered, but without write permission no entry can
// be created in it.
fs::path ReadOnlyFolder(const fs::path& dir)
{
    fs::create_directory(dir / "read-only");
    fs::permissions(dir / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    return dir / "read-only";
}

const Case kCases[] = {
    {"NewFile", [](const fs::path& dir) { return dir / "new.png"; }, std::nullopt},
    {"EmptyFile", [](const fs::path& dir) { return dir / "empty.png"; }, std::nullopt, 0},
    {"LargeFile", [](const fs::path& dir) { return dir / "large.png"; }, std::nullopt, 3'000'000},
    {"ReplacesAnExistingFile",
     [](const fs::path& dir) {
         // The old file is far longer than the 5000 new bytes, so a tail left over from it would
         // be noticed.
         WriteBytes(dir / "old.png", Pattern(99999));
         return dir / "old.png";
     },
     std::nullopt},
    {"InASubfolder",
     [](const fs::path& dir) {
         fs::create_directory(dir / "sub");
         return dir / "sub" / "in.png";
     },
     std::nullopt},
    {"FolderMissing", [](const fs::path& dir) { return dir / "missing" / "x.png"; },
     "No such file or directory"},
    {"FolderReadOnly", [](const fs::path& dir) { return ReadOnlyFolder(dir) / "x.png"; }, "Permission denied",
     5000, true},
    {"ExistingFileInAReadOnlyFolder",
     [](const fs::path& dir) {
         const fs::path folder = dir / "read-only";
         fs::create_directory(folder);
         WriteBytes(folder / "x.png", Pattern(10));
         // Comes last, because the file has to be written while the folder still allows it. The
         // file itself stays writable, yet the call must fail, since replacing needs a new entry
         // in the folder.
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         return folder / "x.png";
     },
     "Permission denied", 5000, true},
    {"TargetIsAFolder",
     [](const fs::path& dir) {
         fs::create_directory(dir / "x.png");
         return dir / "x.png";
     },
     "Is a directory"},
    {"NameEndsInASlash", [](const fs::path& dir) { return fs::path(dir.string() + "/"); }, "Is a directory"},
    {"DiskFull", [](const fs::path& dir) { return dir / "full.png"; }, "File too large", 100'000, false,
     4096},
    {"DiskFullKeepsTheEarlierFile",
     [](const fs::path& dir) {
         // Written before the size limit exists, and at 1000 bytes below it anyway.
         WriteBytes(dir / "kept.png", Pattern(1000));
         return dir / "kept.png";
     },
     "File too large", 100'000, false, 4096},
};

// The case name becomes part of the test name, where googletest accepts letters, digits and
// underscores, so names here have no spaces and must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, ReplacingFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The temporary file exists, beside the target, from construction to Commit,
// and a file that is never committed leaves nothing.
TEST(ReplacingFile, KeepsItsTemporaryFileBesideTheTargetUntilCommit)
{
    char pattern[] = "/tmp/varnello-replacing.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    {
        // Lives only in this block, so that its destructor has run before the folder is checked
        // for leftovers.
        ReplacingFile abandoned((dir / "a.png").string());
        ASSERT_EQ(abandoned.Error(), "");
        const std::vector<std::string> during = Listing(dir);
        ASSERT_EQ(during.size(), 1u);
        // The temporary name is the target's with a dot before and after it, then a further part.
        EXPECT_TRUE(during[0].starts_with(".a.png.")) << during[0];
    }
    EXPECT_TRUE(Listing(dir).empty());

    ReplacingFile file((dir / "b.png").string());
    ASSERT_TRUE(file.Commit(Pattern(10)));
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"b.png"});
    EXPECT_FALSE(file.Commit(Pattern(10))) << "a second commit";
    fs::remove_all(dir);
}

}  // namespace
