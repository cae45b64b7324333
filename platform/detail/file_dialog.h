#pragma once
// What the open and save dialogs share: the window they belong to, their
// filters and the folder and name they start with. Internal to the library;
// includes the toolkit.

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/detail/toolkit_types.h"

namespace vcl_detail {

// A chosen name as the library hands it back: the file system's own bytes.
AnsiString ToAnsiFileName(const QString& name);

// The visible top-level window of the nearest owner that is a control, or null.
QWidget* DialogParent(const TComponent* owner);

// "Desc|*.a;*.b|Desc2|*.c" -> {"Desc (*.a *.b)", "Desc2 (*.c)"}, patterns made
// case-insensitive ("*.PAL" -> "*.[pP][aA][lL]"). The dialog shows the descriptions alone.
QStringList NameFilters(const AnsiString& filter);

// Shows `dialog` modally in `mode`, set up from the settings: title, filters
// with the one at FilterIndex (1-based) selected, and the start. A FileName with
// a folder part starts there; otherwise the dialog starts in InitialDir, or, when
// that is empty, in the current directory under ForceCurrentDirectory and in the
// user's home folder without it. True when the user accepted a name, which is
// then in settings.FileName as a full path.
bool ExecuteFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, TFileDialog& settings);

}  // namespace vcl_detail
