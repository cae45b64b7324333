#pragma once
// Text ink as the window's tests compare it: a text drawn on its own in a
// font, cut to its ink, and two inks compared within the rounding of
// antialiased edges.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <cstdlib>
#include <string>

namespace picture_test {

// The ink of `text` in `font`, drawn apart on `background`.
inline QImage TextAlone(const QString& text, const QFont& font, QRgb background)
{
    QImage alone(200, 40, QImage::Format_RGB32);
    alone.fill(background);
    {
        QPainter painter(&alone);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(10, 30), text);
    }
    QRect ink;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (alone.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return alone.copy(ink);
}

// Where two inks first differ by more than the rounding of antialiased edges
// drawn on surfaces of different formats; empty when they do not.
inline std::string InkDifference(const QImage& a, const QImage& b)
{
    constexpr int kTolerance = 8;
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > kTolerance || std::abs(qGreen(p) - qGreen(q)) > kTolerance ||
                std::abs(qBlue(p) - qBlue(q)) > kTolerance)
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return {};
}

}  // namespace picture_test
