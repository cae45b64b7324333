#pragma once
// What tests and the window benchmark reach inside the library for: the
// toolkit widget behind a control (to click it, watch its paints or grab it),
// the expose rule and the pace of frames, which are checked without a window
// system, and the rows turned through a palette, in lanes and one pixel at a
// time, whole or only where they changed. The program
// itself never includes this header.

#include <QWidget>

#include "platform/controls.h"
#include "platform/detail/control_widget.h"
#include "platform/detail/expose.h"
#include "platform/detail/frame_pace.h"
#include "platform/detail/palette_copy.h"
#include "platform/detail/palette_copy_keeper.h"
#include "platform/detail/palette_rows.h"

namespace vcl_testing {

// Null once the widget is gone.
inline QWidget* WidgetOf(const TControl& control)
{
    return vcl_detail::WidgetOf(control);
}

using vcl_detail::CopyThroughPalette;
using vcl_detail::CoveredPixels;
using vcl_detail::DrawCanMovePaint;
using vcl_detail::ExposeTracker;
using vcl_detail::FrameWait;
using vcl_detail::kFrame;
using vcl_detail::kWaitForDraw;
using vcl_detail::PaletteCopyKeeper;
using vcl_detail::PaletteRows;

}  // namespace vcl_testing
