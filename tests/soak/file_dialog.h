#pragma once
// Answers the program's real file-open dialog the way a user does: once the dialog
// is up, the name is typed into its file name box and Return pressed. A dialog that
// stays open after that (it does for a folder: Return opens the folder) is then
// cancelled with Escape, as the user would give up.

#include <QString>

#include <memory>

namespace drive {

struct DialogAnswer {
    bool seen = false;       // a file dialog was shown
    QString title;           // its window title
    QString proposedName;    // the name in its file name box when it opened
    bool cancelled = false;  // it had to be cancelled with Escape
    QString problem;         // what went wrong in answering it; empty when nothing did
};

// Arms the answer for the next file dialog; returns at once. The result is filled
// in as the dialog is handled and is complete once the dialog has closed.
std::shared_ptr<const DialogAnswer> AnswerNextFileDialog(const QString& typedName);

}  // namespace drive
