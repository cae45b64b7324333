#pragma once
// Where the program's picture lies and where its grid is: the facts that tests
// reading the picture (through its row table or from the screen) check against.

#include <algorithm>
#include <array>

namespace test_support {

inline constexpr int kPictureWidth = 600;
inline constexpr int kPictureHeight = 400;
// The picture's top-left corner in the main window.
inline constexpr int kPictureLeft = 60;
inline constexpr int kPictureTop = 40;

// Grid lines in colour 1, in row-table rows (row 0 at the bottom) and columns.
inline constexpr std::array<int, 9> kGridRows = {0, 50, 100, 150, 200, 249, 299, 349, 399};
inline constexpr std::array<int, 15> kGridColumns = {0,   43,  86,  128, 171, 214, 257, 299,
                                                     342, 385, 428, 471, 513, 556, 599};

// True when pixel (x, y) of the row table, row 0 at the bottom, is on the grid.
constexpr bool OnGrid(int x, int y)
{
    return std::find(kGridRows.begin(), kGridRows.end(), y) != kGridRows.end() ||
           std::find(kGridColumns.begin(), kGridColumns.end(), x) != kGridColumns.end();
}

// The row-table row shown on screen row `screenY` of the picture (0 at the top).
constexpr int RowOfScreenRow(int screenY)
{
    return kPictureHeight - 1 - screenY;
}

}  // namespace test_support
