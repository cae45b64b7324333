/*
 * Draws sweeps from a source step by step: DrawNext pulls without waiting, draws at most one sweep
 * per call and tells the caller how it went. DrawNext and Restart keep the counts and the ended_,
 * held_ and cannotRestart_ flags, which Note puts into words. noteChanged_ marks that those words
 * may differ, and TakeNote clears it.
 */
#include "app/input/live_input.h"

#include "app/text/thousands.h"

namespace input {

namespace {

// Malformed lines skipped in one call before it returns, so that a stream of
// them cannot hold up the window.
constexpr int kSkipsPerCall = 64;

std::string Counted(std::int64_t n, const std::string& one)
{
    return WithThousands(n) + " " + one + (n == 1 ? "" : "s");
}

}  // namespace

// source_ is built on *file_, so the class must declare file_ before source_: members are
// initialised in declaration order, whatever the order here. `file` must not be null.
LiveInput::LiveInput(std::unique_ptr<InputFile> file, Format format, std::size_t samples,
                     const ValueRange& range, std::ostream& messages)
    : file_(std::move(file)), source_(std::make_unique<SweepStream>(*file_, format, samples)), mapper_(range),
      range_(range), log_(messages)
{}

LiveInput::LiveInput(std::unique_ptr<SweepSource> source, const ValueRange& range, std::ostream& messages)
    : source_(std::move(source)), mapper_(range), range_(range), log_(messages)
{}

LiveInput::Step LiveInput::DrawNext(raster::RowTable picture, std::int32_t& sweepCount,
                                    const sweep::FadeRule& fade, sweep::GridKeeper& grid)
{
    if (ended_)
        return Step::Ended;
    // Only a malformed piece keeps the loop going; the other steps return. After 64 in a row the
    // call gives Busy, and the next call carries on from there.
    for (int skips = 0; skips < kSkipsPerCall;) {
        switch (source_->Next(false)) {
        case SweepSource::Step::Sweep:
            DrawSweep(picture, mapper_, source_->Values(), sweepCount, fade, grid);
            lastLength_ = source_->SweepLength();
            if (firstLength_ == 0)
                firstLength_ = lastLength_;
            ++drawn_;
            return Step::Drawn;
        case SweepSource::Step::Malformed:
            Skip(source_->Problem(), source_->Line());
            ++skips;
            break;
        case SweepSource::Step::Quiet:
            return Step::Quiet;
        case SweepSource::Step::Failed:
            // A read that fails ends the input as far as the window goes.
            Skip("cannot read on: " + source_->ReadError(), source_->Line());
            ended_ = true;
            noteChanged_ = true;
            return Step::Ended;
        case SweepSource::Step::End:
            ended_ = true;
            noteChanged_ = true;
            return Step::Ended;
        // ended_ stays false here: the input is not used up, and Restart has only to rearm the
        // source.
        case SweepSource::Step::Held:
            held_ = true;
            noteChanged_ = true;
            return Step::Ended;
        }
    }
    return Step::Busy;
}

void LiveInput::Skip(const std::string& what, std::int64_t line)
{
    ++skipped_;
    noteChanged_ = true;
    log_.Report(source_->Name(), line, what, ProblemLog::Clock::now());
}

bool LiveInput::Restart()
{
    // Rearming goes on from where the source stands, so the counts are kept, unlike a restart from
    // the beginning.
    if (held_) {
        source_->Rearm();
        held_ = false;
        noteChanged_ = true;
        return true;
    }
    // On failure the counts and ended_ are left alone, so Note still gives the totals and adds why
    // nothing more comes.
    if (!source_->Restart()) {
        cannotRestart_ = true;
        noteChanged_ = true;
        return false;
    }
    drawn_ = 0;
    skipped_ = 0;
    ended_ = false;
    cannotRestart_ = false;
    noteChanged_ = true;
    return true;
}

std::optional<std::string> LiveInput::TakeNote()
{
    // An empty string differs from nullopt: it is a changed note with nothing to say, as after a
    // successful restart.
    if (!noteChanged_)
        return std::nullopt;
    noteChanged_ = false;
    return Note();
}

std::string LiveInput::Note() const
{
    const std::string skipped =
        Counted(skipped_, std::string("malformed ") + source_->PieceName()) + " skipped";
    // Tested before ended_, which is still false while a sweep is held.
    if (held_)
        return "Single sweep drawn: Run arms the trigger for the next one.";
    if (!ended_)
        return skipped_ == 0 ? std::string() : skipped + ".";
    // With 3 sweeps drawn and nothing skipped this gives "End of input: 3 sweeps drawn."
    std::string note = "End of input: " + Counted(drawn_, "sweep") + " drawn";
    if (skipped_ > 0)
        note += ", " + skipped;
    note += ".";
    if (cannotRestart_)
        note += " Nothing more to read: a pipe cannot be read again.";
    return note;
}

}  // namespace input
