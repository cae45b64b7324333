#pragma once
// The texts of the scale's nine labels for a range of values, top to bottom.
//
// Label k (k = 8 at the top .. 0 at the bottom) names lo + k (hi - lo) / 8. All
// nine are written alike: a sign ('+' or '-'; none for zero) and the fewest
// decimals with which the labels as written are evenly spaced, but no more than
// four significant digits of the largest label allow; when none of those
// makes them even, the most that are allowed, and more only where neighbouring
// labels would otherwise read the same. Values of 10,000 and more, or below
// 0.001 (the largest label), are written in exponent notation: "+1.25e6", and
// a zero among them as "0".
// The range -0.5 .. 1.5 gives "+1.50", "+1.25", ..., "0.00", "-0.25", "-0.50".

#include <array>
#include <string>

#include "app/input/value_range.h"

inline constexpr int kScaleLabels = 9;

// Precondition: range.lo < range.hi, both finite.
std::array<std::string, kScaleLabels> ScaleLabelTexts(const input::ValueRange& range);
