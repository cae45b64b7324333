/*
 * Turns a file that is read in pieces into single events. Next asks the reader first and touches
 * the file only on NeedInput, then feeds it what came and asks again. The event's values, line and
 * problem stay in the reader, where the accessors fetch them until the next call.
 */
#include "app/input/sweep_stream.h"

namespace input {

SweepStream::SweepStream(InputFile& file, Format format, std::size_t samples)
    : file_(file), format_(format), reader_(format, samples), piece_(kPiece)
{}

SweepStream::SweepStream(std::unique_ptr<InputFile> file, Format format, std::size_t samples)
    : owned_(std::move(file)), file_(*owned_), format_(format), reader_(format, samples), piece_(kPiece)
{}

SweepStream::Step SweepStream::Next(bool wait)
{
    for (;;) {
        switch (reader_.Next()) {
        case SweepReader::Event::Sweep:
            return Step::Sweep;
        case SweepReader::Event::Malformed:
            return Step::Malformed;
        case SweepReader::Event::End:
            return Step::End;
        case SweepReader::Event::NeedInput:
            break;
        }
        std::size_t got = 0;
        switch (file_.Read(piece_, got, wait)) {
        case InputFile::Status::Data:
            reader_.Feed(std::span<const char>(piece_.data(), got));
            break;
        case InputFile::Status::End:
            // The reader, not the file, decides when End is returned: the loop asks it again, so
            // events it still holds come out first.
            reader_.Finish();
            break;
        case InputFile::Status::Quiet:
            if (!wait)
                return Step::Quiet;
            break;  // standard input left non-blocking: poll again
        case InputFile::Status::Failed:
            return Step::Failed;
        }
    }
}

bool SweepStream::Restart()
{
    // The reader is reset only once the file has rewound, so a refused restart leaves its state as
    // it was.
    if (!file_.Rewind())
        return false;
    reader_.Reset();
    return true;
}

}  // namespace input
