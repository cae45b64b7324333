/*
 * Turns canvas calls into pixels: lines, text and 8-bit bitmaps are drawn with QPainter or copied
 * directly into a QImage that the canvas surface supplies. Each drawing call first asks the
 * surface for Target(), draws, and then calls Changed() so that a repaint is scheduled; MoveTo
 * only sets the pen. Font records become QFont objects at the time of use, so a change to the
 * canvas's Font shows in the next text call. A TFont holds no separate attributes beside its
 * colour: name and height live in the handle's record, and a setter edits a copy of that record
 * and builds a new handle from it.
 */
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/detail/surface.h"

namespace vcl_detail {

void CanvasSurface::DrawBitmap(int x, int y, const TBitmap& bitmap)
{
    CopyThroughPalette(bitmap, Target(), x, y);
    Changed();
}

// Clips the bitmap to the target and looks up each index in a 256-entry table. The target must
// have 32 bits per pixel, because rows are written as 32-bit words.
void CopyThroughPalette(const TBitmap& bitmap, QImage& target, int x, int y)
{
    // Stands in when the bitmap has no palette: each index then gives opaque black.
    static constexpr std::array<std::uint32_t, 256> kBlack = [] {
        std::array<std::uint32_t, 256> table{};
        table.fill(0xFF000000u);
        return table;
    }();
    const std::uint32_t* lut = bitmap.Palette() ? bitmap.Palette().ColourTable().data() : kBlack.data();
    // The bounds are in bitmap coordinates. With x = -3, a width of 10 and a target 5 wide, left
    // is 3 and right is min(10, 5 + 3) = 8, so columns 3 to 7 land on target columns 0 to 4. A
    // bitmap wholly outside gives an empty range and the loops do nothing.
    const int left = std::max(0, -x);
    const int top = std::max(0, -y);
    const int right = std::min(bitmap.Width(), target.width() - x);
    const int bottom = std::min(bitmap.Height(), target.height() - y);
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* src = bitmap.ScanLine(row);
        auto* dst = reinterpret_cast<std::uint32_t*>(target.scanLine(y + row)) + x;
        for (int col = left; col < right; ++col)
            dst[col] = lut[src[col]];
    }
}

