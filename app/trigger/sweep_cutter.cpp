/*
 * Cuts a stream into sweeps. Offer copies the drawn channel into a ring and runs the edge scan, if
 * there is one, over the watched channel; events found queue up as sweeps, while periodic and
 * free-running cuts compute their next sweep on demand. Once the head sweep's last instant is in
 * the ring, Offer stops, and NextSweep must be called until it returns false before reading goes
 * on. The ring's end is the stream clock that the scan, the setters and the completeness test
 * share.
 */
#include "app/trigger/sweep_cutter.h"

#include <cassert>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

#include "app/trigger/edge_trigger.h"
#include "app/trigger/event_sweep.h"
#include "app/trigger/instant_ring.h"
#include "app/trigger/period_events.h"

namespace trigger {

namespace {

// Takes the Cut, not the State, so the constructor can size the ring with it; without an edge a
// sweep's base is the event itself.
std::int64_t Pretrigger(const Cut& cut)
{
    const Edge* const edge = std::get_if<Edge>(&cut.how);
    return edge != nullptr ? edge->pretrigger : 0;
}

}  // namespace

// Exactly one of `edge` and `period` is engaged, and the methods branch on which one it is.
struct SweepCutter::State {
    // A sweep reads at most N + 1 instants, and an edge event seen at k has m = k - 1, so its base
    // lies P + 1 instants back; a ring of N + P + 2 covers both.
    State(const Cut& c, ScanPath path)
        : cut(c), samples(c.samples), pretrigger(Pretrigger(c)),
          ring(static_cast<std::size_t>(c.samples + Pretrigger(c) + 2)), reader(c.samples)
    {
        // A cut that is neither Edge nor Period runs freely as a period of N from offset 0: with N
        // = 1000 the sweeps cover 0 to 999, 1000 to 1999 and so on.
        std::visit(
            [&](const auto& how) {
                using How = std::decay_t<decltype(how)>;
                if constexpr (std::is_same_v<How, Edge>)
                    edge.emplace(how, samples, path);
                else if constexpr (std::is_same_v<How, Period>)
                    period.emplace(how, samples);
                else
                    period.emplace(Period{static_cast<double>(samples), 0.0}, samples);
            },
            c.how);
    }

    // The oldest event's sweep still to be taken, if any.
    const WaitingSweep* Head() const
    {
        if (period)
            return &period->Next();
        return waiting.empty() ? nullptr : &waiting.front();
    }

    // The oldest sweep has all its samples: instant `last` has been read.
    bool SweepWaiting() const
    {
        const WaitingSweep* const head = Head();
        return head != nullptr && head->last < ring.End();
    }

    void Found(const FoundEvent& event)
    {
        // Recorded even for an event whose phi is NaN, which gets no sweep.
        lastAuto = event.automatic;
        if (!std::isnan(event.phi))
            waiting.push_back(SweepAt(event.m - pretrigger, event.phi, samples));
    }

