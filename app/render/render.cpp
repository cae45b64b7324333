#include "app/render/render.h"

#include <algorithm>

#include "app/render/render_progress.h"
#include "app/sweep/step_signal.h"
#include "app/sweep/sweep.h"
#include "app/window/grid_colour.h"

TRowTable PreparePicture(const PaletteSource& pal, TBitmap& bitmap)
{
    // Start-up: the palette source with the grid colour, made into bitmap 0's
    // palette entry by entry, then its size and its row table (bottom row first).
    PaletteSource source = pal;
    SetGridColour(source);
    LOGPALETTE record{};
    record.palVersion = 0x300;
    record.palNumEntries = 256;
    for (std::size_t n = 0; n < record.palPalEntry.size(); ++n)
        record.palPalEntry[n] = PALETTEENTRY{source[4 * n], source[4 * n + 1], source[4 * n + 2], 0};
    bitmap.SetPalette(CreatePalette(record));
    bitmap.SetWidth(sweep::kPictureWidth);
    bitmap.SetHeight(sweep::kPictureHeight);
    const int height = bitmap.Height();
    TRowTable rows(static_cast<std::size_t>(height));
    for (int k = 0; k < height; ++k) {
        rows.data()[k] = bitmap.ScanLine(height - 1 - k);
        std::fill_n(rows.data()[k], bitmap.Width(), std::uint8_t{0});
    }
    return rows;
}

void DrawOwnSweeps(raster::RowTable rows, std::int32_t sweeps, const sweep::FadeRule& fade,
                   RenderProgress* progress)
{
    // Run: SweepCount from 0, the deviates from their start state.
    BuildStepSignal();
    const sweep::SweepPlotter plotter{sweep::Signal(StepSignal)};
    sweep::GaussianSource deviates;
    std::int32_t sweepCount = 0;
    sweep::GridKeeper grid;
    for (std::int32_t i = 0; i < sweeps; ++i) {
        plotter.DrawSweep(rows, deviates, sweepCount, fade, grid);
        if (progress)
            progress->Update(i + 1, {.sweeps = sweeps, .inputRead = std::nullopt});
    }
}

void RenderPicture(const PaletteSource& pal, std::int32_t sweeps, TBitmap& bitmap)
{
    const TRowTable rows = PreparePicture(pal, bitmap);
    DrawOwnSweeps(rows, sweeps, sweep::kRunFade, nullptr);
}
