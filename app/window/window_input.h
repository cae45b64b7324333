#pragma once
// The user's input in the window (--input): the sweeps that Run draws instead
// of the program's own, and the note about it in the band above the picture.
// Without --input none of this exists and the window is as it always was.

#include <memory>
#include <string>

#include "app/input/live_input.h"

class TForm1;
class TLabel;

// Set by the program entry from --input; null: Run draws the program's own sweeps.
extern std::unique_ptr<input::LiveInput> WindowInput;

// Start-up, with an input: the note's line above the picture, in the window's
// font, empty until there is something to say.
void AddInputNote(TForm1& form);

// Shows the input's note when it has changed since it was last shown.
void ShowInputNote();

// The line about the trigger while Run is on (trigger_controls.h), shown
// before the input's note when it changes; empty: none. The end of the input's
// note stands alone.
void ShowTriggerLine(const std::string& line);

// The note's label; null without an input.
TLabel* InputNoteLabel();
