/*
 * Passes blocks of instants from the source to the cutter and returns each sweep it completes.
 * Next() first takes a finished sweep, then offers the rest of the current block, and only then
 * asks the source for more.
 */
#include "app/stream_sweeps/cut_stream.h"

#include <variant>

namespace stream_sweeps {

namespace {

bool IsSingle(const trigger::Cut& cut)
{
    const auto* edge = std::get_if<trigger::Edge>(&cut.how);
    return edge && edge->mode == trigger::Mode::Single;
}

}  // namespace

CutStream::CutStream(std::unique_ptr<stream::InstantSource> source, const trigger::Cut& cut)
    : source_(std::move(source)), cutter_(cut)
{}

CutStream::Step CutStream::Next(bool wait)
{
    for (;;) {
        // Tested before all else, so nothing is read or cut until Rearm() or Restart().
        if (singleDrawn_)
            return Step::Held;
        if (cutter_.NextSweep(columns_)) {
            // The settings are looked up at each sweep, because Cutter() lets them change while
            // the stream runs.
            singleDrawn_ = IsSingle(cutter_.Settings());
            return Step::Sweep;
        }
        if (offered_ < drawn_.size()) {
            // Offer() may take only part of the block; offered_ marks where the next offer starts.
            offered_ += cutter_.Offer(watched_.subspan(offered_), drawn_.subspan(offered_));
            continue;
        }
        switch (source_->Next(wait)) {
        case stream::InstantSource::Step::Instants:
            watched_ = source_->Watched();
            drawn_ = source_->Drawn();
            offered_ = 0;
            break;
        case stream::InstantSource::Step::Malformed:
            return Step::Malformed;
        case stream::InstantSource::Step::Quiet:
            return Step::Quiet;
        case stream::InstantSource::Step::End:
            return Step::End;
        case stream::InstantSource::Step::Failed:
            return Step::Failed;
        }
    }
}

bool CutStream::Restart()
{
    if (!source_->Restart())
        return false;
    cutter_.Restart();
    // These are views into the source's block, which its restart has made stale.
    watched_ = {};
    drawn_ = {};
    offered_ = 0;
    singleDrawn_ = false;
    return true;
}

// The current block and offered_ stay as they are, so instants not yet offered are not lost.
void CutStream::Rearm()
{
    if (!singleDrawn_)
        return;
    singleDrawn_ = false;
    cutter_.Rearm();
}

}  // namespace stream_sweeps
