#pragma once
// The file-save dialog.

#include "platform/dialogs.h"

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(TComponent* owner) : TFileDialog(owner) {}

    // Shows the dialog modally. True when the user accepted a name, which is then
    // in FileName as a full path. A name that names an existing file is accepted
    // only after the user has agreed, in a question the dialog asks, to replace it.
    bool Execute();

    // Without the dot, say "png". When not empty, a chosen name that does not end
    // in "." + DefaultExt (in any letter case) gets it appended before the dialog
    // closes, so that the replace question is asked about the name that is returned.
    AnsiString DefaultExt;
};
