#pragma once
// The user's input opened as the sweeps that the window and --render draw: one
// sweep per csv line or f32 record, or a stream cut into sweeps.

#include <memory>
#include <string>

#include "app/command_line/command_line.h"
#include "app/input/sweep_source.h"
#include "app/trigger/sweep_cutter.h"

namespace stream_sweeps {

struct OpenedSweeps {
    std::unique_ptr<input::SweepSource> source;  // null when `error` says why
    std::string error;                           // one line: a usage error
    trigger::SweepCutter* cutter = nullptr;      // of a stream, owned by `source`; else null
    double sampleRate = 0.0;                     // a sound file's rate from its header; 0: not known
};

// Opens `options.path` and reads it as `options` say. Fails when it cannot be
// opened, when a sound file's header is rejected, or when a channel is above
// the count that the header gives.
OpenedSweeps OpenSweeps(const InputOptions& options);

}  // namespace stream_sweeps