    Cut cut;
    std::int64_t samples;
    std::int64_t pretrigger;
    InstantRing ring;
    ColumnReader reader;
    std::optional<EdgeTrigger> edge;
    std::optional<PeriodEvents> period;
    std::deque<WaitingSweep> waiting;                            // edge events, oldest first
    // Starts as NaN because instant 0 has no predecessor.
    double previous = std::numeric_limits<double>::quiet_NaN();  // x of the last instant read
    bool lastAuto = false;
};

SweepCutter::SweepCutter(const Cut& cut) : SweepCutter(cut, FastestScanPath()) {}

SweepCutter::SweepCutter(const Cut& cut, ScanPath path) : state_(std::make_unique<State>(cut, path)) {}

// Defaulted here, where State is complete, because unique_ptr needs the full type to delete it. A
// moved-from cutter has no state and may only be destroyed or assigned to.
SweepCutter::~SweepCutter() = default;
SweepCutter::SweepCutter(SweepCutter&&) noexcept = default;
SweepCutter& SweepCutter::operator=(SweepCutter&&) noexcept = default;

std::size_t SweepCutter::Offer(std::span<const double> x, std::span<const double> y)
{
    assert(x.size() == y.size());
    State& s = *state_;
    // Reading on could overwrite instants that the waiting sweep still needs.
    if (s.SweepWaiting())
        return 0;
    // The shorter length bounds the loop even where NDEBUG removes the assert.
    const std::size_t n = std::min(x.size(), y.size());
    std::size_t at = 0;
    while (at < n) {
        const std::int64_t t = s.ring.End();
        // Instants before the oldest sweep's last one pass quietly unless the
        // trigger has something to do there.
        std::size_t limit = n - at;
        // No sweep is complete here, so last >= t and the limit is not negative. With t = 100 and
        // last = 103, at most 100 to 102 pass in bulk; 103 goes through the single step below,
        // where completion is checked. A limit of 0 goes straight to that step.
        if (const WaitingSweep* const head = s.Head(); head != nullptr)
            limit = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(limit), head->last - t));
        const std::span<const double> ahead = x.subspan(at, limit);
        const std::size_t quiet = s.edge ? s.edge->Quiet(ahead, t) : limit;
        if (quiet > 0) {
            s.ring.Append(y.subspan(at, quiet));
            s.previous = x[at + quiet - 1];
            at += quiet;
            if (at == n)
                break;
        }
        // Taken before Push, which advances the end. `previous` must still hold x[k - 1] during
        // Step, so it is updated only afterwards.
        const std::int64_t k = s.ring.End();
        s.ring.Push(y[at]);
        if (s.edge)
            if (const std::optional<FoundEvent> event = s.edge->Step(k, x[at], s.previous))
                s.Found(*event);
        s.previous = x[at];
        ++at;
        if (s.SweepWaiting())
            break;
    }
    return at;
}

bool SweepCutter::NextSweep(Columns& columns)
{
    Event event;
    return NextSweep(columns, event);
}

bool SweepCutter::NextSweep(Columns& columns, Event& event)
{
    State& s = *state_;
    if (!s.SweepWaiting())
        return false;
    // Adding P back to the base recovers m: base 800 with P = 200 gives 1000. The event and
    // columns are read first, because Advance or pop_front below replaces the head.
    event = Event{s.Head()->base + s.pretrigger, s.Head()->phi};
    s.reader.Columns(*s.Head(), s.ring, columns);
    if (s.period)
        s.period->Advance();
    else
        s.waiting.pop_front();
    return true;
}

void SweepCutter::Restart()
{
    State& s = *state_;
    // Settings changed since construction survive a restart; only the stream's progress is
    // dropped.
    s.ring.Clear();
    s.waiting.clear();
    s.previous = std::numeric_limits<double>::quiet_NaN();
    s.lastAuto = false;
    if (s.edge)
        s.edge->Restart(0);
    if (s.period)
        s.period->Restart();
}

void SweepCutter::SetLevel(double level)
{
    if (state_->edge) {
        state_->edge->SetLevel(level, state_->ring.End());
        // Copied back so that Settings() reports the new level; the other setters do the same.
        // Without an edge the call has no effect.
        state_->cut.how = state_->edge->Settings();
    }
}

void SweepCutter::SetSlope(Slope slope)
{
    if (state_->edge) {
        state_->edge->SetSlope(slope, state_->ring.End());
        state_->cut.how = state_->edge->Settings();
    }
}

void SweepCutter::SetMode(Mode mode)
{
    if (state_->edge) {
        state_->edge->SetMode(mode, state_->ring.End());
        state_->cut.how = state_->edge->Settings();
    }
}

// Unlike Restart, this leaves the ring, the queued sweeps and the instant count alone.
void SweepCutter::Rearm()
{
    if (state_->edge)
        state_->edge->Restart(state_->ring.End());
}

bool SweepCutter::SingleDone() const
{
    return state_->edge && state_->edge->Settings().mode == Mode::Single && state_->edge->Done();
}

const Cut& SweepCutter::Settings() const
{
    return state_->cut;
}

std::int64_t SweepCutter::InstantsRead() const
{
    return state_->ring.End();
}

bool SweepCutter::LastEventWasAuto() const
{
    return state_->lastAuto;
}

// The ring's fixed size, not how much of it has been filled: N = 1000 and P = 200 give 1202 even
// before the first Offer.
std::size_t SweepCutter::InstantsHeld() const
{
    return static_cast<std::size_t>(state_->ring.Capacity());
}

std::size_t SweepCutter::EventsWaiting() const
{
    return state_->waiting.size();
}

}  // namespace trigger
