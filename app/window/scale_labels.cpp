/*
 * Turns a range into nine label values, then into texts listed top first, although the values run
 * bottom first. ScaleLabels builds up to four sets, each through PlainTexts, and hands back the
 * first that the caller's `fits` accepts; after the plain set, Shifted makes the others from the
 * same values and writes the matching note. Digits are inspected in decimal text written by
 * to_chars, so that carries and cuts are those of the written number. No state is kept between
 * calls.
 */
#include "app/window/scale_labels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/window/value_text.h"

namespace {

constexpr int kSignificantDigits = 4;
constexpr int kMostDecimals = 15;
// Digits of the endpoint that cutting it to a multiple of 10^q looks at: more
// than a double holds.
constexpr int kCutDigits = 25;

using Values = std::array<double, kScaleLabels>;  // bottom (k = 0) to top
using Texts = std::array<std::string, kScaleLabels>;

double ReadBack(const std::string& text)
{
    // from_chars accepts a leading minus but not a plus, so a plus is stepped over.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    std::from_chars(first, text.data() + text.size(), value);
    return value;
}

// The labels as written step evenly, and none equals its neighbour.
bool EvenlySpaced(const Texts& texts)
{
    const double step = ReadBack(texts[0]) - ReadBack(texts[1]);
    if (!(step > 0))
        return false;
    for (int k = 1; k + 1 < kScaleLabels; ++k) {
        const double next = ReadBack(texts[k]) - ReadBack(texts[k + 1]);
        // The texts are decimals read back as doubles, so equal steps can differ in their last
        // bits; the tolerance is relative to the step.
        if (std::abs(next - step) > step * 1e-9)
            return false;
    }
    return true;
}

bool NeighboursDiffer(const Texts& texts)
{
    for (int k = 0; k + 1 < kScaleLabels; ++k)
        if (texts[k] == texts[k + 1])
            return false;
    return true;
}

double Largest(const Values& values)
{
    double largest = 0;
    for (const double v : values)
        largest = std::max(largest, std::abs(v));
    return largest;
}

// The plain rule (scale_labels.h) for label values, top first.
Texts PlainTexts(const Values& values)
{
    // The log10 below is reached only for 1e-3 <= largest < 1e4: 1.5 allows 3 decimals, 250 allows
    // 1, 5000 none.
    const double largest = Largest(values);
    const bool exponent = largest >= 1e4 || largest < 1e-3;
    // Decimals that keep the largest label within four significant digits.
    const int allowed =
        exponent ? kSignificantDigits - 1
                 : std::max(0, kSignificantDigits - 1 - static_cast<int>(std::floor(std::log10(largest))));

    const auto texts = [&](int decimals) {
        Texts t;
        for (int k = 0; k < kScaleLabels; ++k)  // top (k = 8) first
            t[k] = ValueText(values[kScaleLabels - 1 - k], decimals, exponent);
        return t;
    };
    // For -0.5 .. 1.5, one decimal gives 1.5, 1.2, 1.0 with steps 0.3 and 0.2, so the search goes
    // on to two.
    for (int decimals = 0; decimals <= allowed; ++decimals)
        if (auto t = texts(decimals); EvenlySpaced(t))
            return t;
    for (int decimals = allowed; decimals < kMostDecimals; ++decimals)
        if (auto t = texts(decimals); NeighboursDiffer(t))
            return t;
    return texts(kMostDecimals);
}

// x > 0 rounded to four significant digits, as m.mmm 10^e: {e, whether m is 1.000}.
struct Rounded {
    int exponent;
    bool power;
};

// Reads the exponent after rounding, so a carry counts: 9999.6 becomes "1.000e+04" and yields {4,
// true}.
Rounded RoundToFourDigits(double x)
{
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, kSignificantDigits - 1);
    const std::string s(text, written.ptr);
    const std::size_t e = s.find('e');
    int exponent = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    return {exponent, s.compare(0, e, "1.000") == 0};
}

