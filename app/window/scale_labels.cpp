#include "app/window/scale_labels.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/window/value_text.h"

namespace {

constexpr int kSignificantDigits = 4;
constexpr int kMostDecimals = 15;

// The label's value: lo + k (hi - lo) / 8, k = 0 at the bottom.
double LabelValue(const input::ValueRange& range, int k)
{
    return range.lo + k * (range.hi - range.lo) / 8.0;
}

double ReadBack(const std::string& text)
{
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    std::from_chars(first, text.data() + text.size(), value);
    return value;
}

// The labels as written step evenly, and none equals its neighbour.
bool EvenlySpaced(const std::array<std::string, kScaleLabels>& texts)
{
    const double step = ReadBack(texts[0]) - ReadBack(texts[1]);
    if (!(step > 0))
        return false;
    for (int k = 1; k + 1 < kScaleLabels; ++k) {
        const double next = ReadBack(texts[k]) - ReadBack(texts[k + 1]);
        if (std::abs(next - step) > step * 1e-9)
            return false;
    }
    return true;
}

bool NeighboursDiffer(const std::array<std::string, kScaleLabels>& texts)
{
    for (int k = 0; k + 1 < kScaleLabels; ++k)
        if (texts[k] == texts[k + 1])
            return false;
    return true;
}

}  // namespace

std::array<std::string, kScaleLabels> ScaleLabelTexts(const input::ValueRange& range)
{
    double largest = 0;
    for (int k = 0; k < kScaleLabels; ++k)
        largest = std::max(largest, std::abs(LabelValue(range, k)));
    const bool exponent = largest >= 1e4 || largest < 1e-3;
    // Decimals that keep the largest label within four significant digits.
    const int allowed =
        exponent ? kSignificantDigits - 1
                 : std::max(0, kSignificantDigits - 1 - static_cast<int>(std::floor(std::log10(largest))));

    const auto texts = [&](int decimals) {
        std::array<std::string, kScaleLabels> t;
        for (int k = 0; k < kScaleLabels; ++k)  // top (k = 8) first
            t[k] = ValueText(LabelValue(range, kScaleLabels - 1 - k), decimals, exponent);
        return t;
    };
    for (int decimals = 0; decimals <= allowed; ++decimals)
        if (auto t = texts(decimals); EvenlySpaced(t))
            return t;
    for (int decimals = allowed; decimals < kMostDecimals; ++decimals)
        if (auto t = texts(decimals); NeighboursDiffer(t))
            return t;
    return texts(kMostDecimals);
}
