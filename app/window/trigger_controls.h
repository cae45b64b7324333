#pragma once
// The trigger in the window, with an input cut at an edge (--trigger
// rising:L, falling:L or either:L): the level's marker in the margin right of
// the picture, the keys that move the level, the choices of the picture's menu
// "Trigger", and the band's line about what the trigger does while Run is on.
// Without such an input none of this exists.
//
// Up and Down move the level to the row above or below its own (RowLevel of
// the level's row plus or minus one), Page Up and Page Down by ten rows;
// the keys work wherever the focus is in the window. A change takes effect at
// the next sample read: nothing is read again or drawn twice.

#include <chrono>
#include <optional>

#include "app/trigger/trigger_settings.h"

class TForm1;

namespace trigger {
class SweepCutter;
}

// Set by the program entry when the input is a stream cut at an edge; null
// otherwise. The cutter belongs to the window's input.
extern trigger::SweepCutter* WindowTrigger;

// Start-up: the marker and the keys.
void AddTriggerControls(TForm1& form);

// The level's new value; the marker follows.
void SetTriggerLevel(double level);
// Moves the level by `rows` rows of the picture (negative: down).
void MoveTriggerLevel(int rows);
// "Set Level Here": the level of the picture's row where the menu was opened
// (under the pointer, or at the picture's centre when a key opened it there).
void SetTriggerLevelAtPointer();
void SetTriggerSlope(trigger::Slope slope);
void SetTriggerMode(trigger::Mode mode);

// Once per painted frame: the band's line about the trigger while Run is on,
// and nothing once it is off.
void RenewTriggerState();
// When the band's line will say that the trigger waits, if no sweep comes
// before: for a loop that sleeps on a quiet input. nullopt: no change is due.
std::optional<std::chrono::steady_clock::time_point> TriggerStateDue();
