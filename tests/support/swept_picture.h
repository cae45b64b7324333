#pragma once
// What a number of sweeps from the start state draw on an empty picture, by
// the program's sweep computation on its own (no window, no fade beyond what
// the sweeps themselves do): the expected picture of tests that run the real
// program or its window. Cost: O(sweeps * width) plus one pass over the picture
// per fade.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/sweep/step_signal.h"
#include "app/sweep/sweep.h"

namespace test_support {

// 600 x 400 palette indices, row 0 (the bottom row) first; the sweeps fade by
// `fade` (the default unless another persistence is chosen).
inline std::vector<std::uint8_t> SweptPicture(int sweeps, const sweep::FadeRule& fade = sweep::kRunFade)
{
    constexpr int kWidth = sweep::kPictureWidth;
    constexpr int kHeight = sweep::kPictureHeight;
    BuildStepSignal();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0);
    std::vector<std::uint8_t*> rows(kHeight);
    for (int y = 0; y < kHeight; ++y)
        rows[static_cast<std::size_t>(y)] = pixels.data() + static_cast<std::size_t>(y) * kWidth;
    const sweep::SweepPlotter plotter{sweep::Signal(StepSignal)};
    sweep::GaussianSource deviates;
    std::int32_t count = 0;
    for (int i = 0; i < sweeps; ++i)
        plotter.DrawSweep(rows.data(), deviates, count, fade);
    return pixels;
}

}  // namespace test_support
