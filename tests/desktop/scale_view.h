#pragma once
// The value scale as the window shows it, read from a picture of the window's
// client area (window coordinates): the axis in column 50, rows 40 to 439;
// major ticks over columns 40 to 50 in rows 40, 90, ..., 440; minor ticks over
// columns 44 to 50 in rows 40, 50, ..., 430; nine labels with the top-left
// corner of their text at the given positions.

#include <QImage>
#include <string>

namespace desktop_test {

struct ScaleLabel {
    int x, y;
    const char* text;
};

inline constexpr ScaleLabel kScaleLabels[] = {
    {12, 35, "+1.50"},  {12, 85, "+1.25"}, {12, 135, "+1.00"}, {12, 185, "+0.75"}, {12, 235, "+0.50"},
    {12, 285, "+0.25"}, {18, 335, "0.00"}, {15, 385, "-0.25"}, {15, 435, "-0.50"},
};

// Height of a label's cell: the window's text height.
inline constexpr int kLabelCellHeight = 13;

// The band left of the picture that holds the scale and nothing else.
inline constexpr int kBandRight = 59;    // last column
inline constexpr int kBandTop = 30;      // above the first label
inline constexpr int kBandBottom = 450;  // below the last tick

// The window's background colour, from a spot the scale never touches.
inline QRgb Background(const QImage& window)
{
    return window.pixel(5, 470);
}

// Empty when the axis and every tick are there in black; otherwise the first
// pixel that is not.
std::string MissingTickPixel(const QImage& window);

// True when no pixel of the band differs from the background.
bool BandIsBlank(const QImage& window);

}  // namespace desktop_test
