#pragma once
// The time axis that the window shows under the picture while sweeps run, with
// a sample rate (--sample-rate, or a sound file's header): the labels of
// time_labels.h in the free band of client rows 440 .. 455 between the picture
// (rows 40 .. 439) and the buttons (from row 456), each label's ink centred
// under its grid line (window column 60 + c), its cell's top at row
// kTimeLabelTop. The unit word stands once, kUnitGap columns right of the last
// label's ink, where it then ends inside the client area (before column 688);
// otherwise it is centred between the inks of the last two labels. Like the
// value scale (scale.h), the axis belongs to no picture: Run draws it, and a
// repaint of the window by the window system takes it away.
//
// N is --samples where it is given, and the axis is drawn with the scale; else
// it is the length of the first sweep drawn, and the axis is drawn after the
// picture first paints that sweep (and by every Run after). Later sweeps of
// other lengths change neither.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/window/time_labels.h"

class TCanvas;

struct WindowTimeSettings {
    std::optional<double> rate;   // samples per second; nullopt: no time is shown
    std::string unit;             // the values' unit (--unit); empty: none
    std::size_t samples = 0;      // --samples; 0: the length of the first sweep drawn
    std::int64_t pretrigger = 0;  // P of an edge trigger, else 0
    bool axisDrawn = false;       // DrawTimeAxis has drawn the axis since these were set
};

// Set by the program entry; the defaults show no time.
extern WindowTimeSettings WindowTime;

inline constexpr int kTimeLabelTop = 441;
inline constexpr int kUnitGap = 4;

// The columns' time base once the rate and N are known; else nullopt.
std::optional<time_axis::TimeBase> WindowTimeBase();

// Draws the axis when its time base is known, with the canvas's font, leaving
// its brush style at bsClear. Cost: up to ten text layouts.
void DrawTimeAxis(TCanvas& canvas);

// After the picture has painted: draws the axis the first time its time base
// is known (the first sweep of an input without --samples).
void ShowTimeAxisWhenKnown(TCanvas& canvas);
