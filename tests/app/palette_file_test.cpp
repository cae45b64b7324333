// Reading palette files: bytes land unchanged and in place, at most 1024.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <vector>

#include "ximage3/palette_file.h"

namespace {

namespace fs = std::filesystem;

class PaletteFile : public ::testing::Test {
public:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("palette_file_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    fs::path dir_;
};

std::vector<std::uint8_t> Ramp(std::size_t size, std::uint8_t start)
{
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

PaletteSource Filled(std::uint8_t value)
{
    PaletteSource pal;
    pal.fill(value);
    return pal;
}

TEST_F(PaletteFile, FullFileLandsByteForByte)
{
    const auto bytes = Ramp(1024, 7);
    PaletteSource pal{};
    ReadPaletteFile(Write("full.pal", bytes), pal);
    for (std::size_t j = 0; j < 1024; ++j)
        ASSERT_EQ(pal[j], bytes[j]) << "byte " << j;
}

TEST_F(PaletteFile, BytesTwentyToTwentyThreeAreEntryFive)
{
    std::vector<std::uint8_t> bytes(1024, 0);
    bytes[20] = 10;
    bytes[21] = 20;
    bytes[22] = 30;
    bytes[23] = 99;
    PaletteSource pal = Filled(0xEE);
    ReadPaletteFile(Write("entry5.pal", bytes), pal);
    EXPECT_EQ(pal[20], 10);
    EXPECT_EQ(pal[21], 20);
    EXPECT_EQ(pal[22], 30);
    EXPECT_EQ(pal[23], 99);
    EXPECT_EQ(pal[19], 0);
    EXPECT_EQ(pal[24], 0);
}

// No line-end translation and no end-of-file character.
TEST_F(PaletteFile, CarriageReturnLineFeedAndTwentySixPassUnchanged)
{
    std::vector<std::uint8_t> bytes(1024);
    constexpr std::uint8_t kPattern[] = {13, 10, 26, 10, 13, 0, 255, 26};
    for (std::size_t j = 0; j < bytes.size(); ++j)
        bytes[j] = kPattern[j % std::size(kPattern)];
    PaletteSource pal{};
    ReadPaletteFile(Write("crlf.pal", bytes), pal);
    for (std::size_t j = 0; j < 1024; ++j)
        ASSERT_EQ(pal[j], bytes[j]) << "byte " << j;
}

TEST_F(PaletteFile, ShortFileAfterFullOneFillsOnlyTheStart)
{
    const auto full = Ramp(1024, 0);
    const auto small = std::vector<std::uint8_t>(10, 0xA5);
    PaletteSource pal{};
    ReadPaletteFile(Write("full.pal", full), pal);
    ReadPaletteFile(Write("short.pal", small), pal);
    for (std::size_t j = 0; j < 10; ++j)
        EXPECT_EQ(pal[j], 0xA5) << "byte " << j;
    for (std::size_t j = 10; j < 1024; ++j)
        ASSERT_EQ(pal[j], full[j]) << "byte " << j;
}

struct UnreadableCase {
    const char* name;
    std::function<std::string(PaletteFile&)> make;
};

TEST_F(PaletteFile, NamesThatGiveNoBytesLeavePalUnchanged)
{
    const UnreadableCase cases[] = {
        {"missing file", [](PaletteFile& t) { return (t.dir_ / "missing.pal").string(); }},
        {"directory",
         [](PaletteFile& t) {
             fs::create_directory(t.dir_ / "folder.pal");
             return (t.dir_ / "folder.pal").string();
         }},
        {"empty file", [](PaletteFile& t) { return t.Write("empty.pal", {}); }},
        {"empty name", [](PaletteFile&) { return std::string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaletteSource pal = Filled(0x3C);
        ReadPaletteFile(c.make(*this), pal);
        EXPECT_EQ(pal, Filled(0x3C));
    }
}

TEST_F(PaletteFile, LongerFileUsesOnlyTheFirst1024Bytes)
{
    std::vector<std::uint8_t> bytes(5000, 0xFF);
    for (std::size_t j = 0; j < 1024; ++j)
        bytes[j] = static_cast<std::uint8_t>(j * 31);
    PaletteSource pal{};
    ReadPaletteFile(Write("long.pal", bytes), pal);
    for (std::size_t j = 0; j < 1024; ++j)
        ASSERT_EQ(pal[j], bytes[j]) << "byte " << j;
}

TEST(PaletteBytes, ReadsNoFurtherThanByte1024)
{
    std::istringstream in(std::string(100000, 'x'));
    PaletteSource pal{};
    ReadPaletteBytes(in, pal);
    EXPECT_EQ(in.tellg(), std::streampos(1024));
    EXPECT_EQ(pal, Filled('x'));
}

TEST(PaletteBytes, StopsAtTheEndOfTheStream)
{
    std::istringstream in(std::string("\x01\x02\x03", 3));
    PaletteSource pal = Filled(9);
    ReadPaletteBytes(in, pal);
    EXPECT_EQ(pal[0], 1);
    EXPECT_EQ(pal[1], 2);
    EXPECT_EQ(pal[2], 3);
    for (std::size_t j = 3; j < 1024; ++j)
        ASSERT_EQ(pal[j], 9);
}

}  // namespace
