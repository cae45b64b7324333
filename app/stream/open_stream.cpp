/*
 * Picks the source for the requested format and reports a failure as a null source with a message.
 * Sound input goes to OpenAudioStream() with its path; the other formats share one opened
 * InputFile, which moves into a ParsedSource around the matching reader.
 */
#include "app/stream/open_stream.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/input/input_file.h"
#include "app/stream/audio_source.h"
#include "app/stream/binary_instant_reader.h"
#include "app/stream/csv_instant_reader.h"
#include "app/stream/parsed_source.h"

namespace stream {

namespace {

// Checks the channel count and the pick before a reader is made. Picking 0-based channel 2 needs 3
// fields, so it fails for a stream of 2 channels.
template <class Sample>
OpenedStream OpenBinary(std::unique_ptr<input::InputFile> file, const StreamOptions& options)
{
    using Reader = BinaryInstantReader<Sample>;
    if (options.channels < 1 || options.channels > Reader::kMaxChannels)
        return {nullptr, "cannot read " + file->Name() + ": " + std::to_string(options.channels) +
                             " channels are not between 1 and " + std::to_string(Reader::kMaxChannels)};
    if (options.pick.FieldsNeeded() > options.channels)
        return {nullptr, "channel " + std::to_string(options.pick.FieldsNeeded()) + " is above the " +
                             std::to_string(options.channels) +
                             (options.channels == 1 ? " channel of " : " channels of ") +
                             (options.path == "-" ? file->Name() : "'" + file->Name() + "'")};
    return {std::make_unique<ParsedSource<Reader>>(std::move(file), Reader(options.channels, options.pick)),
            {}};
}

}  // namespace

OpenedStream OpenStream(const StreamOptions& options)
{
    if (options.format == input::Format::Audio)
        return OpenAudioStream(options.path, options.pick);
    auto file = std::make_unique<input::InputFile>(options.path);
    // ParsedSource requires a file that opened without error, so this must come before any source
    // is made.
    if (!file->Error().empty())
        return {nullptr, "cannot read " +
                             (options.path == "-" ? file->Name() : "the input '" + options.path + "'") +
                             ": " + file->Error()};
    switch (options.format) {
    case input::Format::F32:
        return OpenBinary<F32Sample>(std::move(file), options);
    case input::Format::S16:
        return OpenBinary<S16Sample>(std::move(file), options);
    default:
        // The pick is not checked here, since the width of a csv line is known only once it is
        // read; CsvInstantReader reports each line that is too short.
        return {
            std::make_unique<ParsedSource<CsvInstantReader>>(std::move(file), CsvInstantReader(options.pick)),
            {}};
    }
}

input::Format DefaultFormat(const std::string& path)
{
    return input::FormatOfName(path);
}

}  // namespace stream
