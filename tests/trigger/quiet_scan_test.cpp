// The scan's lanes path against its scalar path, and both against the
// definition: the first value of interest among NaNs, infinities, values at
// and next to every threshold, negative zero, subnormals and the largest
// doubles, at every position of short and long stretches.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/trigger/quiet_scan.h"

namespace {

using trigger::ScanPath;
using trigger::ScanThresholds;

// Serves both as a sample and as a threshold that is switched off, since no finite value goes
// beyond an infinity.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The thresholds of every state of the flags for a level and hysteresis.
std::vector<ScanThresholds> States(double level, double hysteresis)
{
    // Each slope contributes three states, which makes nine combinations. For level 0.25 and
    // hysteresis 0.5, an armed rising slope watches 0.25 and has its arming threshold at -inf; one
    // that may arm watches -0.25 and has its level at +inf; an unused one has both switched off.
    // The falling slope mirrors this with 0.25 and 0.75.
    std::vector<ScanThresholds> states;
    for (int rising = 0; rising < 3; ++rising)  // armed, may arm, unused
        for (int falling = 0; falling < 3; ++falling)
            states.push_back(ScanThresholds{rising == 0 ? level : kInf, falling == 0 ? level : -kInf,
                                            rising == 1 ? level - hysteresis : -kInf,
                                            falling == 1 ? level + hysteresis : kInf});
    return states;
}

// Tests one value at a time with the library's own predicate, so it checks how the paths search
// and not the predicate itself. It returns the length when nothing is found, hence 0 for an empty
// stretch.
std::size_t ByDefinition(const std::vector<double>& x, const ScanThresholds& t)
{
    for (std::size_t i = 0; i < x.size(); ++i)
        if (trigger::IsOfInterest(x[i], t))
            return i;
    return x.size();
}

TEST(QuietScan, OneSpecialValueAtEveryPosition)
{
    // 0.25 and 0.5 are exact in binary, and so are the thresholds -0.25 and 0.75; the neighbours
    // taken with nextafter are then truly one step away.
    const double level = 0.25;
    const double hysteresis = 0.5;
    const std::vector<double> special{std::numeric_limits<double>::quiet_NaN(),
                                      -std::numeric_limits<double>::quiet_NaN(),
                                      kInf,
                                      -kInf,
                                      level,
                                      std::nextafter(level, kInf),
                                      std::nextafter(level, -kInf),
                                      level - hysteresis,
                                      std::nextafter(level - hysteresis, -kInf),
                                      level + hysteresis,
                                      std::nextafter(level + hysteresis, kInf),
                                      std::numeric_limits<double>::max(),
                                      -std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::denorm_min(),
                                      -0.0,
                                      0.0};
    for (const ScanThresholds& t : States(level, hysteresis))
        for (const double v : special)
            for (const std::size_t length : {1, 3, 4, 5, 15, 16, 17, 31, 33, 70}) {
                // An AVX2 register holds four doubles. The lengths lie on and beside multiples of
                // 4 and 16, and moving the special through every position puts it in each lane and
                // in any remainder.
                for (std::size_t at = 0; at < length; ++at) {
                    std::vector<double> x(length,
                                          level - hysteresis * 0.5);  // inside the band, above armBelow
                    x[at] = v;
                    // The answer is not simply `at`: whether the special or the filler counts
                    // depends on the thresholds in force, so it is worked out anew for each
                    // stretch.
                    const std::size_t want = ByDefinition(x, t);
                    for (const ScanPath path : {ScanPath::kScalar, ScanPath::kAvx2})
                        ASSERT_EQ(trigger::FirstOfInterest(x, t, path), want)
                            << trigger::ScanPathName(path) << ": " << v << " at " << at << " of " << length;
                }
            }
}

TEST(QuietScan, RandomStretchesAlike)
{
    if (!trigger::ScanPathRunsHere(ScanPath::kAvx2))
        GTEST_SKIP() << "no AVX2 here: only the scalar path runs";
    // A fixed seed, so that the round printed on failure can be reached again by running the test.
    std::mt19937_64 rng(99);
    std::normal_distribution<double> noise(0.0, 1.0);
    for (int round = 0; round < 2000; ++round) {
        const double level = noise(rng);
        // The absolute value keeps the band from turning inside out, with level - hysteresis never
        // above level + hysteresis.
        const double hysteresis = std::abs(noise(rng)) * 2.0;
        // Length 0 is included, where the result must be 0.
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 300)(rng);
        std::vector<double> x(n);
        // The deviation is a fifth of the hysteresis, which puts the arming thresholds five
        // deviations away. States that wait only to arm therefore see long quiet runs.
        for (double& v : x)
            v = level + noise(rng) * 0.2 * hysteresis;
        // Up to three values are replaced by NaN or by noise twenty times as wide, which often
        // passes a threshold. The n > 0 test matters because n - 1 would wrap around for an empty
        // stretch.
        for (int k = std::uniform_int_distribution<int>(0, 3)(rng); k > 0 && n > 0; --k)
            x[std::uniform_int_distribution<std::size_t>(0, n - 1)(rng)] =
                std::uniform_int_distribution<int>(0, 1)(rng) == 0 ? std::numeric_limits<double>::quiet_NaN()
                                                                   : level + noise(rng) * 4.0 * hysteresis;
        for (const ScanThresholds& t : States(level, hysteresis)) {
            const std::size_t want = ByDefinition(x, t);
            // Each path is held to the definition on its own, so a mistake common to both would
            // still show.
            ASSERT_EQ(trigger::FirstOfInterest(x, t, ScanPath::kScalar), want);
            ASSERT_EQ(trigger::FirstOfInterest(x, t, ScanPath::kAvx2), want) << "round " << round;
        }
    }
}

TEST(QuietScan, FastestPathRunsHere)
{
    // The path chosen as fastest must be one this processor can run, and the scalar path must run
    // on any.
    EXPECT_TRUE(trigger::ScanPathRunsHere(trigger::FastestScanPath()));
    EXPECT_TRUE(trigger::ScanPathRunsHere(ScanPath::kScalar));
}

}  // namespace
