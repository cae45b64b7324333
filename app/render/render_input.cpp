#include "app/render/render_input.h"

#include "app/input/sweep_mapping.h"
#include "app/sweep/sweep_grid.h"
#include "app/render/render_progress.h"

std::optional<std::string> DrawInputSweeps(raster::RowTable rows, input::SweepStream& stream,
                                           const input::ValueRange& range, std::int32_t most,
                                           const sweep::FadeRule& fade, RenderProgress* progress)
{
    const input::InputFile& file = stream.File();
    const std::optional<std::uint64_t> size = file.Size();
    input::SweepMapper mapper(range);
    std::int32_t sweepCount = 0;
    sweep::GridKeeper grid;
    std::int64_t drawn = 0;
    while (most == 0 || drawn < most) {
        switch (stream.Next(true)) {
        case input::SweepStream::Step::Sweep:
            input::DrawSweep(rows, mapper, stream.Values(), sweepCount, fade, grid);
            ++drawn;
            if (progress) {
                RenderProgress::Whole whole;
                if (size && *size > 0)
                    whole.inputRead = static_cast<double>(stream.BytesRead()) / static_cast<double>(*size);
                if (most > 0)
                    whole.sweeps = most;
                progress->Update(drawn, whole);
            }
            break;
        case input::SweepStream::Step::Malformed:
            return file.Name() + ":" + std::to_string(stream.Line()) + ": " + stream.Problem();
        case input::SweepStream::Step::Failed:
            return "cannot read " + file.Name() + ": " + file.ReadError();
        case input::SweepStream::Step::Quiet:  // never returned while waiting
        case input::SweepStream::Step::End:
            return std::nullopt;
        }
    }
    return std::nullopt;
}
