#pragma once
// The program's real window with an input (--input) on a pipe, as the program
// entry sets it up: Run clicked, sweeps written into the pipe by a thread at a
// steady rate, or none at all, and what the window did meanwhile.

#include <cstdint>
#include <memory>
#include <string>

#include "support/sweep_writer.h"

class QTemporaryDir;
class TApplication;

struct PipeFeedFigures {
    bool ran = false;
    double wallSeconds = 0;              // from the Run click to the end of the loop
    long frames = 0;                     // paints of the picture over the same span
    long fewestFramesInASecond = 0;      // over the whole seconds from the click
    std::int64_t written = 0;            // sweeps the writer wrote
    std::int64_t drawn = 0;              // sweeps the window drew
    std::int64_t skipped = 0;            // malformed records or lines
    bool ended = false;                  // the loop ended at the end of the input
    double threadCpuSeconds = 0;         // of the window's thread, over the same span
    double writerSeconds = 0;            // from the writer's start to its last write
    std::uint64_t writerMostBehind = 0;  // sweeps the writer was ever behind its pace
};

struct SilentPipeFigures {
    bool ran = false;
    double wallSeconds = 0;        // of the span measured, while Run is active
    double processCpuSeconds = 0;  // CPU time of all the program's threads over it
    double threadCpuSeconds = 0;   // of the window's thread
    long frames = 0;               // paints of the picture over it
    bool running = false;          // the sweep loop was running all along
};

struct PaintPaceFigures {
    bool ran = false;
    double wallSeconds = 0;
    long frames = 0;  // paints of the picture
};

class PipedWindow {
public:
    // Starts the program's window with an input on a pipe (palette named as
    // --palette names it, so no dialog). Needs a display (run under xvfb-run).
    PipedWindow();
    ~PipedWindow();
    PipedWindow(const PipedWindow&) = delete;
    PipedWindow& operator=(const PipedWindow&) = delete;

    // False without a display, or when the window did not come on the screen.
    bool Shown() const { return shown_; }

    // A new pipe as the window's input, `feed` written into it from the Run
    // click on; Run returns at the end of the input (or is stopped when it has
    // not ended `patience` seconds after the writer's last sweep was due).
    PipeFeedFigures Feed(const test_support::SweepFeed& feed, double patience = 60);

    // A new pipe as the window's input that nothing is written into: Run
    // clicked, the CPU time of the program measured over `seconds` after the
    // first half second, then Stop clicked.
    SilentPipeFigures Silent(double seconds);

    // Draws bitmap 0 on the picture over and over for `seconds`, with the message
    // pump between, as the sweep loop does but without sweeps or input: the paint
    // pacing on its own, with the window's thread never idle.
    PaintPaceFigures RedrawOnly(double seconds);

private:
    // A new pipe as the window's input, in `format`; the write end.
    int NewInput(test_support::SweepText format, std::size_t samples);

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TApplication> application_;
    bool shown_ = false;
};
