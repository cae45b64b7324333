#include <gtest/gtest.h>

#include <algorithm>

#include "app/step_signal.h"

namespace {

class StepSignalTest : public ::testing::Test {
protected:
    void SetUp() override { BuildStepSignal(); }
};

TEST_F(StepSignalTest, ListedSamples)
{
    struct Case {
        const char* name;
        std::size_t index;
        float value;
    };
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

TEST_F(StepSignalTest, TransitionIsTheTableExactly)
{
    for (std::size_t i = 0; i < kStepTableLength; ++i)
        EXPECT_EQ(StepSignal[kStepStart + i], StepTable[i]) << i;
    EXPECT_TRUE(std::all_of(StepSignal.begin(), StepSignal.begin() + 400, [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(std::all_of(StepSignal.begin() + 599, StepSignal.end(), [](float v) { return v == 1.0f; }));
}

TEST_F(StepSignalTest, BoundsAndRebuild)
{
    const auto [lo, hi] = std::minmax_element(StepSignal.begin(), StepSignal.end());
    EXPECT_EQ(*lo, 0.0f);
    EXPECT_EQ(*hi, 1.0761f);
    const auto before = StepSignal;
    BuildStepSignal();
    EXPECT_EQ(StepSignal, before);
}

}  // namespace
