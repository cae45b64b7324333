#pragma once
// Checks of the 600 x 400 persistence picture reached through its row table.
//
// The grid of the display (support/grid.h) is in colour 1. A sweep deposits around row 100 + 200 v: before
// the step (v = 0) near row 100, after it (v = 1) near row 300, and never near the top or bottom edge.

#include <cstdint>
#include <string>
#include <vector>

#include "raster/types.h"
#include "support/grid.h"

namespace drive {

using test_support::kPictureHeight;
using test_support::kPictureWidth;
using test_support::OnGrid;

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
