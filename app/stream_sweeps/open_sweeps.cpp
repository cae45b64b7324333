#include "app/stream_sweeps/open_sweeps.h"

#include "app/input/sweep_stream.h"
#include "app/stream/open_stream.h"
#include "app/stream_sweeps/cut_stream.h"

namespace stream_sweeps {

OpenedSweeps OpenSweeps(const InputOptions& options)
{
    if (!options.stream) {
        auto file = std::make_unique<input::InputFile>(options.path);
        if (!file->Error().empty())
            return {nullptr, "cannot read the input '" + options.path + "': " + file->Error()};
        return {std::make_unique<input::SweepStream>(std::move(file), options.format, options.samples), ""};
    }
    stream::OpenedStream opened = stream::OpenStream(stream::StreamOptions{
        .path = options.path,
        .format = options.format,
        .channels = options.channels,
        .pick = stream::ChannelPick{.drawn = options.channel - 1, .watched = options.triggerChannel - 1},
    });
    if (!opened.source)
        return {nullptr, opened.error};
    auto cut = std::make_unique<CutStream>(std::move(opened.source), options.cut);
    trigger::SweepCutter* cutter = &cut->Cutter();
    return {std::move(cut), "", cutter};
}

}  // namespace stream_sweeps
