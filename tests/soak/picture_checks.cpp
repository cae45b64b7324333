/*
 * Judges a picture by reading its pixels through the row table, without changing them. The checks
 * return a text naming the first fault met, or an empty string, and the two whole-picture checks
 * begin with the grid so that a broken grid is reported first. The remaining pixels are then
 * judged apart from the grid, whose own colour would otherwise count as a deposit.
 */
#include "picture_checks.h"

#include <algorithm>

namespace drive {
namespace {

std::uint8_t Pixel(raster::RowTable rows, int x, int y)
{
    return rows[y][x];
}

std::string Where(int x, int y, int value)
{
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") = " + std::to_string(value);
}

// Brightest off-grid pixel of column x within rows lo .. hi.
int Brightest(raster::RowTable rows, int x, int lo, int hi)
{
    // Stays 0 when the grid covers the whole range, which a caller sees as no trace.
    int best = 0;
    for (int y = lo; y <= hi; ++y)
        if (!OnGrid(x, y))
            best = std::max(best, int{Pixel(rows, x, y)});
    return best;
}

}  // namespace

std::vector<std::uint8_t> Snapshot(raster::RowTable rows)
{
    // Copied row by row through the table, so the rows need not lie together in memory; pixel (x,
    // y) ends up at index y * kPictureWidth + x.
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y)
        out.insert(out.end(), rows[y], rows[y] + kPictureWidth);
    return out;
}

std::string GridFault(raster::RowTable rows)
{
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (OnGrid(x, y) && Pixel(rows, x, y) != 1)
                return "grid broken: " + Where(x, y, Pixel(rows, x, y));
    return {};
}

std::string NotGridOnly(raster::RowTable rows)
{
    if (auto fault = GridFault(rows); !fault.empty())
        return fault;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (!OnGrid(x, y) && Pixel(rows, x, y) != 0)
                return "not faded out: " + Where(x, y, Pixel(rows, x, y));
    return {};
}

std::string NotPersistenceDisplay(raster::RowTable rows)
{
    if (auto fault = GridFault(rows); !fault.empty())
        return fault;
    // Far from any trace: below row 60 and above row 360 (the traces keep within
    // rows 88 .. 325).
    for (int y = 0; y < kPictureHeight; ++y) {
        // Rows 60 to 360 are left out, both included, so faint deposits around the traces are no
        // fault.
        if (y >= 60 && y <= 360)
            continue;
        for (int x = 0; x < kPictureWidth; ++x)
            if (!OnGrid(x, y) && Pixel(rows, x, y) != 0)
                return "deposit far from the traces: " + Where(x, y, Pixel(rows, x, y));
    }
    // Bright where every sweep passes: near row 100 well before the step and near
    // row 300 well after it.
    for (const int x : {30, 70, 150, 200}) {
        // Rows 94 to 107 bracket row 100, where v = 0 is drawn; one off-grid pixel of 64 or more
        // is enough for the column.
        if (const int b = Brightest(rows, x, 94, 107); b < 64)
            return "no bright trace before the step in column " + std::to_string(x) + " (brightest " +
                   std::to_string(b) + ")";
    }
    for (const int x : {540, 580}) {
        // The same band 200 rows lower, for v = 1.
        if (const int b = Brightest(rows, x, 294, 307); b < 64)
            return "no bright trace after the step in column " + std::to_string(x) + " (brightest " +
                   std::to_string(b) + ")";
    }
    return {};
}

}  // namespace drive
