// The rates offered in the menu and how they are named.

#include <gtest/gtest.h>

#include "app/pace/sweep_rate.h"

namespace {

// A rate of 0 means no limit. Nothing in these tests assigns SweepRate, so the check sees its
// initial value; a test that changes it would have to put it back.
TEST(SweepRate, IsUnlimitedUntilChosen)
{
    EXPECT_EQ(SweepRate, 0);
}

struct ChoicesCase {
    const char* name;
    std::int32_t current;
    // The whole menu in order: 0 first, then the rates from fastest to slowest.
    std::vector<std::int32_t> choices;
};

class SweepRateChoicesTest : public ::testing::TestWithParam<ChoicesCase> {};

TEST_P(SweepRateChoicesTest, OfferTheFixedRatesAndTheCurrentOneInItsPlace)
{
    // Comparing whole vectors makes a misplaced, missing or repeated rate fail.
    EXPECT_EQ(SweepRateChoices(GetParam().current), GetParam().choices);
}

// A current rate of 0 or 1000 is already offered and adds no entry; 500 goes between 1000 and 100,
// and 50000 goes after the leading 0.
INSTANTIATE_TEST_SUITE_P(Currents, SweepRateChoicesTest,
                         ::testing::Values(ChoicesCase{"Unlimited", 0, {0, 10000, 1000, 100}},
                                           ChoicesCase{"Offered", 1000, {0, 10000, 1000, 100}},
                                           ChoicesCase{"Fastest", 50000, {0, 50000, 10000, 1000, 100}},
                                           ChoicesCase{"Between", 500, {0, 10000, 1000, 500, 100}},
                                           ChoicesCase{"Slowest", 1, {0, 10000, 1000, 100, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CaptionCase {
    std::int32_t rate;
    const char* caption;
};

class SweepRateCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(SweepRateCaptionTest, SetsThousandsOffByCommas)
{
    EXPECT_EQ(SweepRateCaption(GetParam().rate), GetParam().caption);
}

// 999 and 1000 sit on either side of the first comma; 2147483647, the largest 32-bit rate, needs
// three.
INSTANTIATE_TEST_SUITE_P(
    Rates, SweepRateCaptionTest,
    ::testing::Values(CaptionCase{0, "Unlimited"}, CaptionCase{1, "1 per second"},
                      CaptionCase{100, "100 per second"}, CaptionCase{999, "999 per second"},
                      CaptionCase{1000, "1,000 per second"}, CaptionCase{10000, "10,000 per second"},
                      CaptionCase{123456, "123,456 per second"}, CaptionCase{1000000, "1,000,000 per second"},
                      CaptionCase{2147483647, "2,147,483,647 per second"}));

}  // namespace
