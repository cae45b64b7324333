// Palette files named on the command line, the shipped palette found from the
// program's folder, installed or in a build tree, and the palettes of a folder
// that the window offers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/files/palette_option.h"
#include "support/file_permissions.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a new folder under /tmp and removes it afterwards with its contents.
class PaletteOptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/varnello-palette-option.XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array,
        // and dir_ can be set only after the call.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Creates missing parent folders, then writes `size` bytes of 'p', replacing an earlier file;
    // size 0 leaves an empty file.
    void Touch(const fs::path& path, std::size_t size = 1024)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(size, 'p');
    }

    fs::path dir_;
};

TEST_F(PaletteOptionTest, AnyReadableFileIsAPaletteAndEverythingElseSaysWhyNot)
{
    Touch(dir_ / "full.pal");
    Touch(dir_ / "empty.pal", 0);
    Touch(dir_ / "secret.pal");
    fs::permissions(dir_ / "secret.pal", fs::perms::none);
    fs::create_directory(dir_ / "folder.pal");

    EXPECT_EQ(PaletteFileProblem((dir_ / "full.pal").string()), std::nullopt);
    // Neither size nor content counts: no bytes at all are as acceptable as 1024 times 'p'.
    EXPECT_EQ(PaletteFileProblem((dir_ / "empty.pal").string()), std::nullopt);
    EXPECT_EQ(PaletteFileProblem((dir_ / "missing.pal").string()), "No such file or directory");
    EXPECT_EQ(PaletteFileProblem((dir_ / "folder.pal").string()), "Is a directory");
    EXPECT_EQ(PaletteFileProblem(""), "No such file or directory");
    // A privileged process can open a file that has no permission bits, so the "Permission denied"
    // case needs this object alive during the call.
    const RespectFilePermissions permissions;
    EXPECT_EQ(PaletteFileProblem((dir_ / "secret.pal").string()), "Permission denied");
}

TEST_F(PaletteOptionTest, FullPathIsAbsoluteAndTidy)
{
    // The working directory belongs to the whole process, so it is put back before TearDown
    // removes the folder it points to.
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    EXPECT_EQ(FullPalettePath("p.pal"), (dir_ / "p.pal").string());
    // No folder `sub` exists here, so dropping `sub/..` must not depend on finding it.
    EXPECT_EQ(FullPalettePath("./sub/../p.pal"), (dir_ / "p.pal").string());
    EXPECT_EQ(FullPalettePath("/x/y.pal"), "/x/y.pal");
    fs::current_path(previous);
}

// <prefix>/bin/varnello finds <prefix>/share/varnello/palettes/vpdp.pal, and a
// program in a build tree finds the build's palettes folder; the installed one
// comes first.
TEST_F(PaletteOptionTest, ShippedPaletteIsFoundBesideTheProgram)
{
    const fs::path bin = dir_ / "prefix" / "bin";
    fs::create_directories(bin);
    EXPECT_EQ(ShippedPalette(bin.string()), "") << "nothing installed yet";

    const fs::path installed = dir_ / "prefix" / "share" / "varnello" / "palettes" / "vpdp.pal";
    Touch(installed);
    EXPECT_EQ(ShippedPalette(bin.string()), installed.string());
    // A second palette in the same folder must not change the answer.
    Touch(installed.parent_path() / "color1.pal");
    EXPECT_EQ(ShippedPalette(bin.string()), installed.string()) << "vpdp.pal, not another palette";
}

TEST_F(PaletteOptionTest, ShippedPaletteInTheBuildTree)
{
    // This test looks at the real build tree, not at dir_, through two paths that the build
    // supplies.
    const fs::path app = fs::path(VARNELLO_APP_BUILD_DIR);
    const std::string found = ShippedPalette(app.string());
    // The comparison is of text, so `..` parts and doubled slashes are taken out of the expected
    // path first.
    EXPECT_EQ(found, fs::path(VARNELLO_BUILD_PALETTE).lexically_normal().string());
}

TEST_F(PaletteOptionTest, AFolderNamedVpdpPalIsNoPalette)
{
    const fs::path bin = dir_ / "prefix" / "bin";
    fs::create_directories(bin);
    // Right name, right place, wrong kind: a test for mere existence would return this folder.
    fs::create_directories(dir_ / "prefix" / "share" / "varnello" / "palettes" / "vpdp.pal");
    EXPECT_EQ(ShippedPalette(bin.string()), "");
}

// Regular files ending in .pal in any case, and links to them, sorted by file
// name byte for byte; folders, other files and dangling links are left out.
TEST_F(PaletteOptionTest, PaletteFilesOfAFolderAreItsPalFilesByName)
{
    const fs::path folder = dir_ / "palettes";
    Touch(folder / "vpdp.pal");
    Touch(folder / "color1.pal");
    Touch(folder / "Warm.PAL", 10);
    Touch(folder / "notes.txt");
    Touch(folder / "pal");
    // std::filesystem takes the leading dot of ".pal" as part of the stem, so this name has no
    // extension and is left out, as is "pal".
    Touch(folder / ".pal");
    fs::create_directories(folder / "folder.pal");
    fs::create_symlink(folder / "vpdp.pal", folder / "link.pal");
    fs::create_symlink(folder / "gone.pal", folder / "dangling.pal");
    const auto full = [&](const char* name) { return (folder / name).string(); };
    // 'W' (0x57) sorts before 'c' (0x63), which puts Warm.PAL first. The link appears under its
    // own name, not its target's.
    EXPECT_EQ(
        PaletteFilesIn(folder.string()),
        (std::vector<std::string>{full("Warm.PAL"), full("color1.pal"), full("link.pal"), full("vpdp.pal")}));
    EXPECT_EQ(PaletteFilesIn((dir_ / "missing").string()), std::vector<std::string>{});
    EXPECT_EQ(PaletteFilesIn(""), std::vector<std::string>{});
    EXPECT_EQ(PaletteFilesIn((folder / "vpdp.pal").string()), std::vector<std::string>{})
        << "a file, no folder";
}

TEST_F(PaletteOptionTest, SameFileFollowsLinksAndRelativePaths)
{
    Touch(dir_ / "a.pal");
    Touch(dir_ / "b.pal");
    fs::create_symlink(dir_ / "a.pal", dir_ / "link.pal");
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    EXPECT_TRUE(SameFile("a.pal", (dir_ / "a.pal").string()));
    EXPECT_TRUE(SameFile((dir_ / "link.pal").string(), "./a.pal"));
    EXPECT_FALSE(SameFile("a.pal", "b.pal"));
    EXPECT_FALSE(SameFile("a.pal", "missing.pal"));
    // Equal text is not enough: a file that does not exist is not the same as itself.
    EXPECT_FALSE(SameFile("missing.pal", "missing.pal"));
    EXPECT_FALSE(SameFile("", "a.pal"));
    fs::current_path(previous);
}

}  // namespace
