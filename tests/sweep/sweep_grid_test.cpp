// The grid kept from sweep to sweep against the whole grid drawn after every
// sweep: two pictures take the same sweeps, one finished with the whole grid
// (FinishSweep without a keeper), the other with its grid kept by a
// GridKeeper, and they must hold the same bytes after every sweep. The program's
// own sweeps from seeded sources, the user's sweeps built to land on every grid
// line and every corner of the picture, and random ones; under the fades of
// every persistence, with runs ended by Stop's fade-out, by Clear or by nothing,
// and with the picture written behind the keeper's back.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/input/sweep_mapping.h"
#include "app/pace/persistence.h"
#include "app/sweep/step_signal.h"
#include "app/sweep/sweep.h"
#include "app/sweep/sweep_grid.h"
#include "raster/raster.h"
#include "support/grid.h"
#include "tests/raster/picture.h"

namespace {

using rastertest::Picture;
using sweep::kPictureHeight;
using sweep::kPictureWidth;
using test_support::kGridColumns;
using test_support::kGridRows;

constexpr std::size_t kPixels = static_cast<std::size_t>(kPictureWidth) * kPictureHeight;
constexpr std::int32_t kTopBlock = kPictureHeight - 2;
using InputRows = std::array<std::int32_t, input::kColumns>;

// The fades of every persistence, in the menu's order.
std::vector<sweep::FadeRule> EveryFade()
{
    std::vector<sweep::FadeRule> fades;
    fades.reserve(kTraceLives.size());
    for (const TraceLife life : kTraceLives)
        fades.push_back(FadeRuleOf(life));
    return fades;
}

// One flat 600 x 400 picture (what the fades need) inside canary bytes.
Picture SweepPicture()
{
    return Picture(kPictureWidth, kPictureHeight, 0, 0);
}

// The same sweeps on two pictures: `whole` gets the whole grid after every
// sweep, `kept` the grid of `grid`.
class TwoPictures {
public:
    TwoPictures() : whole_(SweepPicture()), kept_(SweepPicture()) {}

    Picture& Whole() { return whole_; }
    Picture& Kept() { return kept_; }
    sweep::GridKeeper& Grid() { return grid_; }

    // A new Run: the counts from 0.
    void StartRun()
    {
        wholeCount_ = 0;
        keptCount_ = 0;
    }

    // One of the program's own sweeps, from two sources in the same state.
    void OwnSweep(const sweep::SweepPlotter& plotter, sweep::GaussianSource& forWhole,
                  sweep::GaussianSource& forKept, const sweep::FadeRule& fade)
    {
        plotter.DrawSweep(whole_.rows(), forWhole, wholeCount_, fade);
        plotter.DrawSweep(kept_.rows(), forKept, keptCount_, fade, grid_);
    }

    // One of the user's sweeps, its rows given (input::kNotDrawn: left out).
    void InputSweep(const InputRows& rows, const sweep::FadeRule& fade)
    {
        input::DepositSweep(whole_.rows(), rows);
        sweep::FinishSweep(whole_.rows(), wholeCount_, fade);
        input::DepositSweep(kept_.rows(), rows);
        sweep::FinishSweep(kept_.rows(), keptCount_, fade, sweep::SweepBlocks{0, rows}, grid_);
    }

    // Stop: the 64 passes of the fade-out.
    void FadeOut()
    {
        for (int pass = 0; pass < sweep::kStopPasses; ++pass) {
            sweep::FadeOutPass(whole_.rows());
            sweep::FadeOutPass(kept_.rows(), grid_);
        }
    }

    void Clear()
    {
        sweep::ClearPicture(whole_.rows());
        sweep::ClearPicture(kept_.rows(), grid_);
    }

