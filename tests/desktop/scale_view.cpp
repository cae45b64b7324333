/*
 * Scans a window picture pixel by pixel for the scale or for its absence, stopping at the first
 * mismatch.
 */
#include "scale_view.h"

namespace desktop_test {

std::string MissingTickPixel(const QImage& window)
{
    // The mask drops alpha, which an opaque pixel carries as 0xFF.
    const auto black = [&](int x, int y) { return (window.pixel(x, y) & 0xFFFFFFu) == 0u; };
    const auto where = [](const char* what, int x, int y) {
        return std::string(what) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    };
    for (int y = 40; y <= 439; ++y)
        if (!black(50, y))
            return where("axis", 50, y);
    // k = 8 gives row 440, one below the last row the axis loop checks.
    for (int k = 0; k <= 8; ++k)
        for (int x = 40; x <= 50; ++x)
            if (!black(x, 40 + 50 * k))
                return where("major tick", x, 40 + 50 * k);
    for (int k = 0; k < 40; ++k)
        for (int x = 44; x <= 50; ++x)
            if (!black(x, 40 + 10 * k))
                return where("minor tick", x, 40 + 10 * k);
    return {};
}

bool BandIsBlank(const QImage& window)
{
    // Sampled at row 470, below the band, so a band evenly filled with another colour still fails.
    const QRgb background = Background(window);
    for (int y = kBandTop; y <= kBandBottom; ++y)
        for (int x = 0; x <= kBandRight; ++x)
            if (window.pixel(x, y) != background)
                return false;
    return true;
}

}  // namespace desktop_test
