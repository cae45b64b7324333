#include "app/window/scale.h"

#include <array>
#include <string>

#include "app/window/band.h"
#include "app/window/scale_labels.h"
#include "platform/vcl.h"

namespace {

struct ScaleLabel {
    int x, y;  // top-left of the text, 5 rows above its major tick
    const char* text;
};

constexpr ScaleLabel kLabels[] = {
    {12, 35, "+1.50"},  {12, 85, "+1.25"}, {12, 135, "+1.00"}, {12, 185, "+0.75"}, {12, 235, "+0.50"},
    {12, 285, "+0.25"}, {18, 335, "0.00"}, {15, 385, "-0.25"}, {15, 435, "-0.50"},
};

// The note of an offset or power of ten (scale_labels.h) lies in the free
// corner left of the band's line and above the top label: its ink ends kNoteGap
// rows above the top label's cell, before the picture's column kPictureLeft.
// A note wider than that corner runs right from column 0 above the band's line.
constexpr int kNoteGap = 6;
constexpr int kPictureLeft = 60;

// The stored face is a Windows face whose digits are narrow enough for the
// labels; few Linux machines have it. Liberation Sans (Debian's fonts-liberation2,
// which the program depends on) and Arimo have Arial's widths, which are narrow
// enough as well; the usual default sans, DejaVu Sans, is not: its labels reach
// columns 40 to 44.
constexpr const char* kLabelFaces[] = {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arimo",
                                       "Arial"};

bool LabelsFit(const TCanvas& canvas)
{
    for (const ScaleLabel& label : kLabels)
        if (label.x + canvas.TextInkBounds(label.text).Right > kTickLeft)
            return false;
    return true;
}

}  // namespace

AnsiString ChooseLabelFace(TCanvas& canvas)
{
    const AnsiString stored = canvas.Font.Name();
    AnsiString chosen;
    for (const char* face : kLabelFaces) {
        canvas.Font.SetName(face);
        if (canvas.TextFace() == face && LabelsFit(canvas)) {
            chosen = face;
            break;
        }
    }
    canvas.Font.SetName(stored);
    return chosen;
}

void DrawScale(TCanvas& canvas, const input::ValueRange& range, const std::string& unit)
{
    // Lines end one pixel short of their end point.
    canvas.MoveTo(50, 40);
    canvas.LineTo(50, 440);
    for (int k = 0; k <= 8; ++k) {
        canvas.MoveTo(40, 40 + 50 * k);
        canvas.LineTo(51, 40 + 50 * k);
    }
    for (int k = 0; k <= 39; ++k) {
        canvas.MoveTo(44, 40 + 10 * k);
        canvas.LineTo(51, 40 + 10 * k);
    }
    canvas.Brush.Style = bsClear;
    // Labels end where the ink of "+1.50" ends at its place.
    const int right = kLabels[0].x + canvas.TextInkBounds(kLabels[0].text).Right;
    std::string note;
    if (range == input::kDefaultRange) {
        for (const ScaleLabel& label : kLabels)
            canvas.TextOut(label.x, label.y, label.text);
    } else {
        const auto fits = [&](const std::string& text) {
            const TRect ink = canvas.TextInkBounds(text);
            return right - ink.Right + ink.Left >= 0;
        };
        const ScaleLabelSet labels = ScaleLabels(range, fits);
        for (int k = 0; k < kScaleLabels; ++k)
            canvas.TextOut(right - canvas.TextInkBounds(labels.texts[k]).Right, kLabels[k].y,
                           labels.texts[k]);
        note = labels.note;
    }
    if (!unit.empty())
        note = note.empty() ? unit : note + " " + unit;
    if (note.empty())
        return;
    const TRect ink = canvas.TextInkBounds(note);
    if (right - ink.Right + ink.Left >= 0) {
        // Right-aligned with the labels, its ink ending kNoteGap rows above the top label's cell.
        canvas.TextOut(right - ink.Right, kLabels[0].y - kNoteGap - ink.Bottom, note);
    } else if (ink.Right - ink.Left <= kPictureLeft) {
        // From column 0, in the same rows.
        canvas.TextOut(-ink.Left, kLabels[0].y - kNoteGap - ink.Bottom, note);
    } else {
        // From column 0 rightward, above the band's line.
        canvas.TextOut(-ink.Left, kBandLineTop - 1 - ink.Bottom, note);
    }
}