    // Empty when both pictures hold the same bytes; else where they first differ.
    std::string Difference() const
    {
        const std::uint8_t* a = whole_.rows()[0];
        const std::uint8_t* b = kept_.rows()[0];
        if (std::memcmp(a, b, kPixels) == 0 && wholeCount_ == keptCount_)
            return {};
        std::ostringstream out;
        for (std::size_t i = 0; i < kPixels; ++i) {
            if (a[i] != b[i]) {
                out << "pixel (" << i % kPictureWidth << ", " << i / kPictureWidth << "): whole grid "
                    << int{a[i]} << ", kept grid " << int{b[i]};
                break;
            }
        }
        out << "; counts " << wholeCount_ << " and " << keptCount_;
        return out.str();
    }

private:
    Picture whole_;
    Picture kept_;
    sweep::GridKeeper grid_;
    std::int32_t wholeCount_ = 0;
    std::int32_t keptCount_ = 0;
};

sweep::SweepPlotter Plotter()
{
    BuildStepSignal();
    return sweep::SweepPlotter(sweep::Signal(StepSignal));
}

// 10^5 of the program's own sweeps in ten runs of seeded sources, the
// persistence changing every 2,500 sweeps (mid-run too) through all five; the
// runs ended in turn by Stop's fade-out, by Clear and by nothing.
TEST(GridKeeperTest, OwnSeededSweepsMatchTheWholeGridAfterEverySweep)
{
    const sweep::SweepPlotter plotter = Plotter();
    const std::vector<sweep::FadeRule> fades = EveryFade();
    TwoPictures pictures;
    constexpr int kRuns = 10;
    constexpr int kSweepsPerRun = 10'000;
    int fadeOuts = 0;
    int clears = 0;
    for (int run = 0; run < kRuns; ++run) {
        const sweep::Pcg32 generator(static_cast<std::uint64_t>(1000 + run), 54u);
        sweep::GaussianSource forWhole(generator);
        sweep::GaussianSource forKept(generator);
        pictures.StartRun();
        for (int k = 0; k < kSweepsPerRun; ++k) {
            const int sweep = run * kSweepsPerRun + k;
            const sweep::FadeRule& fade = fades[static_cast<std::size_t>(sweep / 2500) % fades.size()];
            pictures.OwnSweep(plotter, forWhole, forKept, fade);
            const std::string difference = pictures.Difference();
            ASSERT_TRUE(difference.empty()) << "run " << run << ", sweep " << k << ": " << difference;
        }
        if (run % 3 == 0) {
            pictures.FadeOut();
            ++fadeOuts;
        } else if (run % 3 == 1) {
            pictures.Clear();
            ++clears;
        }
        const std::string difference = pictures.Difference();
        ASSERT_TRUE(difference.empty()) << "after run " << run << ": " << difference;
    }
    EXPECT_EQ(fadeOuts, 4);
    EXPECT_EQ(clears, 3);
    EXPECT_TRUE(pictures.Whole().CanaryIntact());
    EXPECT_TRUE(pictures.Kept().CanaryIntact());
}

InputRows NothingDrawn()
{
    InputRows rows;
    rows.fill(input::kNotDrawn);
    return rows;
}

// The user's sweeps built to touch the grid everywhere a block can: all 600
// blocks on the row below and on each grid row; the two blocks that touch each
// grid column, at the bottom, the top and the middle; each corner alone; the
// four corners at once. Named, so that a failure says which.
struct BuiltSweep {
    std::string name;
    InputRows rows;
};

std::vector<BuiltSweep> BuiltSweeps()
{
    std::vector<BuiltSweep> sweeps;
    for (const int r : kGridRows) {
        for (const int y : {r - 1, r}) {
            if (y < 0 || y > kTopBlock)
                continue;
            InputRows rows;
            rows.fill(y);
            sweeps.push_back({"every block at row " + std::to_string(y), rows});
        }
    }
    for (const int c : kGridColumns) {
        for (const int y : {0, 150, kTopBlock}) {
            InputRows rows = NothingDrawn();
            for (const int j : {c - 1, c})
                if (j >= 0)
                    rows[static_cast<std::size_t>(j)] = y;
            sweeps.push_back({"column " + std::to_string(c) + " at row " + std::to_string(y), rows});
        }
    }
    const std::array<std::pair<int, int>, 4> corners{{{0, 0}, {599, 0}, {0, kTopBlock}, {599, kTopBlock}}};
    InputRows allCorners = NothingDrawn();
    for (const auto& [column, row] : corners) {
        InputRows rows = NothingDrawn();
        rows[static_cast<std::size_t>(column)] = row;
        allCorners[static_cast<std::size_t>(column)] = row;
        sweeps.push_back(
            {"corner block at column " + std::to_string(column) + ", row " + std::to_string(row), rows});
    }
    sweeps.push_back({"the four corner blocks", allCorners});
    sweeps.push_back({"nothing drawn", NothingDrawn()});
    return sweeps;
}

// Seeded random sweeps of the user's: each column drawn with a chance that
// changes from sweep to sweep, at any row a block can take.
InputRows RandomSweep(std::mt19937& random)
{
    std::uniform_int_distribution<int> row(0, kTopBlock);
    std::uniform_int_distribution<int> percent(0, 100);
    const int drawn = percent(random);
    InputRows rows;
    for (std::int32_t& y : rows)
        y = percent(random) < drawn ? row(random) : input::kNotDrawn;
    return rows;
}

// The built sweeps, each after its predecessor and after seeded random ones,
// under every persistence (changing every 97 sweeps, so that the fades fall
// on built sweeps too), with runs ended by the fade-out, Clear or nothing, and
// the program's own sweeps in between.
TEST(GridKeeperTest, InputSweepsOnEveryGridLineAndCornerMatchTheWholeGrid)
{
    const std::vector<BuiltSweep> built = BuiltSweeps();
    const std::vector<sweep::FadeRule> fades = EveryFade();
    const sweep::SweepPlotter plotter = Plotter();
    sweep::GaussianSource forWhole;
    sweep::GaussianSource forKept;
    std::mt19937 random(23);
    TwoPictures pictures;
    int sweeps = 0;
    const auto fade = [&] { return fades[static_cast<std::size_t>(sweeps / 97) % fades.size()]; };
    for (int round = 0; round < 25; ++round) {
        pictures.StartRun();
        for (const BuiltSweep& b : built) {
            pictures.InputSweep(b.rows, fade());
            ++sweeps;
            std::string difference = pictures.Difference();
            ASSERT_TRUE(difference.empty()) << "round " << round << ", " << b.name << ": " << difference;
            for (int k = 0; k < 3; ++k) {
                pictures.InputSweep(RandomSweep(random), fade());
                ++sweeps;
                difference = pictures.Difference();
                ASSERT_TRUE(difference.empty())
                    << "round " << round << ", random sweep after " << b.name << ": " << difference;
            }
            pictures.OwnSweep(plotter, forWhole, forKept, fade());
            ++sweeps;
            difference = pictures.Difference();
            ASSERT_TRUE(difference.empty())
                << "round " << round << ", own sweep after " << b.name << ": " << difference;
        }
        if (round % 3 == 0)
            pictures.FadeOut();
        else if (round % 3 == 1)
            pictures.Clear();
        const std::string difference = pictures.Difference();
        ASSERT_TRUE(difference.empty()) << "after round " << round << ": " << difference;
    }
    EXPECT_TRUE(pictures.Whole().CanaryIntact());
    EXPECT_TRUE(pictures.Kept().CanaryIntact());
}

// Writes of the picture outside a sweep that the keeper is not told of: the
// next sweep must still give what the whole grid gives.
struct UntoldWrite {
    const char* name;
    std::function<void(Picture&)> write;
};

void PrintTo(const UntoldWrite& c, std::ostream* out)
{
    *out << c.name;
}

const UntoldWrite kUntoldWrites[] = {
    {"FadedByOne", [](Picture& p) { raster::Fade(p.rows(), kPictureHeight, kPictureWidth, 1); }},
    {"FadedByStopsFour", [](Picture& p) { raster::Fade(p.rows(), kPictureHeight, kPictureWidth, 4); }},
    {"EmptiedWithoutTheGrid", [](Picture& p) { p.Fill(0); }},
    {"FilledWithTheGridsColour", [](Picture& p) { p.Fill(1); }},
    {"FilledAtRandom",
     [](Picture& p) {
         std::mt19937 random(5);
         for (int y = 0; y < kPictureHeight; ++y)
             for (int x = 0; x < kPictureWidth; ++x)
                 p.at(x, y) = static_cast<std::uint8_t>(random() & 0xFFu);
     }},
    {"BottomLeftCornerOnly", [](Picture& p) { p.at(0, 0) = 0; }},
    {"TopRightCornerOnly", [](Picture& p) { p.at(kPictureWidth - 1, kPictureHeight - 1) = 200; }},
};

class UntoldWriteTest : public ::testing::TestWithParam<UntoldWrite> {};

TEST_P(UntoldWriteTest, TheNextSweepStillMatchesTheWholeGrid)
{
    const sweep::SweepPlotter plotter = Plotter();
    sweep::GaussianSource forWhole;
    sweep::GaussianSource forKept;
    TwoPictures pictures;
    for (int k = 0; k < 40; ++k)
        pictures.OwnSweep(plotter, forWhole, forKept, sweep::kRunFade);
    ASSERT_TRUE(pictures.Difference().empty());
    GetParam().write(pictures.Whole());
    GetParam().write(pictures.Kept());
    for (int k = 0; k < 3; ++k) {
        pictures.OwnSweep(plotter, forWhole, forKept, FadeRuleOf(TraceLife::Infinite));
        const std::string difference = pictures.Difference();
        ASSERT_TRUE(difference.empty()) << "sweep " << k << " after the write: " << difference;
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, UntoldWriteTest, ::testing::ValuesIn(kUntoldWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// The picture moved to new storage (as a new palette moves it) that holds the
// same indices but one grid pixel, where no sweep of the program's reaches:
// the keeper meets rows it does not know and draws the whole grid, told to
// forget or not.
TEST(GridKeeperTest, NewStorageGetsTheWholeGrid)
{
    const sweep::SweepPlotter plotter = Plotter();
    const sweep::FadeRule never = FadeRuleOf(TraceLife::Infinite);
    for (const bool told : {false, true}) {
        sweep::GaussianSource forWhole;
        sweep::GaussianSource forKept;
        TwoPictures pictures;
        for (int k = 0; k < 10; ++k)
            pictures.OwnSweep(plotter, forWhole, forKept, never);
        Picture movedWhole = SweepPicture();
        Picture movedKept = SweepPicture();
        std::memcpy(movedWhole.rows()[0], pictures.Whole().rows()[0], kPixels);
        std::memcpy(movedKept.rows()[0], pictures.Kept().rows()[0], kPixels);
        movedWhole.at(43, 380) = 0;
        movedKept.at(43, 380) = 0;
        if (told)
            pictures.Grid().Forget();
        std::int32_t wholeCount = 10;
        std::int32_t keptCount = 10;
        plotter.DrawSweep(movedWhole.rows(), forWhole, wholeCount, never);
        plotter.DrawSweep(movedKept.rows(), forKept, keptCount, never, pictures.Grid());
        EXPECT_EQ(movedKept.at(43, 380), 1) << (told ? "told" : "not told");
        EXPECT_EQ(std::memcmp(movedWhole.rows()[0], movedKept.rows()[0], kPixels), 0)
            << (told ? "told" : "not told");
    }
}

// Forget() after a write that the keeper's checks cannot see (one grid pixel,
// not a corner): the whole grid is drawn again.
TEST(GridKeeperTest, ForgetDrawsTheWholeGridAgain)
{
    const sweep::SweepPlotter plotter = Plotter();
    sweep::GaussianSource forWhole;
    sweep::GaussianSource forKept;
    TwoPictures pictures;
    for (int k = 0; k < 5; ++k)
        pictures.OwnSweep(plotter, forWhole, forKept, sweep::kRunFade);
    // Row 399 and column 0 lie where no sweep of the program's reaches.
    pictures.Whole().at(300, 399) = 77;
    pictures.Kept().at(300, 399) = 77;
    pictures.Kept().at(0, 200) = 0;
    pictures.Whole().at(0, 200) = 0;
    pictures.Grid().Forget();
    pictures.OwnSweep(plotter, forWhole, forKept, sweep::kRunFade);
    EXPECT_TRUE(pictures.Difference().empty()) << pictures.Difference();
    EXPECT_EQ(pictures.Kept().at(300, 399), 1);
    EXPECT_EQ(pictures.Kept().at(0, 200), 1);
}

// What a sweep costs: once the grid is known, a sweep without a fade writes
// only the grid pixels its blocks touched, so a grid pixel that no sweep of
// the program's reaches (row 380) and that was changed behind the keeper's back
// stays as it is; a sweep with a fade writes every grid pixel.
TEST(GridKeeperTest, ASweepWritesOnlyTheGridPixelsItTouchedUnlessItFades)
{
    const sweep::SweepPlotter plotter = Plotter();
    sweep::GaussianSource deviates;
    sweep::GridKeeper grid;
    Picture pic = SweepPicture();
    std::int32_t count = 0;
    plotter.DrawSweep(pic.rows(), deviates, count, sweep::kRunFade, grid);
    pic.at(43, 380) = 0;
    while (count < 31) {
        plotter.DrawSweep(pic.rows(), deviates, count, sweep::kRunFade, grid);
        ASSERT_EQ(pic.at(43, 380), 0) << "sweep " << count;
    }
    plotter.DrawSweep(pic.rows(), deviates, count, sweep::kRunFade, grid);
    ASSERT_EQ(count, 32);
    EXPECT_EQ(pic.at(43, 380), 1) << "the fade's sweep";
}

}  // namespace
