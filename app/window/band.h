#pragma once
// The free band above the picture (client rows 0 .. 39): one line of text
// across the picture's width, shared by the input's note and the readout.

inline constexpr int kBandLineTop = 12;
inline constexpr int kBandLineHeight = 20;
