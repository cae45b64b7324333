// A .npy array in the window's reading: a body cut short draws its whole rows,
// then reports the rest once as a malformed row, in the note and on standard
// error, as an f32 record cut short is.

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "app/input/live_input.h"
#include "app/npy/npy_file.h"
#include "app/npy/npy_sources.h"
#include "app/sweep/sweep.h"
#include "app/sweep/sweep_grid.h"
#include "tests/npy/npy_bytes.h"
#include "tests/stream/temp_folder.h"

namespace {

TEST(NpyLiveInputTest, ACutBodyDrawsTheWholeRowsAndReportsTheRest)
{
    const stream_test::TempFolder folder;
    const std::vector<std::vector<double>> rows = {{0, 0.5, 1}, {1, 0.5, 0}, {0.25, 0.25, 0.25}};
    const std::string whole = npy_test::File("<f8", false, rows);
    const std::string path = folder.Write("cut.npy", whole.substr(0, whole.size() - 5));
    npy::NpyRowSource opened = npy::OpenRows(npy::OpenNpy(path), path);
    ASSERT_TRUE(opened.source) << opened.error;
    std::ostringstream messages;
    input::LiveInput live(std::move(opened.source), input::kDefaultRange, messages);

    std::vector<std::uint8_t> pixels(600 * 400);
    std::array<std::uint8_t*, 400> table{};
    for (std::size_t y = 0; y < table.size(); ++y)
        table[y] = pixels.data() + y * 600;
    std::int32_t sweepCount = 0;
    sweep::GridKeeper grid;
    std::vector<input::LiveInput::Step> steps;
    for (int n = 0; n < 10 && !live.Ended(); ++n)
        steps.push_back(live.DrawNext(table.data(), sweepCount, sweep::kRunFade, grid));

    using Step = input::LiveInput::Step;
    EXPECT_EQ(steps, (std::vector<Step>{Step::Drawn, Step::Drawn, Step::Ended}));
    EXPECT_EQ(live.SweepsDrawn(), 2);
    EXPECT_EQ(live.Skipped(), 1);
    EXPECT_EQ(live.Note(), "End of input: 2 sweeps drawn, 1 malformed row skipped.");
    EXPECT_EQ(messages.str(),
              "varnello: " + path + ":3: the input ends 5 bytes short of the array's 3 rows; skipped\n");
}

}  // namespace
