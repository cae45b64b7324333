/*
 * Drives a reader with the bytes of a file: Next() asks the reader for an event first and reads
 * the file only on NeedInput, then feeds the piece and asks again.
 */
#include "app/stream/parsed_source.h"

#include "app/stream/binary_instant_reader.h"
#include "app/stream/csv_instant_reader.h"

namespace stream {

template <class Reader>
ParsedSource<Reader>::ParsedSource(std::unique_ptr<input::InputFile> file, Reader reader)
    : file_(std::move(file)), reader_(std::move(reader)), piece_(kPiece)
{}

template <class Reader>
InstantSource::Step ParsedSource<Reader>::Next(bool wait)
{
    // Without waiting, a second NeedInput in one call gives Quiet, for instance when the piece
    // read held only skipped lines.
    bool readOnce = false;
    for (;;) {
        switch (reader_.Next()) {
        case ReadEvent::Instants:
            return Step::Instants;
        case ReadEvent::Malformed:
            return Step::Malformed;
        case ReadEvent::End:
            return Step::End;
        case ReadEvent::NeedInput:
            break;
        }
        // One read per call: a read ahead of what is wanted would wait or cost.
        if (readOnce && !wait)
            return Step::Quiet;
        readOnce = true;
        std::size_t got = 0;
        switch (file_->Read(piece_, got, wait)) {
        case input::InputFile::Status::Data:
            reader_.Feed(std::span<const char>(piece_.data(), got));
            break;
        case input::InputFile::Status::End:
            // The loop goes round again, so that a last line without a line end still comes out
            // before End.
            reader_.Finish();
            break;
        case input::InputFile::Status::Quiet:
            if (!wait)
                return Step::Quiet;
            break;  // standard input left non-blocking: poll again
        case input::InputFile::Status::Failed:
            return Step::Failed;
        }
    }
}

template <class Reader>
bool ParsedSource<Reader>::Restart()
{
    // Rewinding comes first, so a failure leaves the reader where it stood.
    if (!file_->Rewind())
        return false;
    reader_.Reset();
    return true;
}

// The member templates are defined in this file, so each reader type used elsewhere needs its
// instantiation here.
template class ParsedSource<CsvInstantReader>;
template class ParsedSource<BinaryInstantReader<F32Sample>>;
template class ParsedSource<BinaryInstantReader<S16Sample>>;

}  // namespace stream
