// .npy arrays read as Varnello draws them: a 2-D array's rows as sweeps for
// every element type in both orders, a 1-D array as a stream, cut bodies,
// pipes, errors at opening, and seeded random arrays against a plain model.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/npy/npy_file.h"
#include "app/npy/npy_sources.h"
#include "tests/npy/npy_bytes.h"
#include "tests/npy/read_rows.h"
#include "tests/stream/temp_folder.h"

namespace {

using npy_test::ReadAllRows;
using npy_test::ReadRows;
using npy_test::Rows;

// Gathers block after block, in order, until Next(true) gives a step other than Instants. The step
// that stopped it is not returned, so a test learns only which values came.
std::vector<double> ReadAllInstants(stream::InstantSource& source)
{
    std::vector<double> values;
    while (source.Next(true) == stream::InstantSource::Step::Instants) {
        // The two views must begin at the same address, which is stricter than holding equal
        // values.
        EXPECT_EQ(source.Watched().data(), source.Drawn().data());
        values.insert(values.end(), source.Drawn().begin(), source.Drawn().end());
    }
    return values;
}

// Values that each element type holds exactly, its extremes included.
Rows ValuesOf(const std::string& descr)
{
    // Both float types share these values, so each must be exact as a float: -1e-3f is the float
    // nearest to -0.001, widened to double, and comes back equal from "<f4", where the double
    // -1e-3 would not.
    if (descr == "<f4" || descr == "<f8")
        return {{0.0, -1.5, 0.25, 3e5}, {1.0, -0.0, -7.75, 100.5}, {2.5, -3.0, 0.125, -1e-3f}};
    if (descr == "<i2")
        return {{-32768, 32767, 0, 1}, {-1, 2, -3, 4}, {1000, -1000, 5, 6}};
    if (descr == "<i4")
        return {{-2147483648.0, 2147483647.0, 0, 1}, {-1, 2, -3, 4}, {100000, -100000, 5, 6}};
    // 255 and 128 tell unsigned from signed reading: as signed bytes they would come back as -1
    // and -128.
    if (descr == "|u1")
        return {{0, 255, 1, 128}, {2, 3, 4, 5}, {6, 7, 8, 9}};
    // Reached by "|i1", the one entry of kTypes not matched above.
    return {{-128, 127, 0, 1}, {-1, 2, -3, 4}, {5, -6, 7, -8}};
}

// Uses EXPECT because gtest's ASSERT macros cannot return from a function that gives a value.
// After a failure the result is returned all the same, without a file, so callers that go on check
// what they make of it.
npy::OpenedNpy Open(const std::string& path)
{
    npy::OpenedNpy opened = npy::OpenNpy(path);
    EXPECT_TRUE(opened.file) << opened.error;
    return opened;
}

// RandomArraysGiveTheModelsRows picks from this list with % 6, so that number must change with the
// list's length.
const char* const kTypes[] = {"<f4", "<f8", "<i2", "<i4", "|u1", "|i1"};

struct TypeOrder {
    std::string descr;
    bool fortran;
};

// gtest finds this by the argument's namespace and prints the case with it in failure messages, so
// it must stay in the namespace of TypeOrder.
void PrintTo(const TypeOrder& c, std::ostream* out)
{
    *out << c.descr << (c.fortran ? " Fortran" : " C");
}

// Gives 12 cases, the 6 types each in C order and then in Fortran order.
std::vector<TypeOrder> EveryTypeAndOrder()
{
    std::vector<TypeOrder> cases;
    for (const char* descr : kTypes)
        for (const bool fortran : {false, true})
            cases.push_back({descr, fortran});
    return cases;
}

// gtest allows no punctuation such as '<' or '|' in a test's name, so only letters and digits are
// kept: "<f4" in Fortran order becomes "f4Fortran". The names must also differ from one another,
// which a new type has to respect.
std::string CaseName(const ::testing::TestParamInfo<TypeOrder>& info)
{
    std::string name;
    for (const char c : info.param.descr)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name + (info.param.fortran ? "Fortran" : "C");
}

class NpyRowsTest : public ::testing::TestWithParam<TypeOrder> {};

TEST_P(NpyRowsTest, EachRowIsASweepOfItsValuesAsStored)
{
    const stream_test::TempFolder folder;
    const Rows rows = ValuesOf(GetParam().descr);
    const std::string path =
        folder.Write("a.npy", npy_test::File(GetParam().descr, GetParam().fortran, rows));
    npy::NpyRowSource opened = npy::OpenRows(Open(path), path);
    ASSERT_TRUE(opened.source) << opened.error;
    EXPECT_STREQ(opened.source->PieceName(), "row");
    const ReadRows read = ReadAllRows(*opened.source);
    EXPECT_EQ(read.rows, rows);
    EXPECT_TRUE(read.malformed.empty());
    EXPECT_TRUE(read.ended);
    // Once the rows are read, the count of bytes must equal the size in either order, although
    // Fortran order scatters a row's values over the file.
    EXPECT_EQ(opened.source->BytesRead(), *opened.source->Size());

    // Read again from the start, as Run after the end does.
    ASSERT_TRUE(opened.source->Restart());
    EXPECT_EQ(ReadAllRows(*opened.source).rows, rows);
}

// With "<f4" the 3 x 4 body has 48 bytes and the cut leaves 40, which is elements 0 to 9. In C
// order rows 0 and 1 take elements 0 to 7 and row 2 has two of its four. In Fortran order the last
// column is elements 9 to 11, so only row 0 keeps its last value.
TEST_P(NpyRowsTest, ACutBodyGivesTheWholeRowsThenNamesTheFirstRowNotWhole)
{
    const stream_test::TempFolder folder;
    const Rows rows = ValuesOf(GetParam().descr);
    const std::string whole = npy_test::File(GetParam().descr, GetParam().fortran, rows);
    const std::size_t element = npy_test::Element(GetParam().descr, 0).size();
    // Two elements short: in C order the last row is cut; in Fortran order the
    // last column, so the last two rows are.
    const std::string path = folder.Write("cut.npy", whole.substr(0, whole.size() - 2 * element));
    npy::NpyRowSource opened = npy::OpenRows(Open(path), path);
    ASSERT_TRUE(opened.source) << opened.error;
    const ReadRows read = ReadAllRows(*opened.source);
    const std::size_t wholeRows = GetParam().fortran ? 1 : 2;
    EXPECT_EQ(read.rows, Rows(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(wholeRows)));
    // One malformed event stands for the whole shortfall, even in Fortran order where two rows are
    // incomplete. Its number counts from 1: 3 in C order, 2 in Fortran order.
    ASSERT_EQ(read.malformed.size(), 1u);
    EXPECT_EQ(read.malformed[0].first, static_cast<std::int64_t>(wholeRows + 1));
    EXPECT_EQ(read.malformed[0].second,
              "the input ends " + std::to_string(2 * element) + " bytes short of the array's 3 rows");
    EXPECT_TRUE(read.ended);
}

INSTANTIATE_TEST_SUITE_P(EveryType, NpyRowsTest, ::testing::ValuesIn(EveryTypeAndOrder()), CaseName);

class NpyStreamTest : public ::testing::TestWithParam<std::string> {};

TEST_P(NpyStreamTest, AOneDArrayIsAStreamOfItsValues)
{
    const stream_test::TempFolder folder;
    const Rows rows = ValuesOf(GetParam());
    // The 3 x 4 values end to end, written below as a single row with oneD set, so that the header
    // says (12,) and not (1, 12).
    std::vector<double> flat;
    for (const auto& row : rows)
        flat.insert(flat.end(), row.begin(), row.end());
    const std::string path = folder.Write("s.npy", npy_test::File(GetParam(), false, {flat}, true));
    npy::OpenedNpy opened = Open(path);
    // The braces make a vector of one element, 12, not one of 12 zeros. Checked before OpenStream,
    // since the move gives the opened file away.
    ASSERT_EQ(opened.header.shape, std::vector<std::uint64_t>{flat.size()});
    const auto source = npy::OpenStream(std::move(opened));
    EXPECT_EQ(ReadAllInstants(*source), flat);
    ASSERT_TRUE(source->Restart());
    EXPECT_EQ(ReadAllInstants(*source), flat);
}

INSTANTIATE_TEST_SUITE_P(EveryType, NpyStreamTest,
                         ::testing::ValuesIn(std::vector<std::string>(std::begin(kTypes), std::end(kTypes))),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// A plain TEST may share the suite name above because the parameterized tests run under the prefix
// "EveryType/".
TEST(NpyStreamTest, ALongStreamComesInBlocksAndACutElementIsDropped)
{
    const stream_test::TempFolder folder;
    std::vector<double> flat(10'000);
    // Each value is distinct and exact in binary, so a block lost, repeated or out of order shows
    // in the comparison.
    for (std::size_t n = 0; n < flat.size(); ++n)
        flat[n] = static_cast<double>(n) * 0.5;
    const std::string whole = npy_test::File("<f8", false, {flat}, true);
    // Takes 3 of the last element's 8 bytes, which leaves 9,999 whole values and 5 stray bytes;
    // hence the pop_back below.
    const std::string path = folder.Write("s.npy", whole.substr(0, whole.size() - 3));
    const auto source = npy::OpenStream(Open(path));
    flat.pop_back();
    EXPECT_EQ(ReadAllInstants(*source), flat);
}

struct OpenFailure {
    const char* name;
    std::string bytes;
    // The path is known only once the test has made its folder, so the table holds just the text
    // that follows it.
    std::string error;  // after "cannot read 'PATH'"
};

void PrintTo(const OpenFailure& c, std::ostream* out)
{
    *out << c.name;
}

class NpyOpenFailureTest : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(NpyOpenFailureTest, SaysWhyInOneLineNamingTheFile)
{
    const stream_test::TempFolder folder;
    const std::string path = folder.Write("bad.npy", GetParam().bytes);
    // Calls OpenNpy directly because Open above counts a missing file as a test failure.
    const npy::OpenedNpy opened = npy::OpenNpy(path);
    EXPECT_FALSE(opened.file);
    EXPECT_EQ(opened.error, "cannot read '" + path + "'" + GetParam().error);
}

// The cases from ThreeD on are headers with no body, so their errors must come from the header's
// shape. In TooLarge, 2^62 x 2 elements of 8 bytes make 2^66, which wraps to 0 in 64 bits: a limit
// tested on the wrapped product would let it through.
const OpenFailure kOpenFailures[] = {
    {"Empty", "", " as a .npy array: it is empty"},
    {"BadMagic", "\x93NUMPX", " as a .npy array: not a numpy .npy file (it does not begin with \\x93NUMPY)"},
    {"CutInTheHeader", npy_test::Header(npy_test::Dict("<f4", false, {2, 3})).substr(0, 40),
     " as a .npy array: it ends within its header, after 40 bytes"},
    {"ThreeD", npy_test::Header(npy_test::Dict("<f4", false, {2, 3, 4})),
     ": a 3-D array is not read (a 2-D array's rows are sweeps; a 1-D array is a stream)"},
    {"ZeroD", npy_test::Header("{'descr': '<f4', 'fortran_order': False, 'shape': (), }"),
     ": a 0-D array is not read (a 2-D array's rows are sweeps; a 1-D array is a stream)"},
    {"NoColumns", npy_test::Header(npy_test::Dict("<f4", false, {2, 0})),
     ": a 2-D array of 0 columns has no values to draw"},
    {"TooManyColumns", npy_test::Header(npy_test::Dict("<f4", false, {1, 1000001})),
     ": a 2-D array of 1000001 columns has more than the 1000000 values a sweep can have"},
    {"TooLarge", npy_test::Header(npy_test::Dict("<f8", false, {4611686018427387904, 2})),
     ": an array of more than 2^63 bytes is not read"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NpyOpenFailureTest, ::testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A pipe: the header waits for its bytes; C order reads on; Fortran order cannot.
TEST(NpyPipeTest, ACOrderArrayIsReadFromAFifoAndAFortranOneIsRefused)
{
    const stream_test::TempFolder folder;
    const Rows rows = ValuesOf("<f4");
    for (const bool fortran : {false, true}) {
        // Each round needs its own name, as mkfifo fails on a path that exists.
        const std::string path = folder.File(fortran ? "f.fifo" : "c.fifo");
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        const std::string bytes = npy_test::File("<f4", fortran, rows);
        // Opening a FIFO for writing waits until it is opened for reading, and the other way
        // round, so one thread doing both in turn would hang. The thread uses path and bytes by
        // reference; both must live until the join.
        std::thread writer([&] {
            std::ofstream out(path, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        });
        npy::OpenedNpy opened = npy::OpenNpy(path);
        ASSERT_TRUE(opened.file) << opened.error;
        npy::NpyRowSource source = npy::OpenRows(std::move(opened), path);
        if (fortran) {
            EXPECT_FALSE(source.source);
            EXPECT_EQ(source.error, "cannot read '" + path +
                                        "': a 2-D array in Fortran order is read from a file, not a pipe "
                                        "(save it in C order, or name the file)");
            // Lets go of whatever the refused result still holds before the writer is joined.
            source = {};
        } else {
            ASSERT_TRUE(source.source) << source.error;
            EXPECT_EQ(ReadAllRows(*source.source).rows, rows);
            // Bytes read from a pipe are gone, so Restart must report failure here, while the
            // tests on files need it to succeed.
            EXPECT_FALSE(source.source->Restart());
        }
        writer.join();
    }
}

// Random shapes, types and orders, and bodies cut anywhere, against the plain
// model: row k is the k-th C values in C order; the whole rows come first.
TEST(NpyRandomTest, RandomArraysGiveTheModelsRows)
{
    const stream_test::TempFolder folder;
    // The fixed seed gives the same sequence in each run, so a failing round can be repeated.
    // Adding or moving a call to random() changes the rounds that follow.
    std::mt19937 random(20261218);
    for (int round = 0; round < 200; ++round) {
        const std::string descr = kTypes[random() % 6];
        const bool fortran = random() % 2 == 0;
        const std::size_t r = 1 + random() % 40;
        const std::size_t c = 1 + random() % 40;
        Rows rows(r, std::vector<double>(c));
        // Values run from -100 to 99, which the signed and float types hold exactly. The cast to
        // int comes before the subtraction because unsigned arithmetic would wrap below 100. For
        // "|u1" the signs are dropped next, giving 0 to 100.
        for (auto& row : rows)
            for (double& v : row)
                v = static_cast<double>(static_cast<int>(random() % 200) - 100);
        if (descr == "|u1")
            for (auto& row : rows)
                for (double& v : row)
                    v = std::abs(v);
        const std::string whole =
            npy_test::File(descr, fortran, rows, false, 1 + static_cast<int>(random() % 3));
        const std::size_t element = npy_test::Element(descr, 0).size();
        // Found by subtraction, since the header's length varies with the shape, the type and the
        // format version: the length field has 2 bytes in version 1 and 4 in versions 2 and 3.
        const std::size_t headerBytes = whole.size() - r * c * element;
        // About one round in three is cut, to between 0 and one byte less than the full body, so
        // the cut may fall inside an element or leave no body at all.
        const std::size_t cut = random() % 3 == 0 ? random() % (r * c * element) : r * c * element;
        const std::string path = folder.Write("r.npy", whole.substr(0, headerBytes + cut));
        npy::NpyRowSource opened = npy::OpenRows(Open(path), path);
        ASSERT_TRUE(opened.source) << opened.error;
        const ReadRows read = ReadAllRows(*opened.source);
        // Row k's last element is element (k, c - 1): at k c + c - 1 in C order, (c - 1) r + k in Fortran.
        std::size_t wholeRows = 0;
        const bool oneLayout = r == 1 || c == 1;
        // A row is whole when the bytes up to the end of its last element fit in the cut. For 3 x
        // 4 "<f4" cut to 40 bytes, Fortran row 0 needs (9 + 1) * 4 = 40 and fits, and row 1 needs
        // 44; in C order row 1 needs 32 and row 2 needs 48. The need grows with the row, so the
        // count may stop at the first that fails.
        while (wholeRows < r &&
               ((fortran && !oneLayout ? (c - 1) * r + wholeRows : wholeRows * c + c - 1) + 1) * element <=
                   cut)
            ++wholeRows;
        ASSERT_EQ(read.rows, Rows(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(wholeRows)))
            << descr << (fortran ? " F " : " C ") << r << "x" << c << " cut " << cut;
        // However many rows the cut leaves incomplete, a single malformed event is expected, and
        // none for a full body.
        EXPECT_EQ(read.malformed.size(), wholeRows < r ? 1u : 0u);
        EXPECT_TRUE(read.ended);
    }
}

}  // namespace
