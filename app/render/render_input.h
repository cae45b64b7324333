#pragma once
// --render with --input: the sweeps of the user's input drawn into the picture.

#include <cstdint>
#include <optional>
#include <string>

#include "app/input/sweep_source.h"
#include "app/input/value_range.h"
#include "app/sweep/fade_rule.h"
#include "raster/types.h"

class RenderProgress;

// Draws the sweeps of `source` as Run draws them (the count from 0, the fades of
// `fade`, the grid after each), until the input ends or `most` have been
// drawn (0: no limit), waiting for data as it comes. Returns nullopt when that
// went well; otherwise what went wrong, one line naming the input and, for a
// malformed line or record, its number: "data.csv:17: 'x' is not a number".
// Reports to `progress` when one is given. Memory stays that of one sweep.
std::optional<std::string> DrawInputSweeps(raster::RowTable rows, input::SweepSource& source,
                                           const input::ValueRange& range, std::int32_t most,
                                           const sweep::FadeRule& fade, RenderProgress* progress);
