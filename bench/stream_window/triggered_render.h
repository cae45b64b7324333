#pragma once
// --render of the triggered f32 stream of PeriodStream against --render of its
// periods as f32 records, side by side, each fed through a pipe by a thread
// while it is drawn: in this process through the functions that --render calls,
// and with the real program reading its standard input.

#include <cstdint>
#include <string>

#include "bench/stream_window/period_stream.h"

namespace stream_bench {

struct RenderTimes {
    double cpuSeconds = 0;    // of the fastest run by CPU time
    double wallSeconds = 0;   // of the fastest run by wall time
    std::int64_t sweeps = 0;  // drawn in the last run (in this process; else the periods)
    bool ran = false;

    double SweepsPerCpuSecond() const { return static_cast<double>(sweeps) / cpuSeconds; }
    double SweepsPerWallSecond() const { return static_cast<double>(sweeps) / wallSeconds; }
};

struct StreamRenderPair {
    RenderTimes records;       // --format f32 --samples 600
    RenderTimes triggered;     // the same, with --trigger rising:0 --pretrigger 0 --holdoff 600
    bool samePicture = false;  // both gave the same PNG bytes
    std::string problem;       // why it could not be measured; empty when it was
};

// The options of each side after --input, as the user types them.
std::string SideOptions(bool triggered);

// Renders each side `runs` times, alternating, in this process: the options
// parsed by ParseCommandLine, OpenSweeps over the pipe's read end, then
// PreparePicture, DrawInputSweeps (with a progress reporter that is not shown,
// as when standard error is no terminal) and EncodePng. Times are of this
// thread, from the opening of the input to the PNG; the feeding thread's are
// not in them.
StreamRenderPair RenderInProcess(const PeriodStream& stream, int runs);

// Each side once with the real program: `varnello --render OUT --input - ...`,
// its standard input the pipe, start-up and writing the PNG included; CPU time
// is the child's (user + system).
StreamRenderPair RenderWithProgram(const std::string& program, const PeriodStream& stream);

}  // namespace stream_bench
