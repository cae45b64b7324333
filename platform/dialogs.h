#pragma once
// Common dialogs.

#include "platform/controls.h"

// When true, a file dialog whose InitialDir is empty starts in the process's
// current directory; when false, in the user's home directory. False at start.
extern bool ForceCurrentDirectory;

// What the file dialogs share: the settings they show and the name chosen.
class TFileDialog : public TComponent {
public:
    AnsiString Title;
    // Pairs of description and pattern(s), all separated by '|'; several
    // patterns in one entry are separated by ';'. Patterns match regardless
    // of letter case.
    AnsiString Filter;
    int FilterIndex = 1;  // 1-based
    // The proposed name; a name with a directory part starts there.
    AnsiString FileName;
    // The folder to start in; empty: see ForceCurrentDirectory.
    AnsiString InitialDir;

protected:
    explicit TFileDialog(TComponent* owner) : TComponent(owner) {}
};

// The file-open dialog.
class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(TComponent* owner) : TFileDialog(owner) {}

    // Shows the dialog modally. True when the user accepted a name, which is
    // then in FileName as a full path. The file need not exist.
    bool Execute();
};
