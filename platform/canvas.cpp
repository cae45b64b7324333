#include "platform/canvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "platform/detail/canvas_surface.h"
#include "platform/detail/palette_copy.h"
#include "platform/detail/toolkit_types.h"

namespace vcl_detail {

void CanvasSurface::DrawBitmap(int x, int y, const TBitmap& bitmap)
{
    CopyThroughPalette(bitmap, Target(), x, y);
    Changed();
}

}  // namespace vcl_detail

void TCanvas::MoveTo(int x, int y)
{
    pen_ = {x, y};
}

void TCanvas::LineTo(int x, int y)
{
    // Bresenham from the pen toward (x, y), the end excluded; each logical
    // pixel is filled as a whole so that it covers the same device pixels as
    // that pixel of any picture on the window.
    QImage& image = surface_.Target();
    {
        QPainter painter(&image);
        const QColor pen(Qt::black);
        int px = pen_.x, py = pen_.y;
        const int dx = std::abs(x - px), dy = -std::abs(y - py);
        const int sx = px < x ? 1 : -1, sy = py < y ? 1 : -1;
        if (dx == 0 || dy == 0) {
            // Axis-parallel: one rectangle from the start up to the end.
            if (dy == 0 && dx > 0)
                painter.fillRect(QRectF(sx > 0 ? px : x + 1, py, dx, 1), pen);
            else if (dx == 0 && dy < 0)
                painter.fillRect(QRectF(px, sy > 0 ? py : y + 1, 1, -dy), pen);
        } else {
            int err = dx + dy;
            while (px != x || py != y) {
                painter.fillRect(QRectF(px, py, 1, 1), pen);
                const int e2 = 2 * err;
                if (e2 >= dy) {
                    err += dy;
                    px += sx;
                }
                if (e2 <= dx) {
                    err += dx;
                    py += sy;
                }
            }
        }
    }
    pen_ = {x, y};
    surface_.Changed();
}

void TCanvas::TextOut(int x, int y, const AnsiString& text)
{
    QImage& image = surface_.Target();
    const LOGFONT& record = Font.Handle().Record();
    const QFont font = vcl_detail::ToQFont(record);
    const QString string = vcl_detail::ToQString(text);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(string);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(x, y);
        painter.rotate(-record.lfEscapement / 10.0);
        if (Brush.Style != bsClear)
            painter.fillRect(QRect(0, 0, width, metrics.height()), vcl_detail::ToQColor(Brush.Color));
        painter.setFont(font);
        painter.setPen(vcl_detail::ToQColor(Font.Color));
        painter.drawText(QPoint(0, metrics.ascent()), string);
    }
    pen_ = {x + width, y};
    surface_.Changed();
}

void TCanvas::Draw(int x, int y, const TBitmap* bitmap)
{
    surface_.DrawBitmap(x, y, *bitmap);
}

AnsiString TCanvas::TextFace() const
{
    return vcl_detail::ToAnsiString(QFontInfo(vcl_detail::ToQFont(Font.Handle().Record())).family());
}

TRect TCanvas::TextInkBounds(const AnsiString& text) const
{
    const QFont font = vcl_detail::ToQFont(Font.Handle().Record());
    const QString string = vcl_detail::ToQString(text);
    // TextOut puts the baseline at the cell's top plus the (whole-pixel) ascent.
    const int ascent = QFontMetrics(font).ascent();
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(string);
    if (ink.isEmpty())
        return {};
    return {static_cast<int>(std::floor(ink.left())), ascent + static_cast<int>(std::floor(ink.top())),
            static_cast<int>(std::ceil(ink.right())), ascent + static_cast<int>(std::ceil(ink.bottom()))};
}
