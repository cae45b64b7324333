#pragma once
// The program's real window reading a sound card's stream from a pipe, in this
// process and set up as the program entry sets it up for
//   arecord ... | varnello --input - --format s16 --channels 2 --samples 480 --trigger rising:0
// (the options parsed by ParseCommandLine, the input opened by OpenSweeps, the
// trigger handed to the window): Run clicked, the samples written into the
// pipe by a thread at the sound card's pace, and what the window did meanwhile.

#include <cstdint>
#include <memory>
#include <string>

#include "app/command_line/command_line.h"
#include "bench/stream_window/sound_card_signal.h"

class QTemporaryDir;
class TApplication;

namespace stream_bench {

struct SoundWindowFigures {
    bool ran = false;
    double wallSeconds = 0;             // from the Run click to the end of the loop
    double processCpuSeconds = 0;       // of every thread of the process but the writer, same span
    double windowThreadCpuSeconds = 0;  // of the window's thread alone
    double writerCpuSeconds = 0;        // of the writer's thread (not the program's)
    double writerMostLate = 0;          // seconds that a chunk went out after it was due
    long frames = 0;                    // paints of the picture
    long fewestFramesInASecond = 0;     // over the whole seconds from the click
    std::int64_t drawn = 0;             // sweeps the window drew
    std::int64_t skipped = 0;           // malformed pieces
    bool ended = false;                 // the loop ended at the end of the input
};

class SoundWindow {
public:
    // The options of the window's input, after --input.
    static constexpr const char* kOptions = "--format s16 --channels 2 --samples 480 --trigger rising:0";

    // Starts the window with its input on a new pipe (palette named as
    // --palette names it, so no dialog). Needs a display (run under xvfb-run).
    SoundWindow();
    ~SoundWindow();
    SoundWindow(const SoundWindow&) = delete;
    SoundWindow& operator=(const SoundWindow&) = delete;

    // False without a display, or when the window did not come on the screen;
    // Problem() then says why.
    bool Shown() const { return shown_; }
    const std::string& Problem() const { return problem_; }
    // The input's options as parsed (the cut, the channels).
    const InputOptions& Input() const { return input_; }

    // Writes `signal` into the pipe at its pace from the Run click on; returns
    // at the end of the input (or stops Run when it has not ended `patience`
    // seconds after the last chunk was due). Once only: the pipe ends.
    SoundWindowFigures Feed(const SoundCardSignal& signal, double patience = 30);

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TApplication> application_;
    InputOptions input_;
    int writeEnd_ = -1;
    bool shown_ = false;
    std::string problem_;
};

}  // namespace stream_bench
