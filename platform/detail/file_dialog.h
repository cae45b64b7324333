#pragma once
// What the open and save dialogs share: the window they belong to, their
// filters and the folder and name they start with. Internal to the library;
// includes the toolkit.

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "platform/controls.h"

namespace vcl_detail {

QString FromAnsi(const AnsiString& s);
// A chosen name as the library hands it back: the file system's own bytes.
AnsiString ToAnsiFileName(const QString& name);

// The visible top-level window of the nearest owner that is a control, or null.
QWidget* DialogParent(const TComponent* owner);

// "Desc|*.a;*.b|Desc2|*.c" -> {"Desc (*.a *.b)", "Desc2 (*.c)"}, patterns made
// case-insensitive ("*.PAL" -> "*.[pP][aA][lL]"). The dialog shows the descriptions alone.
QStringList NameFilters(const AnsiString& filter);

// The settings both dialogs take from their properties: title, filters with the
// one at filterIndex (1-based) selected, and the start. A fileName with a folder
// part starts there; otherwise the dialog starts in initialDir, or, when that is
// empty, in the current directory under ForceCurrentDirectory and in the user's
// home folder without it.
void ApplyDialogSettings(QFileDialog& dialog, const AnsiString& title, const AnsiString& filter,
                         int filterIndex, const AnsiString& fileName, const AnsiString& initialDir);

}  // namespace vcl_detail
