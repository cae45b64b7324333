/*
 * Pulls sweeps from an input one at a time and draws them through one mapper, sweep count and grid
 * keeper that last for the whole run. The step that the source returns decides what follows: a
 * sweep is drawn and reported, a malformed or failed read becomes the returned message, and the
 * other steps end the drawing as a success.
 */
#include "app/render/render_input.h"

#include "app/input/sweep_mapping.h"
#include "app/sweep/sweep_grid.h"
#include "app/render/render_progress.h"

std::optional<std::string> DrawInputSweeps(raster::RowTable rows, input::SweepSource& source,
                                           const input::ValueRange& range, std::int32_t most,
                                           const sweep::FadeRule& fade, RenderProgress* progress)
{
    const std::optional<std::uint64_t> size = source.Size();
    input::SweepMapper mapper(range);
    std::int32_t sweepCount = 0;
    sweep::GridKeeper grid;
    // 64 bits wide, because without a limit an input may hold more sweeps than 32 bits can count.
    std::int64_t drawn = 0;
    while (most == 0 || drawn < most) {
        switch (source.Next(true)) {
        case input::SweepSource::Step::Sweep:
            input::DrawSweep(rows, mapper, source.Values(), sweepCount, fade, grid);
            ++drawn;
            if (progress) {
                RenderProgress::Whole whole;
                // An unknown or zero size gives no share, so nothing is divided by zero; 500 of
                // 2,000 bytes give 0.25.
                if (size && *size > 0)
                    whole.inputRead = static_cast<double>(source.BytesRead()) / static_cast<double>(*size);
                if (most > 0)
                    whole.sweeps = most;
                progress->Update(drawn, whole);
            }
            break;
        case input::SweepSource::Step::Malformed:
            return source.Name() + ":" + std::to_string(source.Line()) + ": " + source.Problem();
        case input::SweepSource::Step::Failed:
            return "cannot read " + source.Name() + ": " + source.ReadError();
        case input::SweepSource::Step::Quiet:  // never returned while waiting
        case input::SweepSource::Step::End:
        case input::SweepSource::Step::Held:
            return std::nullopt;
        }
    }
    return std::nullopt;
}
