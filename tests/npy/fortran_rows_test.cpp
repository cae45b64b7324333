// A 2-D array in Fortran order read in blocks of rows with plain reads: every
// block size gives the rows as stored, and a file that shrinks after it was
// opened, before or while its rows are read, gives the outcome of a body cut
// short (the whole rows, then one malformed row), never a signal.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "app/command_line/command_line.h"
#include "app/npy/npy_file.h"
#include "app/npy/npy_fortran_rows.h"
#include "app/stream_sweeps/open_sweeps.h"
#include "tests/npy/npy_bytes.h"
#include "tests/npy/read_rows.h"
#include "tests/stream/temp_folder.h"

namespace {

using npy_test::ReadAllRows;
using npy_test::ReadRows;
using npy_test::Rows;

// R rows of C values, each one its own and exact in every element type read
// here: (r, c) is 10 r + c, negative in odd rows.
Rows Counting(std::size_t r, std::size_t c)
{
    Rows rows(r, std::vector<double>(c));
    for (std::size_t i = 0; i < r; ++i)
        for (std::size_t j = 0; j < c; ++j)
            rows[i][j] = static_cast<double>(10 * i + j) * (i % 2 == 0 ? 1 : -1);
    return rows;
}

std::size_t HeaderBytes(const std::string& descr, std::size_t r, std::size_t c)
{
    return npy_test::Header(npy_test::Dict(descr, true, {r, c})).size();
}

// The first `whole` rows, then row whole + 1 named as `missing` bytes short.
void ExpectCut(const ReadRows& read, const Rows& rows, std::size_t whole, std::uint64_t missing)
{
    EXPECT_EQ(read.rows, Rows(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(whole)));
    ASSERT_EQ(read.malformed.size(), 1u);
    EXPECT_EQ(read.malformed[0].first, static_cast<std::int64_t>(whole + 1));
    EXPECT_EQ(read.malformed[0].second, "the input ends " + std::to_string(missing) +
                                            " bytes short of the array's " + std::to_string(rows.size()) +
                                            " rows");
    EXPECT_TRUE(read.ended);
}

void Truncate(const std::string& path, std::size_t bytes)
{
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(bytes)), 0);
}

struct ShrunkBeforeReading {
    const char* name;
    std::ptrdiff_t body;  // bytes of the body left; negative: into the header
    std::size_t wholeRows;
    std::uint64_t missing;
};

void PrintTo(const ShrunkBeforeReading& c, std::ostream* out)
{
    *out << c.name;
}

class NpyShrunkBeforeReadingTest : public ::testing::TestWithParam<ShrunkBeforeReading> {};

// 5 rows of 4 float64 values, 160 bytes: column c at the body's byte 40 c.
TEST_P(NpyShrunkBeforeReadingTest, GivesTheWholeRowsThenOneMalformedRow)
{
    const stream_test::TempFolder folder;
    const Rows rows = Counting(5, 4);
    const std::string path = folder.Write("f.npy", npy_test::File("<f8", true, rows));
    InputOptions options;
    options.path = path;
    options.format = input::Format::Npy;
    stream_sweeps::OpenedSweeps opened = stream_sweeps::OpenSweeps(options);
    ASSERT_TRUE(opened.source) << opened.error;
    Truncate(path, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(HeaderBytes("<f8", 5, 4)) +
                                            GetParam().body));

    ExpectCut(ReadAllRows(*opened.source), rows, GetParam().wholeRows, GetParam().missing);
    ASSERT_TRUE(opened.source->Restart());
    ExpectCut(ReadAllRows(*opened.source), rows, GetParam().wholeRows, GetParam().missing);
}

