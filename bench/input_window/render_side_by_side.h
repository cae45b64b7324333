#pragma once
// --render of the user's sweeps against --render of the program's own, side by
// side: in this process through the functions that --render calls, and with the
// real program.

#include <cstddef>
#include <cstdint>
#include <string>

// A temporary f32 file of 600-value sweeps, removed with the object.
class TempSweepFile {
public:
    enum class Content {
        // The program's own sweeps as Run draws them from the start, written as a
        // user would: the value of each sample's row, column 0 not a number (own
        // sweeps draw from column 1). Rendered, it gives the very picture of as
        // many of the program's own sweeps, so that the drawing work on both sides
        // is the same and what differs is the reading and mapping of the input.
        OwnSweeps,
        // The made-up sweeps of support/sweep_writer.h: noisier, so that their
        // deposits touch more rows than the program's own.
        MadeUp,
    };
    static constexpr std::size_t kSamples = 600;

    TempSweepFile(Content content, std::int64_t sweeps);
    ~TempSweepFile();
    TempSweepFile(const TempSweepFile&) = delete;
    TempSweepFile& operator=(const TempSweepFile&) = delete;

    // Empty when the file could not be written.
    const std::string& Path() const { return path_; }
    std::int64_t Sweeps() const { return sweeps_; }

private:
    std::string folder_;
    std::string path_;
    std::int64_t sweeps_;
};

struct RenderRate {
    double cpuSeconds = 0;   // of the fastest run by CPU time
    double wallSeconds = 0;  // of the fastest run by wall time
    bool ran = false;

    double SweepsPerCpuSecond(std::int64_t sweeps) const { return static_cast<double>(sweeps) / cpuSeconds; }
    double SweepsPerWallSecond(std::int64_t sweeps) const
    {
        return static_cast<double>(sweeps) / wallSeconds;
    }
};

struct RenderPair {
    RenderRate own;            // as many of the program's own sweeps
    RenderRate input;          // the sweeps of the file
    bool samePicture = false;  // both gave the same PNG bytes
    std::string problem;       // why it could not be measured; empty when it was
};

// Renders the sweeps of `file` and as many of the program's own sweeps `runs`
// times each, alternating, in this process: PreparePicture, DrawOwnSweeps or
// DrawInputSweeps over an input::SweepStream of an input::InputFile, then
// EncodePng, with a progress reporter that is not shown, as --render does when
// standard error is no terminal. Times are of this thread.
RenderPair RenderInProcess(const TempSweepFile& file, int runs);

// The same with the real program: `varnello --render OUT` with `--sweeps N`, or
// with `--input FILE --format f32 --samples N`, start-up and writing the PNG
// included; CPU time is the child's (user + system).
RenderPair RenderWithProgram(const std::string& program, const TempSweepFile& file, int runs);