// m > 0 cut toward zero to a multiple of 10^q, from its decimal digits.
double CutToward0(double m, int q)
{
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, m, std::chars_format::scientific, kCutDigits - 1);
    const std::string s(text, written.ptr);
    const std::size_t e = s.find('e');
    int lead = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), lead);
    // Digits whose place is 10^q or higher: 1234567 with q = 2 has lead 6, keeps 5 digits and
    // becomes 12345e2 = 1234500. None are left when m is below 10^q.
    const int kept = lead - q + 1;
    if (kept <= 0)
        return 0;
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    // The minimum stops resize from padding with NUL characters when more digits are wanted than
    // were written.
    digits.resize(std::min<std::size_t>(static_cast<std::size_t>(kept), digits.size()));
    const std::string cut = digits + "e" + std::to_string(lead - static_cast<int>(digits.size()) + 1);
    double value = 0;
    std::from_chars(cut.data(), cut.data() + cut.size(), value);
    return value;
}

// The labels of u_k = (v_k - offset) / 10^power and their note.
ScaleLabelSet Shifted(const Values& values, double offset, int power)
{
    Values u;
    const long double scale = std::pow(10.0L, power);
    for (int k = 0; k < kScaleLabels; ++k)
        u[k] = static_cast<double>((static_cast<long double>(values[k]) - offset) / scale);
    std::string note = power != 0 ? "\u00d71e" + std::to_string(power) : "";
    if (offset != 0) {
        const double size = std::abs(offset);
        note += (note.empty() ? "" : " ") + ShortestValueText(offset, size < 1e-3 || size >= 1e10);
    }
    return {PlainTexts(u), note};
}

bool AllFit(const ScaleLabelSet& set, const LabelFits& fits)
{
    return std::all_of(set.texts.begin(), set.texts.end(), fits);
}

}  // namespace

std::array<double, kScaleLabels> ScaleLabelValues(const input::ValueRange& range)
{
    Values values;
    for (int k = 0; k < kScaleLabels; ++k) {
        double v = range.lo + k * (range.hi - range.lo) / 8.0;
        // For -1e308 .. 1e308 the width is infinite, and k = 0 gives 0 times infinity, a NaN,
        // which this test catches too.
        if (!std::isfinite(v))  // hi - lo or k (hi - lo) overflowed
            v = range.lo * ((8 - k) / 8.0) + range.hi * (k / 8.0);
        // Rounding could carry the top value just past hi.
        values[k] = std::clamp(v, range.lo, range.hi);
    }
    return values;
}

std::array<std::string, kScaleLabels> ScaleLabelTexts(const input::ValueRange& range)
{
    return PlainTexts(ScaleLabelValues(range));
}

ScaleLabelSet ScaleLabels(const input::ValueRange& range, const LabelFits& fits)
{
    const Values values = ScaleLabelValues(range);
    ScaleLabelSet set{PlainTexts(values), ""};
    if (AllFit(set, fits))
        return set;
    // This set is also the answer when no usable offset exists, even if its labels do not fit.
    set = Shifted(values, 0, RoundToFourDigits(Largest(values)).exponent);
    if (AllFit(set, fits))
        return set;
    const bool oneSign = range.lo >= 0 || range.hi <= 0;
    if (!oneSign)
        return set;
    // With both ends of one sign, the width cannot overflow here.
    const Rounded width = RoundToFourDigits(range.hi - range.lo);
    // An exact power of ten is its own bound: width 1 gives q = 0, while 250 gives q = 3.
    const int q = width.power ? width.exponent : width.exponent + 1;
    // Cutting the end nearer zero toward zero leaves each shifted value with the range's sign, or
    // zero.
    const double nearer = std::min(std::abs(range.lo), std::abs(range.hi));
    const double offset = std::copysign(CutToward0(nearer, q), range.lo >= 0 ? 1.0 : -1.0);
    // Happens when the nearer end is below 10^q, as in 5 .. 12 with q = 1.
    if (offset == 0)
        return set;
    set = Shifted(values, offset, 0);
    if (AllFit(set, fits))
        return set;
    Values shifted;
    for (int k = 0; k < kScaleLabels; ++k)
        shifted[k] = values[k] - offset;
    // The last resort is returned without asking `fits`.
    return Shifted(values, offset, RoundToFourDigits(Largest(shifted)).exponent);
}
