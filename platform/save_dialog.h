#pragma once
// The file-save dialog.

#include "platform/controls.h"

class TSaveDialog : public TComponent {
public:
    explicit TSaveDialog(TComponent* owner) : TComponent(owner) {}

    // Shows the dialog modally. True when the user accepted a name, which is then
    // in FileName as a full path. A name that names an existing file is accepted
    // only after the user has agreed, in a question the dialog asks, to replace it.
    bool Execute();

    AnsiString Title;
    // As TOpenDialog's: pairs of description and pattern(s), separated by '|'.
    AnsiString Filter;
    int FilterIndex = 1;  // 1-based
    // The proposed name; a name with a folder part starts there.
    AnsiString FileName;
    // The folder to start in; empty: as TOpenDialog's (see ForceCurrentDirectory).
    AnsiString InitialDir;
    // Without the dot, say "png". When not empty, a chosen name that does not end
    // in "." + DefaultExt (in any letter case) gets it appended before the dialog
    // closes, so that the replace question is asked about the name that is returned.
    AnsiString DefaultExt;
};
