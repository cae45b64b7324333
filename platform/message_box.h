#pragma once
// The standard message box.

#include "platform/system.h"

// Shows the text in a modal box titled with the program's name, with an error
// sign and an OK button, over the active window; returns once the user has
// closed it.
void ShowErrorMessage(const AnsiString& text);
