#include "app/scale.h"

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

}  // namespace

void DrawScale(TCanvas& canvas)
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
    for (const ScaleLabel& label : kLabels)
        canvas.TextOut(label.x, label.y, label.text);
}