QColor ToQColor(TColor colour)
{
    // System colours are looked up in the application's palette on each call, so they follow a
    // theme change. Those without a case of their own get the window background.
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
    // Red is the low byte: 0x0000FF gives (255, 0, 0).
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QFont ToQFont(const LOGFONT& record)
{
    // The face may fill the whole array without a terminator, so the length is bounded by
    // LF_FACESIZE.
    const QString face = QString::fromLocal8Bit(
        record.lfFaceName, static_cast<qsizetype>(strnlen(record.lfFaceName, LF_FACESIZE)));
    QFont font;
    // Qt tries the families in order, so the later names serve only when the requested face is not
    // installed.
    font.setFamilies({face, QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // The sign of the height is dropped: -11 and 11 both give 11 pixels. A height of 0 becomes 1,
    // since Qt accepts only sizes above 0.
    font.setPixelSize(std::max(1, std::abs(record.lfHeight)));
    font.setWeight(record.lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    font.setItalic(record.lfItalic != 0);
    font.setUnderline(record.lfUnderline != 0);
    font.setStrikeOut(record.lfStrikeOut != 0);
    return font;
}

}  // namespace vcl_detail

// ---- TFont ----

namespace {
LOGFONT DefaultFontRecord()
{
    LOGFONT record{};
    record.lfHeight = -11;
    record.lfWeight = FW_NORMAL;
    record.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(record.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    return record;
}
}  // namespace

TFont::TFont() : handle_(CreateFontIndirect(DefaultFontRecord())) {}

// Builds a handle of its own from the other font's record, so later changes to one font leave the
// other alone.
TFont::TFont(const TFont& other) : Color(other.Color), handle_(CreateFontIndirect(other.handle_.Record())) {}

TFont& TFont::operator=(const TFont& other)
{
    if (this != &other) {
        Color = other.Color;
        Rebuild(other.handle_.Record());
    }
    return *this;
}

AnsiString TFont::Name() const
{
    const LOGFONT& r = handle_.Record();
    return AnsiString(r.lfFaceName, strnlen(r.lfFaceName, LF_FACESIZE));
}

void TFont::SetName(const AnsiString& name)
{
    LOGFONT record = handle_.Record();
    // strncpy below writes only the first LF_FACESIZE - 1 bytes, so this clearing is what
    // guarantees the final terminator. Longer names are cut to fit.
    std::memset(record.lfFaceName, 0, LF_FACESIZE);
    std::strncpy(record.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    Rebuild(record);
}

int TFont::Height() const
{
    return handle_.Record().lfHeight;
}

void TFont::SetHeight(int height)
{
    LOGFONT record = handle_.Record();
    record.lfHeight = height;
    Rebuild(record);
}

void TFont::SetHandle(HFONT handle)
{
    // An empty handle is ignored and the font keeps the one it has.
    if (handle)
        handle_ = std::move(handle);
}

void TFont::Rebuild(const LOGFONT& record)
{
    handle_ = CreateFontIndirect(record);
}

// ---- TCanvas ----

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
        // The painter lives in an inner block so that it has finished with the image before
        // Changed() is called.
        QPainter painter(&image);
        const QColor pen(Qt::black);
        int px = pen_.x, py = pen_.y;
        const int dx = std::abs(x - px), dy = -std::abs(y - py);
        const int sx = px < x ? 1 : -1, sy = py < y ? 1 : -1;
        // Leftward from 5 to 2, dx is 3 and the rectangle starts at 2 + 1 = 3, covering 3, 4 and 5
        // but not the end. A line of no length draws nothing.
        if (dx == 0 || dy == 0) {
            // Axis-parallel: one rectangle from the start up to the end.
            if (dy == 0 && dx > 0)
                painter.fillRect(QRectF(sx > 0 ? px : x + 1, py, dx, 1), pen);
            else if (dx == 0 && dy < 0)
                painter.fillRect(QRectF(px, sy > 0 ? py : y + 1, 1, -dy), pen);
        } else {
            // dy is negative here, so err weighs both axes at once. From (0, 0) to (3, 2) it
            // starts at 3 - 2 = 1 and the loop fills (0, 0), (1, 1) and (2, 1), then stops on
            // reaching the end.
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
    const QString string = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(string);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(x, y);
        // lfEscapement counts tenths of a degree counterclockwise, while Qt turns clockwise for
        // positive angles: 900 becomes -90 and the text runs upward. The translation comes first
        // so that the turn is about (x, y).
        painter.rotate(-record.lfEscapement / 10.0);
        if (Brush.Style != bsClear)
            painter.fillRect(QRect(0, 0, width, metrics.height()), vcl_detail::ToQColor(Brush.Color));
        painter.setFont(font);
        painter.setPen(vcl_detail::ToQColor(Font.Color));
        // drawText takes the baseline, so the ascent is added to put the top of the cell at the
        // origin.
        painter.drawText(QPoint(0, metrics.ascent()), string);
    }
    pen_ = {x + width, y};
    surface_.Changed();
}

void TCanvas::Draw(int x, int y, const TBitmap* bitmap)
{
    // The call is virtual, so a surface may postpone the conversion. The bitmap pointer must not
    // be null.
    surface_.DrawBitmap(x, y, *bitmap);
}

AnsiString TCanvas::TextFace() const
{
    // QFontInfo reports the font that was matched, whereas QFont would return the family that was
    // asked for.
    return QFontInfo(vcl_detail::ToQFont(Font.Handle().Record())).family().toLocal8Bit().toStdString();
}

TRect TCanvas::TextInkBounds(const AnsiString& text) const
{
    const QFont font = vcl_detail::ToQFont(Font.Handle().Record());
    const QString string = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
    // TextOut puts the baseline at the cell's top plus the (whole-pixel) ascent.
    const int ascent = QFontMetrics(font).ascent();
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(string);
    if (ink.isEmpty())
        return {};
    // Ink is measured from the baseline, with negative values above it. With an ascent of 10, a
    // top of -7.6 gives 10 - 8 = 2 and a bottom of 0.1 gives 10 + 1 = 11.
    return {static_cast<int>(std::floor(ink.left())), ascent + static_cast<int>(std::floor(ink.top())),
            static_cast<int>(std::ceil(ink.right())), ascent + static_cast<int>(std::ceil(ink.bottom()))};
}
