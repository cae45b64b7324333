/*
 * Checks the built step signal against values held independently of the code that fills it. The
 * fixture calls `BuildStepSignal` before each test, and the tests then read the shared
 * `StepSignal`: samples 0 to 399 are zero, 400 to 598 hold a transition of 199 entries, and those
 * from 599 on are one. One test parses the transition from text and compares the whole signal with
 * it, while others check single samples, the curve's shape and a second build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/sweep/step_signal.h"

namespace {

class StepSignalTest : public ::testing::Test {
protected:
    // Runs before each test, so a test can run alone or in any order.
    void SetUp() override { BuildStepSignal(); }
};

TEST_F(StepSignalTest, ListedSamples)
{
    struct Case {
        const char* name;
        std::size_t index;
        float value;
    };
    // Indices count from the start of the signal, so transition entry k sits at 400 + k: the peak,
    // entry 49, is sample 449.
    const Case cases[] = {
        {"first", 0, 0.0f},          {"last before step", 399, 0.0f},
        {"table start", 400, 0.0f},  {"second table entry", 401, 0.0002f},
        {"peak", 449, 1.0761f},      {"trough", 484, 0.9803f},
        {"table end", 598, 0.9951f}, {"settled", 599, 1.0f},
        {"last", 799, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepSignal[c.index], c.value) << c.name;
}

// The transition as published, ten entries a row, typed out as text and read
// back with strtof: written apart from the code's own table.
struct PublishedRow {
    std::size_t first;
    const char* values;
};

// `first` is the index of the row's first entry. The last row has nine entries, not ten, which
// makes 190 + 9 = 199.
const PublishedRow kPublished[] = {
    {0, "0.0000 0.0002 0.0012 0.0040 0.0088 0.0163 0.0267 0.0402 0.0567 0.0766"},
    {10, "0.0993 0.1252 0.1536 0.1846 0.2177 0.2530 0.2897 0.3279 0.3670 0.4070"},
    {20, "0.4472 0.4877 0.5279 0.5679 0.6070 0.6454 0.6826 0.7186 0.7531 0.7862"},
    {30, "0.8175 0.8471 0.8748 0.9008 0.9246 0.9467 0.9668 0.9850 1.0013 1.0158"},
    {40, "1.0285 1.0395 1.0488 1.0567 1.0630 1.0681 1.0717 1.0743 1.0756 1.0761"},
    {50, "1.0756 1.0744 1.0724 1.0699 1.0668 1.0634 1.0594 1.0553 1.0509 1.0465"},
    {60, "1.0418 1.0372 1.0325 1.0281 1.0235 1.0193 1.0151 1.0112 1.0074 1.0039"},
    {70, "1.0006 0.9976 0.9948 0.9924 0.9900 0.9881 0.9863 0.9849 0.9836 0.9826"},
    {80, "0.9817 0.9812 0.9807 0.9805 0.9803 0.9805 0.9806 0.9810 0.9813 0.9819"},
    {90, "0.9824 0.9831 0.9838 0.9846 0.9853 0.9861 0.9868 0.9877 0.9884 0.9893"},
    {100, "0.9900 0.9908 0.9914 0.9922 0.9927 0.9934 0.9939 0.9945 0.9949 0.9954"},
    {110, "0.9957 0.9961 0.9963 0.9966 0.9968 0.9970 0.9971 0.9973 0.9973 0.9974"},
    {120, "0.9973 0.9974 0.9973 0.9974 0.9972 0.9972 0.9970 0.9970 0.9968 0.9968"},
    {130, "0.9966 0.9965 0.9963 0.9963 0.9961 0.9960 0.9958 0.9958 0.9956 0.9956"},
    {140, "0.9954 0.9954 0.9952 0.9952 0.9950 0.9950 0.9949 0.9949 0.9948 0.9948"},
    {150, "0.9947 0.9948 0.9947 0.9947 0.9946 0.9947 0.9946 0.9947 0.9946 0.9947"},
    {160, "0.9946 0.9947 0.9947 0.9948 0.9947 0.9948 0.9947 0.9948 0.9948 0.9949"},
    {170, "0.9948 0.9949 0.9949 0.9950 0.9949 0.9950 0.9949 0.9950 0.9950 0.9951"},
    {180, "0.9950 0.9951 0.9950 0.9951 0.9950 0.9951 0.9950 0.9951 0.9951 0.9951"},
    {190, "0.9951 0.9951 0.9951 0.9951 0.9951 0.9951 0.9951 0.9951 0.9951"},
};

std::vector<float> PublishedTransition()
{
    std::vector<float> table;
    for (const auto& row : kPublished) {
        // The size so far must equal the row's stated start, so a dropped or extra number shows up
        // at the next row. The last row has no successor; the caller's check of the total covers
        // it.
        EXPECT_EQ(row.first, table.size()) << "rows out of order";
        std::istringstream words(row.values);
        for (std::string word; words >> word;)
            table.push_back(std::strtof(word.c_str(), nullptr));
    }
    return table;
}

TEST_F(StepSignalTest, SamplesAreZeroThenThePublishedTransitionThenOne)
{
    const std::vector<float> published = PublishedTransition();
    // Must stop the test on a mismatch: the loop below reads `published` up to index 598 - 400 =
    // 198.
    ASSERT_EQ(published.size(), 199u);
    for (std::size_t i = 0; i < StepSignal.size(); ++i) {
        const float expected = i < 400 ? 0.0f : i < 599 ? published[i - 400] : 1.0f;
        // The comparison is exact, with no tolerance, so a difference in the last bit of a sample
        // fails.
        EXPECT_EQ(StepSignal[i], expected) << "sample " << i;
    }
}

// Facts about the shape of the curve, each checked on the built signal.
TEST_F(StepSignalTest, ShapeOfTheTransition)
{
    // Takes an index into the transition, whereas the iterator differences below count from the
    // start of the signal.
    const auto at = [](std::size_t tableIndex) { return StepSignal[400 + tableIndex]; };
    EXPECT_TRUE(at(21) < 0.5f && at(22) > 0.5f) << "crosses 0.5 between entries 21 and 22";
    EXPECT_TRUE(at(37) < 1.0f && at(38) > 1.0f) << "crosses 1.0 between entries 37 and 38";
    EXPECT_TRUE(at(70) > 1.0f && at(71) < 1.0f) << "falls below 1.0 between entries 70 and 71";
    for (std::size_t i = 1; i <= 49; ++i)
        EXPECT_GE(at(i), at(i - 1)) << "rises without a fall up to the peak, entry " << i;
    // `max_element` returns the first of equal maxima, so this also fixes where the peak is first
    // reached.
    const auto peak = std::max_element(StepSignal.begin(), StepSignal.end());
    EXPECT_EQ(peak - StepSignal.begin(), 449);
    EXPECT_EQ(*peak, 1.0761f);
    // The search starts at the peak because the zeros before the step would otherwise be the
    // minimum; the end, 599, is exclusive.
    const auto trough = std::min_element(StepSignal.begin() + 449, StepSignal.begin() + 599);
    EXPECT_EQ(trough - StepSignal.begin(), 484);
    for (std::size_t i = 187; i <= 198; ++i)
        EXPECT_EQ(at(i), 0.9951f) << "settled entry " << i;
    EXPECT_EQ(StepSignal[599] - StepSignal[598], 1.0f - 0.9951f) << "the last step to 1.0";
}

TEST_F(StepSignalTest, RebuildingChangesNothing)
{
    // Taken after the fixture's build, so the call below is the second one and would expose a
    // build that adds to or depends on earlier contents.
    const auto before = StepSignal;
    BuildStepSignal();
    EXPECT_EQ(StepSignal, before);
}

}  // namespace
