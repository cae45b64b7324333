#pragma once
// Checks of the 600 x 400 persistence picture reached through its row table.
//
// The grid of the display lies on rows 0, 50, 100, 150, 200, 249, 299, 349, 399 and
// columns 0, 43, 86, 128, 171, 214, 257, 299, 342, 385, 428, 471, 513, 556, 599, in
// colour 1. A sweep deposits around row 100 + 200 v: before the step (v = 0) near
// row 100, after it (v = 1) near row 300, and never near the top or bottom edge.

#include <cstdint>
#include <string>
#include <vector>

#include "raster/types.h"

namespace drive {

inline constexpr int kPictureWidth = 600;
inline constexpr int kPictureHeight = 400;

bool OnGrid(int x, int y);

// The whole picture, row 0 first.
std::vector<std::uint8_t> Snapshot(raster::RowTable rows);

// Empty when every grid pixel holds 1; otherwise a description of the first fault.
std::string GridFault(raster::RowTable rows);
// Empty when the picture is the grid alone (colour 1) on 0, as after Stop.
std::string NotGridOnly(raster::RowTable rows);
// Empty when the picture looks like a persistence display after many sweeps: grid
// intact, bright traces near row 100 before the step and near row 300 after it,
// and nothing far from the traces.
std::string NotPersistenceDisplay(raster::RowTable rows);

}  // namespace drive
