#pragma once
// The user's input as the window reads it while Run is active: sweeps drawn as
// they arrive, without ever waiting for them; malformed lines skipped, counted
// and reported; and the note that the window shows about it.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/input/input_file.h"
#include "app/input/problem_log.h"
#include "app/input/sweep_mapping.h"
#include "app/input/sweep_source.h"
#include "app/input/sweep_stream.h"
#include "app/input/value_range.h"
#include "raster/types.h"

namespace input {

class LiveInput {
public:
    // Reads `file` (opened without error) in `format`, `samples` values per
    // f32 record; draws with `range`; reports malformed lines on `messages`.
    LiveInput(std::unique_ptr<InputFile> file, Format format, std::size_t samples, const ValueRange& range,
              std::ostream& messages);
    // Draws the sweeps of `source` (a stream cut into sweeps, or any other).
    LiveInput(std::unique_ptr<SweepSource> source, const ValueRange& range, std::ostream& messages);

    enum class Step {
        Drawn,  // one sweep was drawn (samples, count, fade, grid)
        Busy,   // malformed lines were skipped and nothing drawn yet: call again
        Quiet,  // nothing to draw until more data arrives on Descriptor()
        Ended,  // the input has ended; nothing more will be drawn
    };
    // Draws the next sweep into the 600 x 400 picture if one has arrived,
    // reading what is there without waiting; `sweepCount`, `fade` and `grid` as
    // sweep::FinishSweep. Cost: one sweep, or the parsing of at most a few
    // pieces of input.
    Step DrawNext(raster::RowTable picture, std::int32_t& sweepCount, const sweep::FadeRule& fade,
                  sweep::GridKeeper& grid);

    // The descriptor that data arrives on, to wait for while Quiet.
    int Descriptor() const { return source_->Descriptor(); }
    const ValueRange& Range() const { return range_; }
    // The input has ended, or holds after a single sweep.
    bool Ended() const { return ended_ || held_; }

    // Run after the end: a regular file is read again from its start, with the
    // counts from 0 (true); a pipe cannot be (false), and the note says so.
    // After a single sweep, the input goes on from where it stood (true).
    bool Restart();

    std::int64_t SweepsDrawn() const { return drawn_; }
    std::int64_t Skipped() const { return skipped_; }
    // How many samples the last sweep drawn spans (it stays the last one
    // across Restart); 0 before the first.
    std::size_t LastSweepLength() const { return lastLength_; }
    // How many samples the first sweep ever drawn spans (kept across Restart);
    // 0 before it.
    std::size_t FirstSweepLength() const { return firstLength_; }

    // The note for the band above the picture, when it has changed since the
    // last call: empty while there is nothing to say; the lines skipped; at the
    // end, the sweeps drawn.
    std::optional<std::string> TakeNote();
    // The note as it stands.
    std::string Note() const;

private:
    void Skip(const std::string& what, std::int64_t line);

    std::unique_ptr<InputFile> file_;      // the file of a SweepStream made here; else null
    std::unique_ptr<SweepSource> source_;  // reads from file_ when that is there
    SweepMapper mapper_;
    ValueRange range_;
    ProblemLog log_;
    std::int64_t drawn_ = 0;
    std::int64_t skipped_ = 0;
    std::size_t lastLength_ = 0;
    std::size_t firstLength_ = 0;
    bool ended_ = false;
    bool held_ = false;           // a single sweep was drawn: nothing more until Restart
    bool cannotRestart_ = false;  // Run was pressed after the end of a pipe
    bool noteChanged_ = false;
};

}  // namespace input
