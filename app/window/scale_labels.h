#pragma once
// The texts of the scale's nine labels for a range of values, top to bottom,
// and the note beside the axis that some ranges need.
//
// Label k (k = 8 at the top .. 0 at the bottom) names
//   v_k = lo + k (hi - lo) / 8,  or  lo (1 - k/8) + hi k/8 where hi - lo overflows,
// held within [lo, hi]: finite for every finite lo < hi.
//
// Plain labels (ScaleLabelTexts): all nine are written alike: a sign ('+' or
// '-'; none for zero) and the fewest decimals with which the labels as written
// are evenly spaced, but no more than four significant digits of the largest
// label allow; when none of those makes them even, the most that are allowed,
// and more only where neighbouring labels would otherwise read the same.
// Values of 10,000 and more, or below 0.001 (the largest label), are written in
// exponent notation: "+1.25e6", and a zero among them as "0".
// The range -0.5 .. 1.5 gives "+1.50", "+1.25", ..., "0.00", "-0.25", "-0.50".
//
// Labels that fit (ScaleLabels): a label fits when `fits` says so; the window
// asks whether its ink, right-aligned with the others, starts at or after
// column 0 in the window's font (scale.h). When a plain label does not fit, the
// labels name u_k = (v_k - o) / 10^p instead, written by the plain rule, and a
// note names the power and the offset once: "×1e8", "+1000000", "×1e-3 +1000"
// (v = label × 10^p + o). The first of these whose nine labels all fit:
//   1. o = 0, p = 0: the plain labels, no note;
//   2. o = 0, p = the leading exponent of max |v_k|;
//   3. o = the endpoint nearer zero cut toward zero to a multiple of 10^q, q the
//      least integer with 10^q >= hi - lo (only where lo and hi have one sign and
//      o is not 0), p = 0;
//   4. that o, p = the leading exponent of max |v_k - o|;
// else the last of them tried. Leading exponents and q are taken of the values
// rounded to four significant digits. With 4, max |u_k| rounds to [1, 10) and
// neighbours lie more than max |u_k| / 88 apart, so that three decimals tell
// them apart: six characters ("-1.234") fit with a face of Arial's widths.
// The offset is written as the shortest text that reads back as o, in fixed
// notation for 10^-3 <= |o| < 10^10, otherwise in exponent notation; the power
// as "×1e" and p.
// Examples: 0 .. 123456789 gives "+1.235" .. "0.000" and "×1e8"; 1000000 ..
// 1000001 gives "+1.000" .. "0.000" and "+1000000".

#include <array>
#include <functional>
#include <string>

#include "app/input/value_range.h"

inline constexpr int kScaleLabels = 9;

// v_k, k = 0 (bottom) .. 8. Precondition: range.lo < range.hi, both finite.
std::array<double, kScaleLabels> ScaleLabelValues(const input::ValueRange& range);

// The plain labels. Precondition: range.lo < range.hi, both finite.
std::array<std::string, kScaleLabels> ScaleLabelTexts(const input::ValueRange& range);

struct ScaleLabelSet {
    std::array<std::string, kScaleLabels> texts;  // top to bottom
    std::string note;                             // empty for plain labels
};

// Whether a label's text fits its cell.
using LabelFits = std::function<bool(const std::string&)>;

// Labels that fit, and their note. Precondition: range.lo < range.hi, both
// finite. Cost: up to four sets of texts and 36 calls of `fits`.
ScaleLabelSet ScaleLabels(const input::ValueRange& range, const LabelFits& fits);
