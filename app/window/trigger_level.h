#pragma once
// The trigger level as the window shows and moves it: its row in the picture,
// the level of a row, and the texts about the trigger in the band above the
// picture and for screen readers. No toolkit dependency.
//
// The level's row is the row of a sample of that value (sweep_mapping.h):
// w = -0.5 + 2 (L - lo) / (hi - lo), r = 100 + floor(200 w + 0.5), 0 at the
// bottom; the level of row r is lo + r (hi - lo) / 400, evaluated left to
// right, which lies on row r again.

#include <cstdint>
#include <optional>
#include <string>

#include "app/input/value_range.h"
#include "app/trigger/trigger_settings.h"

// The level's row, whether on the picture or not; nullopt for a level whose
// row is not a finite number or lies beyond the reach of a 32-bit row.
std::optional<std::int64_t> LevelRow(double level, const input::ValueRange& range);

// True when row r lies on the picture (0 .. 399).
bool RowOnPicture(std::int64_t row);

// The level of row r: lo + r (hi - lo) / 400.
double RowLevel(std::int64_t row, const input::ValueRange& range);

// The level `rows` rows above (or below, for a negative count) the row of
// `level`; `level` itself when its row is unknown.
double LevelMovedBy(double level, std::int64_t rows, const input::ValueRange& range);

// A level written shortest, with its sign: "+0.5", "-1.25e-07", "0".
std::string LevelText(double level);

// "rising edge through +0.5", "falling edge …", "rising or falling edge …".
std::string EdgeText(const trigger::Edge& edge);

// What the trigger has done since the band last said: sweeps triggered by an
// edge, Auto's free sweeps, or nothing.
enum class TriggerActivity : std::uint8_t { Triggered, RunningFree, Waiting };

// The band's line while Run is on:
//   "Triggered: 1,234 sweeps"
//   "Running free (Auto): 1,234 sweeps"
//   "Waiting for a trigger: rising edge through +0.5"
std::string TriggerStateText(TriggerActivity activity, std::int64_t sweeps, const trigger::Edge& edge);

// The marker's accessible name: "Trigger level +0.5, rising edge, normal mode".
std::string MarkerAccessibleText(const trigger::Edge& edge);
