/*
 * Turns the library's strings, colours and fonts into toolkit values, and strings back again.
 */
#include "platform/detail/toolkit_types.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vcl_detail {

QString ToQString(const AnsiString& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

AnsiString ToAnsiString(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QColor ToQColor(TColor colour)
{
    // The top bit marks a system colour. It is looked up in the application's palette at each
    // call, and one not listed here gets the window background.
    if (colour & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (colour) {
        case clBtnFace:
            return palette.color(QPalette::Button);
        case clWindowText:
            return palette.color(QPalette::WindowText);
        default:
            return palette.color(QPalette::Window);
        }
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QFont ToQFont(const LOGFONT& record)
{
    // strnlen stops at the field's end, should the name fill it without a terminator.
    const QString face = ToQString(AnsiString(record.lfFaceName, strnlen(record.lfFaceName, LF_FACESIZE)));
    QFont font;
    font.setFamilies({face, QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // The sign is dropped: -11 and 11 both give 11 pixels, and 0 becomes 1.
    font.setPixelSize(std::max(1, std::abs(record.lfHeight)));
    font.setWeight(record.lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    font.setItalic(record.lfItalic != 0);
    font.setUnderline(record.lfUnderline != 0);
    font.setStrikeOut(record.lfStrikeOut != 0);
    return font;
}

}  // namespace vcl_detail
