/*
 * Turns the input options into one sweep source by one of three routes: a .npy array, a file read
 * directly as sweeps, or a stream divided by a CutStream. The .npy format is tested first because
 * the array's own shape has to agree with the options. On the stream routes the result also
 * carries a pointer to the cutter inside the source, so that pointer is good only while the source
 * lives.
 */
#include "app/stream_sweeps/open_sweeps.h"

#include <variant>

#include "app/input/sweep_stream.h"
#include "app/npy/npy_file.h"
#include "app/npy/npy_sources.h"
#include "app/stream/open_stream.h"
#include "app/stream_sweeps/cut_stream.h"

namespace stream_sweeps {

namespace {

// A .npy array: its header says whether its rows are sweeps (2-D) or it is a
// stream (1-D), which the options must agree with.
OpenedSweeps OpenNpySweeps(const InputOptions& options)
{
    npy::OpenedNpy opened = npy::OpenNpy(options.path);
    if (!opened.file)
        return {nullptr, opened.error};
    const std::string name = npy::QuotedName(*opened.file, options.path);
    if (opened.header.shape.size() == 2) {
        // The rows already fix the sweep length, so a request to cut is refused, naming --samples
        // when the cut holds trigger::Free and --trigger otherwise.
        if (options.stream)
            return {nullptr,
                    std::string(std::holds_alternative<trigger::Free>(options.cut.how) ? "--samples"
                                                                                       : "--trigger") +
                        " goes with a 1-D array, a stream; the rows of the 2-D array " + name +
                        " are its sweeps"};
        npy::NpyRowSource rows = npy::OpenRows(std::move(opened), options.path);
        return {std::move(rows.source), rows.error};
    }
    if (!options.stream)
        return {nullptr, "the 1-D array " + name +
                             " is a stream: it needs --samples N, the length of a sweep in samples"};
    // A 1-D array has one channel: the command line allows no other pick.
    auto cut = std::make_unique<CutStream>(npy::OpenStream(std::move(opened)), options.cut);
    // Taken before the move below, which leaves `cut` null; the CutStream itself stays where it
    // is, so the pointer still holds afterwards.
    trigger::SweepCutter* cutter = &cut->Cutter();
    return {std::move(cut), "", cutter};
}

}  // namespace

OpenedSweeps OpenSweeps(const InputOptions& options)
{
    if (options.format == input::Format::Npy)
        return OpenNpySweeps(options);
    if (!options.stream) {
        auto file = std::make_unique<input::InputFile>(options.path);
        if (!file->Error().empty())
            return {nullptr, "cannot read the input '" + options.path + "': " + file->Error()};
        return {std::make_unique<input::SweepStream>(std::move(file), options.format, options.samples), ""};
    }
    // Options count channels from 1 and the pick from 0: channel 2 becomes drawn index 1.
    stream::OpenedStream opened = stream::OpenStream(stream::StreamOptions{
        .path = options.path,
        .format = options.format,
        .channels = options.channels,
        .pick = stream::ChannelPick{.drawn = options.channel - 1, .watched = options.triggerChannel - 1},
    });
    if (!opened.source)
        return {nullptr, opened.error};
    const double rate = opened.sampleRate;
    auto cut = std::make_unique<CutStream>(std::move(opened.source), options.cut);
    trigger::SweepCutter* cutter = &cut->Cutter();
    return {std::move(cut), "", cutter, rate};
}

}  // namespace stream_sweeps
