#pragma once
// A value written for the window's texts (the scale's labels, the readout):
// the same characters in every locale.

#include <string>

// x with `decimals` decimals (0 .. 17), in fixed notation ("+1.25", "-0.005")
// or exponent notation ("+1.25e6", "-3.0e-5"), with '+' before a positive
// value and no sign for a value that reads as zero: "0.00" in fixed notation,
// "0" in exponent notation.
std::string ValueText(double x, int decimals, bool exponent);