const ShrunkBeforeReading kShrunkBeforeReading[] = {
    {"IntoTheHeader", -30, 0, 160},       {"ToTheBodysStart", 0, 0, 160},
    {"WithinTheFirstColumn", 13, 0, 147}, {"ToTheLastColumnsStart", 120, 0, 40},
    {"WithinTheLastColumn", 139, 2, 21},  {"OneByteShort", 159, 4, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, NpyShrunkBeforeReadingTest, ::testing::ValuesIn(kShrunkBeforeReading),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShrunkWhileReading {
    const char* name;
    int rowsBefore;    // rows read before the file shrinks
    std::size_t body;  // bytes of the body left
    std::size_t wholeRows;
    std::uint64_t missing;
};

void PrintTo(const ShrunkWhileReading& c, std::ostream* out)
{
    *out << c.name;
}

class NpyShrunkWhileReadingTest : public ::testing::TestWithParam<ShrunkWhileReading> {};

// 40 rows of 3 float64 values, 960 bytes, read in blocks of 8 rows: column c
// at the body's byte 320 c. The rows of a block already read stay whole.
TEST_P(NpyShrunkWhileReadingTest, GivesTheRowsReadAndTheWholeRowsLeft)
{
    const stream_test::TempFolder folder;
    const Rows rows = Counting(40, 3);
    const std::string path = folder.Write("f.npy", npy_test::File("<f8", true, rows));
    npy::OpenedNpy opened = npy::OpenNpy(path);
    ASSERT_TRUE(opened.file) << opened.error;
    npy::NpyFortranRows source(std::move(opened), 8 * 3 * 8);
    ASSERT_EQ(source.BlockRows(), 8u);

    ReadRows read;
    npy_test::ReadInto(source, read, GetParam().rowsBefore);
    ASSERT_EQ(read.rows.size(), static_cast<std::size_t>(GetParam().rowsBefore));
    Truncate(path, HeaderBytes("<f8", 40, 3) + GetParam().body);
    npy_test::ReadInto(source, read);
    if (GetParam().wholeRows == rows.size()) {
        EXPECT_EQ(read.rows, rows);
        EXPECT_TRUE(read.malformed.empty());
        EXPECT_TRUE(read.ended);
        return;
    }
    ExpectCut(read, rows, GetParam().wholeRows, GetParam().missing);
}

const ShrunkWhileReading kShrunkWhileReading[] = {
    {"ToNothingAtABlocksEnd", 8, 0, 8, 960},
    {"IntoTheNextBlocksLastColumn", 5, 2 * 320 + 20 * 8 + 3, 20, 157},
    {"BeforeTheNextBlocksLastColumn", 12, 2 * 320 + 10 * 8, 16, 240},
    {"NotBelowTheArray", 12, 960, 40, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, NpyShrunkWhileReadingTest, ::testing::ValuesIn(kShrunkWhileReading),
                         [](const auto& info) { return std::string(info.param.name); });

// Blocks of 1, 2, 3 and all 7 rows give the same rows, bit for bit, of a
// whole body and of one cut anywhere.
TEST(NpyFortranBlocksTest, EveryBlockSizeGivesTheRowsAsStored)
{
    const stream_test::TempFolder folder;
    const Rows rows = Counting(7, 5);
    for (const std::string descr : {"<f4", "<i2", "<f8"}) {
        const std::string whole = npy_test::File(descr, true, rows);
        const std::size_t element = npy_test::Element(descr, 0).size();
        const std::size_t header = HeaderBytes(descr, 7, 5);
        for (const std::uint64_t blockRows : {1, 2, 3, 7}) {
            for (std::size_t body = 0; body <= 7 * 5 * element; ++body) {
                SCOPED_TRACE(descr + ", blocks of " + std::to_string(blockRows) + ", " +
                             std::to_string(body) + " bytes of body");
                const std::string path = folder.Write("f.npy", whole.substr(0, header + body));
                npy::OpenedNpy opened = npy::OpenNpy(path);
                ASSERT_TRUE(opened.file) << opened.error;
                npy::NpyFortranRows source(std::move(opened), blockRows * 5 * element);
                ASSERT_EQ(source.BlockRows(), blockRows);
                // Row k is whole when element (k, 4), at 4 R + k, is.
                const std::size_t elements = body / element;
                const std::size_t wholeRows =
                    elements > 4 * 7 ? std::min<std::size_t>(elements - 4 * 7, 7) : 0;
                if (wholeRows == 7)
                    EXPECT_EQ(ReadAllRows(source).rows, rows);
                else
                    ExpectCut(ReadAllRows(source), rows, wholeRows, 7 * 5 * element - body);
            }
        }
    }
}

// The block's room bounds the memory, whatever the rows the header claims: 2^40
// rows of 2 float32 values are read 2^19 rows at a time, and their missing
// body is one malformed row.
TEST(NpyFortranBlocksTest, TheRoomBoundsABlockWhateverTheRows)
{
    const stream_test::TempFolder folder;
    constexpr std::uint64_t kRows = std::uint64_t{1} << 40;
    const std::string path = folder.Write("f.npy", npy_test::Header(npy_test::Dict("<f4", true, {kRows, 2})));
    npy::OpenedNpy opened = npy::OpenNpy(path);
    ASSERT_TRUE(opened.file) << opened.error;
    npy::NpyFortranRows source(std::move(opened));
    EXPECT_EQ(source.BlockRows(), npy::ColumnBlock::kRoomBytes / 8);
    const ReadRows read = ReadAllRows(source);
    EXPECT_TRUE(read.rows.empty());
    ASSERT_EQ(read.malformed.size(), 1u);
    EXPECT_EQ(read.malformed[0].second, "the input ends " + std::to_string(kRows * 8) +
                                            " bytes short of the array's " + std::to_string(kRows) + " rows");
}

}  // namespace
