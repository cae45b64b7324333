#pragma once
// The library's strings, colours and fonts as the toolkit's types. Internal to
// the library; includes the toolkit.

#include <QColor>
#include <QFont>
#include <QString>

#include "platform/color.h"
#include "platform/gdi.h"
#include "platform/system.h"

namespace vcl_detail {

// 8-bit strings are in the locale's encoding, both ways.
QString ToQString(const AnsiString& text);
AnsiString ToAnsiString(const QString& text);

// A colour; system colours follow the desktop's theme.
QColor ToQColor(TColor colour);

// The toolkit font for a LOGFONT; the face falls back to the nearest sans face
// the machine has. Sizes are in logical pixels.
QFont ToQFont(const LOGFONT& record);

}  // namespace vcl_detail
