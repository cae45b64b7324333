// The .npy header parser: headers as numpy writes them and in every form its
// grammar allows, headers that are refused with their reason, and every
// beginning of a header asking for no byte past it.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "app/npy/npy_header.h"
#include "tests/npy/npy_bytes.h"

namespace {

using npy::ElementType;
using npy::HeaderParse;
using npy_test::Header;

// Views the string's chars as unsigned bytes without copying them, so a byte such as 0x93 compares
// as 147 rather than as a negative char. The view is good only for the length of the call: the
// tests below pass temporaries such as c.bytes + "BODY", which are gone once the statement ends.
HeaderParse Parse(const std::string& bytes)
{
    return npy::ParseNpyHeader(
        std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

struct GoodCase {
    // Becomes the test's name in gtest, so it may hold only letters, digits and underscores, and
    // must be unique within its table.
    const char* name;
    // The header alone, from the magic to its last byte; the test adds body bytes itself and takes
    // this size as the expected start of the body.
    std::string bytes;
    ElementType type;
    bool fortran;
    std::vector<std::uint64_t> shape;
};

// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as
// GoodCase. Without it a failing case would be printed as a dump of the struct's raw bytes.
void PrintTo(const GoodCase& c, std::ostream* out)
{
    *out << c.name;
}

class GoodHeaderTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodHeaderTest, GivesTypeOrderShapeAndWhereTheBodyStarts)
{
    const GoodCase& c = GetParam();
    // Four bytes follow the header so that its end and the input's end differ: a parser that gave
    // the input's length as the header's size would be 4 too high in the last check.
    const HeaderParse parse = Parse(c.bytes + "BODY");
    // Fatal, because the header's fields are compared only for a parse that succeeded; the
    // parser's own reason is shown when it did not.
    ASSERT_EQ(parse.status, HeaderParse::Status::Header) << parse.problem;
    EXPECT_EQ(parse.header.type, c.type);
    EXPECT_EQ(parse.header.fortranOrder, c.fortran);
    EXPECT_EQ(parse.header.shape, c.shape);
    EXPECT_EQ(parse.header.bytes, c.bytes.size());
}

// LargestDimension is 2^63 - 1, the last value accepted; DimensionTooLarge in kBad is one above
// it. NoPadding is put together by hand: 6 bytes of magic, 2 of version and the little-endian
// length 0x0032 = 50, exactly the dict's 50 characters, so the body would start at byte 60. Its
// prefix is given the explicit length 10 because it holds zero bytes, at which a plain C string
// would end.
const GoodCase kGood[] = {
    {"AsNumpyWritesIt",
     Header("{'descr': '<f4', 'fortran_order': False, 'shape': (3, 600), }"),
     ElementType::F4,
     false,
     {3, 600}},
    {"Version2",
     Header("{'descr': '<f8', 'fortran_order': True, 'shape': (2, 5), }", 2),
     ElementType::F8,
     true,
     {2, 5}},
    {"Version3",
     Header("{'descr': '<i2', 'fortran_order': False, 'shape': (7,), }", 3),
     ElementType::I2,
     false,
     {7}},
    {"KeysInAnotherOrder",
     Header("{'shape': (4,), 'fortran_order': False, 'descr': '<i4'}"),
     ElementType::I4,
     false,
     {4}},
    {"DoubleQuotes",
     Header(R"({"descr": "|u1", "fortran_order": False, "shape": (1, 1)})"),
     ElementType::U1,
     false,
     {1, 1}},
    {"NoSpaces",
     Header("{'descr':'|i1','fortran_order':False,'shape':(2,3)}"),
     ElementType::I1,
     false,
     {2, 3}},
    {"SpacesTabsAndNewlines",
     Header("{ 'descr' :\t'<f4' ,\n 'fortran_order' : True , 'shape' : ( 2 , 3 , ) , }"),
     ElementType::F4,
     true,
     {2, 3}},
    {"TrailingCommaInATwoTuple",
     Header("{'descr': '<f4', 'fortran_order': False, 'shape': (2, 3,)}"),
     ElementType::F4,
     false,
     {2, 3}},
    {"Python2Longs",
     Header("{'descr': '<f4', 'fortran_order': False, 'shape': (2L, 3L), }"),
     ElementType::F4,
     false,
     {2, 3}},
    {"EmptyShape",
     Header("{'descr': '<f4', 'fortran_order': False, 'shape': (), }"),
     ElementType::F4,
     false,
     {}},
    {"ThreeDimensions",
     Header("{'descr': '<f4', 'fortran_order': False, 'shape': (2, 3, 4), }"),
     ElementType::F4,
     false,
     {2, 3, 4}},
    {"LargestDimension",
     Header("{'descr': '<f4', 'fortran_order': False, 'shape': (9223372036854775807,), }"),
     ElementType::F4,
     false,
     {9223372036854775807ULL}},
    {"NoPadding",
     std::string("\x93NUMPY\x01\x00\x32\x00", 10) + "{'descr':'<f4','fortran_order':False,'shape':(1,)}",
     ElementType::F4,
     false,
     {1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, GoodHeaderTest, ::testing::ValuesIn(kGood),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string bytes;
    // The whole message, compared exactly, so rewording one in the parser means changing it here
    // too.
    std::string problem;
};

void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << c.name;
}

class BadHeaderTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadHeaderTest, IsRefusedSayingWhy)
{
    const BadCase& c = GetParam();
    // Nothing is appended here: the bytes given must be enough for a refusal, and an answer of
    // NeedMore fails the case.
    const HeaderParse parse = Parse(c.bytes);
    ASSERT_EQ(parse.status, HeaderParse::Status::Bad);
    EXPECT_EQ(parse.problem, c.problem);
}

std::string WithDict(const std::string& dict)
{
    return Header(dict);
}

// A std::string, so that + joins it to the literals below. It must be defined before kBad, which
// reads it while being initialized; within one file such objects are initialized in order of
// definition.
const std::string kNotDict = "the header's dict ";

// The cases without a dict show how early a refusal comes: TextFile after 6 bytes, the versions
// after 8. HeaderTooLong has only its 12-byte prefix: the length ff ff 01 00 is 131071, and with
// the prefix 131083. In UnendedString the key runs on to the quote before <f4, so the string does
// end, and what is missing is the ':' after it. The doubled backslash in Backslash is a single one
// in the bytes.
const BadCase kBad[] = {
    {"BadMagic", std::string("\x93NUMPZ\x01\x00", 8),
     "not a numpy .npy file (it does not begin with \\x93NUMPY)"},
    {"TextFile", "1,2,3\n", "not a numpy .npy file (it does not begin with \\x93NUMPY)"},
    {"Version4", std::string("\x93NUMPY\x04\x00", 8),
     "version 4.0 of the .npy format is not read (1.0, 2.0 and 3.0 are)"},
    {"Version1Point1", std::string("\x93NUMPY\x01\x01", 8),
     "version 1.1 of the .npy format is not read (1.0, 2.0 and 3.0 are)"},
    {"Version0", std::string("\x93NUMPY\x00\x00", 8),
     "version 0.0 of the .npy format is not read (1.0, 2.0 and 3.0 are)"},
    {"HeaderTooLong", std::string("\x93NUMPY\x02\x00\xff\xff\x01\x00", 12),
     "its header of 131083 bytes is longer than the 65536 that are read"},
    {"BigEndian", WithDict("{'descr': '>f4', 'fortran_order': False, 'shape': (3,), }"),
     kNotDict +
         "names the element type '>f4', which is not read ('<f4', '<f8', '<i2', '<i4', '|u1' and '|i1' are)"},
    {"HalfFloat", WithDict("{'descr': '<f2', 'fortran_order': False, 'shape': (3,), }"),
     kNotDict +
         "names the element type '<f2', which is not read ('<f4', '<f8', '<i2', '<i4', '|u1' and '|i1' are)"},
    {"Structured", WithDict("{'descr': [('a', '<f4')], 'fortran_order': False, 'shape': (3,), }"),
     kNotDict + "has a value that is not a quoted string where one belongs"},
    {"MissingShape", WithDict("{'descr': '<f4', 'fortran_order': False, }"),
     kNotDict + "lacks one of 'descr', 'fortran_order' and 'shape'"},
    {"ExtraKey", WithDict("{'descr': '<f4', 'fortran_order': False, 'shape': (3,), 'x': 1}"),
     kNotDict + "has the key 'x' where only 'descr', 'fortran_order' and 'shape' belong, once each"},
    {"KeyTwice", WithDict("{'descr': '<f4', 'descr': '<f4', 'fortran_order': False, 'shape': (3,)}"),
     kNotDict + "has the key 'descr' where only 'descr', 'fortran_order' and 'shape' belong, once each"},
    {"FortranOrderLowerCase", WithDict("{'descr': '<f4', 'fortran_order': false, 'shape': (3,)}"),
     kNotDict + "has a 'fortran_order' that is neither True nor False"},
    {"ShapeNotATuple", WithDict("{'descr': '<f4', 'fortran_order': False, 'shape': 3}"),
     kNotDict + "has a 'shape' that is not a tuple"},
    {"ParenthesisedNumber", WithDict("{'descr': '<f4', 'fortran_order': False, 'shape': (3)}"),
     kNotDict + "has a 'shape' that is not a tuple"},
    {"NegativeDimension", WithDict("{'descr': '<f4', 'fortran_order': False, 'shape': (-3,)}"),
     kNotDict + "has a 'shape' that is not a tuple of whole numbers"},
    {"DimensionTooLarge",
     WithDict("{'descr': '<f4', 'fortran_order': False, 'shape': (9223372036854775808,)}"),
     kNotDict + "has a dimension above 9223372036854775807"},
    {"TwoCommas", WithDict("{'descr': '<f4', 'fortran_order': False, 'shape': (3,,)}"),
     kNotDict + "has a 'shape' that is not a tuple of whole numbers"},
    {"NoBrace", WithDict("'descr': '<f4', 'fortran_order': False, 'shape': (3,)"),
     kNotDict + "lacks '{' at its start"},
    {"NoClosingBrace", WithDict("{'descr': '<f4', 'fortran_order': False, 'shape': (3,)"),
     kNotDict + "lacks '}' at its end"},
    {"TextAfterTheDict", WithDict("{'descr': '<f4', 'fortran_order': False, 'shape': (3,)} x"),
     kNotDict + "is followed by more than white space"},
    {"UnendedString", WithDict("{'descr: '<f4'}"), kNotDict + "lacks ':' after a key"},
    {"Backslash", WithDict("{'de\\scr': '<f4'}"),
     kNotDict + "has a string that does not end, or holds a backslash"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadHeaderTest, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// Every beginning of a header asks for more, and for no more than the header.
TEST(NpyHeaderTest, EveryBeginningAsksForMoreBytesWithinTheHeader)
{
    // Version 1 stores the header's length in 2 bytes, versions 2 and 3 in 4, so the beginnings
    // that stop inside the length field differ.
    for (const int major : {1, 2, 3}) {
        const std::string whole = Header(npy_test::Dict("<f4", false, {2, 3}), major);
        // Starts at the empty input and stops one byte short of the whole header, so every cut is
        // tried, including those inside the magic and the length.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const HeaderParse parse = Parse(whole.substr(0, n));
            ASSERT_EQ(parse.status, HeaderParse::Status::NeedMore)
                << "version " << major << ", " << n << " bytes";
            // The need is a total counted from the file's first byte, not an amount to add. It
            // must exceed n, or a caller that reads up to it and parses again would never get
            // further.
            EXPECT_GT(parse.need, n);
            EXPECT_LE(parse.need, whole.size());
        }
        // The header with no body after it is already complete, which puts the change from
        // NeedMore to Header at exactly its last byte.
        EXPECT_EQ(Parse(whole).status, HeaderParse::Status::Header);
    }
}

}  // namespace
