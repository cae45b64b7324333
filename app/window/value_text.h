#pragma once
// A value written for the window's texts (the scale's labels and note, the
// readout): the same characters in every locale.

#include <string>

// x with `decimals` decimals (0 .. 17), in fixed notation ("+1.25", "-0.005")
// or exponent notation ("+1.25e6", "-3.0e-5"), with '+' before a positive
// value and no sign for a value that reads as zero: "0.00" in fixed notation,
// "0" in exponent notation. An infinity reads "+inf" or "-inf", a NaN "nan".
std::string ValueText(double x, int decimals, bool exponent);

// x with the fewest digits that read back as x, written as ValueText writes:
// "+1000000", "+1000.5", "-1.7345e9".
std::string ShortestValueText(double x, bool exponent);
