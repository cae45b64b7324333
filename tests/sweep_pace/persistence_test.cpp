// The persistence of traces: how long a trace lasts under each choice when the
// sweeps' fades run (through the sweep's own FinishSweep), how the choices are
// named in the menu and on the command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "app/pace/persistence.h"
#include "app/sweep/sweep.h"
#include "support/case_name.h"
#include "tests/raster/picture.h"

namespace {

using rastertest::Picture;

Picture SweepPicture()
{
    return Picture(sweep::kPictureWidth, sweep::kPictureHeight, 0, 0);
}

TEST(Persistence, Is128SweepsWithTheDefaultFadeUntilChosen)
{
    EXPECT_EQ(Persistence, TraceLife::Sweeps128);
    EXPECT_EQ(FadeRuleOf(Persistence), sweep::kRunFade);
    EXPECT_EQ(sweep::kRunFade, (sweep::FadeRule{32, 2}));
}

struct LifeCase {
    const char* name;
    TraceLife life;
    std::int32_t every;   // sweeps between fades
    std::int32_t amount;  // per fade; 0: none
    std::int32_t sweeps;  // the sweeps after which a sample's 8 is gone; 0: never
    const char* caption;
    const char* option;
};

const LifeCase kLives[] = {
    {"Sweeps32", TraceLife::Sweeps32, 32, 8, 32, "32 Sweeps", "32"},
    {"Sweeps128", TraceLife::Sweeps128, 32, 2, 128, "128 Sweeps", "128"},
    {"Sweeps512", TraceLife::Sweeps512, 64, 1, 512, "512 Sweeps", "512"},
    {"Sweeps2048", TraceLife::Sweeps2048, 256, 1, 2048, "2,048 Sweeps", "2048"},
    {"Infinite", TraceLife::Infinite, 0, 0, 0, "Infinite", "infinite"},
};

void PrintTo(const LifeCase& c, std::ostream* out)
{
    *out << c.name;
}

class TraceLifeTest : public ::testing::TestWithParam<LifeCase> {};

// A sample's 8, deposited off the grid at the start of a run, fades exactly
// after the sweeps that bring the count to a multiple of the interval, and is
// gone after the life's number of sweeps, not one sweep earlier. Infinite
// never fades. The grid is drawn after every sweep. Sweeps here deposit
// nothing of their own: what follows the samples is what is checked.
TEST_P(TraceLifeTest, ASamplesTraceLastsItsLifeInSweeps)
{
    const LifeCase& c = GetParam();
    const sweep::FadeRule fade = FadeRuleOf(c.life);
    Picture pic = SweepPicture();
    pic.at(5, 380) = sweep::kSampleValue;
    pic.at(300, 380) = 255;
    std::int32_t count = 0;
    const int sweeps = c.sweeps == 0 ? 5000 : c.sweeps + 300;
    int fades = 0;
    for (int k = 1; k <= sweeps; ++k) {
        sweep::FinishSweep(pic.rows(), count, fade);
        ASSERT_EQ(count, k);
        if (c.amount > 0 && k % c.every == 0)
            ++fades;
        ASSERT_EQ(pic.at(5, 380), std::max(0, 8 - c.amount * fades)) << "sweep " << k;
        ASSERT_EQ(pic.at(300, 380), 255 - c.amount * fades) << "sweep " << k;
        if (c.sweeps != 0) {
            ASSERT_EQ(pic.at(5, 380) == 0, k >= c.sweeps) << "sweep " << k;
        }
        ASSERT_EQ(pic.at(43, 380), 1) << "grid, sweep " << k;
    }
    EXPECT_TRUE(pic.CanaryIntact());
}

// Started 600 below 2^31 - 1, the count wraps during the run, and the fades
// keep their interval across the wrap: 2^32 is a multiple of every interval.
TEST_P(TraceLifeTest, FadesKeepTheirIntervalWhenTheCountWraps)
{
    const LifeCase& c = GetParam();
    const sweep::FadeRule fade = FadeRuleOf(c.life);
    Picture pic = SweepPicture();
    pic.at(5, 380) = 255;
    std::int32_t count = INT32_MAX - 600;
    std::int64_t wide = count;  // the count without the wrap
    int fades = 0;
    for (int k = 1; k <= 1200; ++k) {
        sweep::FinishSweep(pic.rows(), count, fade);
        ++wide;
        if (c.amount > 0 && wide % c.every == 0)
            ++fades;
        ASSERT_EQ(pic.at(5, 380), std::max(0, 255 - c.amount * fades))
            << "sweep " << k << ", count " << count;
    }
    EXPECT_EQ(count, static_cast<std::int32_t>(wide - (std::int64_t{1} << 32)));
    if (c.amount > 0) {
        EXPECT_GE(fades, 1200 / c.every);
    }
}

TEST_P(TraceLifeTest, IsNamedInTheMenuAndOnTheCommandLine)
{
    EXPECT_EQ(TraceLifeCaption(GetParam().life), GetParam().caption);
    EXPECT_EQ(TraceLifeOfOption(GetParam().option), GetParam().life);
}

INSTANTIATE_TEST_SUITE_P(Lives, TraceLifeTest, ::testing::ValuesIn(kLives), test_support::CaseName());

TEST(TraceLifeOptionTest, TakesTheChoicesAsWrittenAndNothingElse)
{
    for (const char* text : {"", "0", "64", "100", "2,048", "0128", "+128", "128 ", " 128", "Infinite",
                             "INFINITE", "inf", "-1", "4096", "2048.0"})
        EXPECT_EQ(TraceLifeOfOption(text), std::nullopt) << "'" << text << "'";
}

TEST(TraceLivesTest, AreOfferedShortestFirstAndInfiniteLast)
{
    ASSERT_EQ(kTraceLives.size(), 5u);
    for (std::size_t i = 0; i < kTraceLives.size(); ++i)
        EXPECT_EQ(kTraceLives[i], kLives[i].life) << i;
}

}  // namespace
