// Access keys given to the captions of one menu level, worked out by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/access_keys.h"
#include "support/case_name.h"

namespace {

struct KeysCase {
    const char* name;
    std::vector<std::string> captions;
    std::vector<std::string> keyed;
};

void PrintTo(const KeysCase& c, std::ostream* out)
{
    *out << c.name;
}

class WithAccessKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(WithAccessKeysTest, GivesEachCaptionAFreeKey)
{
    EXPECT_EQ(WithAccessKeys(GetParam().captions), GetParam().keyed);
}

const KeysCase kCases[] = {
    {"Nothing", {}, {}},
    {"FirstCharacters", {"Unlimited", "Open"}, {"&Unlimited", "&Open"}},
    // 1 is taken by the first: the next word's start, then the one after it.
    {"SweepRates",
     {"Unlimited", "10,000 per second", "1,000 per second", "100 per second"},
     {"&Unlimited", "&10,000 per second", "1,000 &per second", "100 per &second"}},
    {"Persistences",
     {"32 Sweeps", "128 Sweeps", "512 Sweeps", "2,048 Sweeps", "Infinite"},
     {"&32 Sweeps", "&128 Sweeps", "&512 Sweeps", "&2,048 Sweeps", "&Infinite"}},
    {"PalettesAfterOpen",
     {"Open Palette File\u2026", "color1.pal", "vpdp.pal", "other.pal"},
     {"&Open Palette File\u2026", "&color1.pal", "&vpdp.pal", "o&ther.pal"}},
    // Letters count without case; the key keeps the caption's case.
    {"CaseDoesNotMatter", {"apple", "Avocado", "APRICOT"}, {"&apple", "A&vocado", "A&PRICOT"}},
    // Word starts taken: the first free character anywhere, punctuation skipped.
    {"InsideAWord", {"ab", "a-b", "a.b.c"}, {"&ab", "a-&b", "a.b.&c"}},
    {"NoFreeCharacterLeft", {"ab", "ba", "b-a"}, {"&ab", "&ba", "b-a"}},
    {"AmpersandsAreDoubled", {"R&D", "&"}, {"&R&&D", "&&"}},
    {"KeyAfterADoubledAmpersand", {"&x"}, {"&&&x"}},
    // Bytes of a multibyte character are never keys.
    {"NonAsciiSkipped", {"\xC3\xA9t\xC3\xA9"}, {"\xC3\xA9&t\xC3\xA9"}},
    {"Empty", {""}, {""}},
};

INSTANTIATE_TEST_SUITE_P(Levels, WithAccessKeysTest, ::testing::ValuesIn(kCases), test_support::CaseName());

}  // namespace
