// Reading palette files: bytes land unchanged and in place, at most 1024.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <vector>

#include "support/case_name.h"
#include "ximage3/palette_file.h"

namespace {

namespace fs = std::filesystem;

// Checks ReadPaletteFile against real files and ReadPaletteBytes against string streams. The
// fixture gives a test its own temporary directory, where Write stores bytes and returns the path
// to read. The content cases start from a palette holding Earlier(), read one file over it and
// compare byte by byte, so that what was read and what was left alone are both checked. Names that
// give no bytes, and streams longer or shorter than a palette, have tests of their own.
class PaletteFile : public ::testing::Test {
public:
    void SetUp() override
    {
        // SetUp runs anew for each test, so the test's name goes into the path to keep one test's
        // files out of another's directory.
        dir_ =
            fs::temp_directory_path() /
            ("palette_file_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             test_support::CaseIdentifier(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream closes on return, so the bytes are written out before a caller passes the path
    // on. Binary mode keeps a 10 from becoming 13, 10 where text mode translates line ends.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Public because the lambdas of UnreadableCase reach it through a PaletteFile&, which
    // protected access would refuse even inside a derived test.
    fs::path dir_;
};

// Counts up by one and wraps after 255: from 7, byte 248 is 255 and byte 249 is 0.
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

// What Pal holds before a file is read: a pattern unlike every file's bytes below,
// so that a byte left alone and a byte read can be told apart.
PaletteSource Earlier()
{
    PaletteSource pal;
    // Steps of 7 modulo 256: byte 0 is 200, byte 8 comes to 256 and is stored as 0.
    for (std::size_t j = 0; j < pal.size(); ++j)
        pal[j] = static_cast<std::uint8_t>(j * 7 + 200);
    return pal;
}

// Bytes that no byte of Earlier() equals at the same place.
std::vector<std::uint8_t> UnlikeEarlier(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    // One more than Earlier() at each place, across the wrap too: byte 8 is 257, stored as 1
    // against 0 there.
    for (std::size_t j = 0; j < size; ++j)
        bytes[j] = static_cast<std::uint8_t>(j * 7 + 201);
    return bytes;
}

// Bytes 20 .. 23 (entry 5) set, the rest 0.
std::vector<std::uint8_t> EntryFive()
{
    std::vector<std::uint8_t> bytes(1024, 0);
    bytes[20] = 10;
    bytes[21] = 20;
    bytes[22] = 30;
    bytes[23] = 99;
    return bytes;
}

// Line ends and the old end-of-file character, which a text-mode reader would
// change or stop at.
std::vector<std::uint8_t> LineEnds()
{
    // A reader that stops at 26 would end after two bytes. The eight values repeat 128 times to
    // fill 1024 bytes exactly.
    constexpr std::uint8_t kPattern[] = {13, 10, 26, 10, 13, 0, 255, 26};
    std::vector<std::uint8_t> bytes(1024);
    for (std::size_t j = 0; j < bytes.size(); ++j)
        bytes[j] = kPattern[j % std::size(kPattern)];
    return bytes;
}

struct ContentCase {
    const char* name;
    std::vector<std::uint8_t> file;
    std::size_t bytesRead;  // the first bytesRead bytes of the file land in Pal[0 ..]
};

void PrintTo(const ContentCase& c, std::ostream* os)
{
    *os << c.name;
}

// Pal after reading: the file's first bytesRead bytes, then Earlier() unchanged.
const std::vector<ContentCase>& ContentCases()
{
    static const std::vector<ContentCase> cases{
        {"empty file", {}, 0},
        {"1 byte", UnlikeEarlier(1), 1},
        {"10 bytes", UnlikeEarlier(10), 10},
        {"1023 bytes", UnlikeEarlier(1023), 1023},
        {"1024 bytes", Ramp(1024, 7), 1024},
        {"1025 bytes", UnlikeEarlier(1025), 1024},
        {"5000 bytes", UnlikeEarlier(5000), 1024},
        {"bytes 20 to 23 are entry 5, its fourth byte too", EntryFive(), 1024},
        {"carriage return, line feed and 26 pass unchanged", LineEnds(), 1024},
    };
    return cases;
}

class PaletteFileContent : public PaletteFile, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(PaletteFileContent, FirstBytesLandInPlaceAndTheRestStays)
{
    const ContentCase& c = GetParam();
    PaletteSource pal = Earlier();
    ReadPaletteFile(Write("file.pal", c.file), pal);
    const PaletteSource earlier = Earlier();
    // The file is indexed only below bytesRead, so the empty one is never touched.
    for (std::size_t j = 0; j < kPaletteBytes; ++j)
        ASSERT_EQ(pal[j], j < c.bytesRead ? c.file[j] : earlier[j]) << "byte " << j;
}

INSTANTIATE_TEST_SUITE_P(Cases, PaletteFileContent, ::testing::ValuesIn(ContentCases()),
                         test_support::CaseName());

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
        {"empty name", [](PaletteFile&) { return std::string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaletteSource pal = Filled(0x3C);
        // make runs here, not when the table is built, so the folder is created just before its
        // own case reads it.
        ReadPaletteFile(c.make(*this), pal);
        EXPECT_EQ(pal, Filled(0x3C));
    }
}

TEST(PaletteBytes, ReadsNoFurtherThanByte1024)
{
    std::istringstream in(std::string(100000, 'x'));
    PaletteSource pal{};
    ReadPaletteBytes(in, pal);
    // tellg gives -1 on a failed stream, so this also requires that a full read leaves no failure
    // behind.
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
