#pragma once
// The raster kit: stateless routines drawing on a RowTable of 8-bit pixels.
//
// Conventions for every routine: the row table comes first, then a list (where
// taken), the column x, the row y (row 0 is the bottom row), the far end of a line,
// the colour or value, the address of a pattern word. Only the low 8 bits of a
// colour or value count. Nothing is checked or clipped: the caller keeps every
// touched pixel inside the picture.

// One header per family of routines:
#include "decay.h"          // whole-picture decay
#include "deposits.h"       // footprints that gain a value
#include "histogram.h"      // counters in the pixel run
#include "lines.h"          // solid lines and the grid
#include "pattern_lines.h"  // patterned and shaded lines
#include "pixels.h"         // single pixels
#include "point_lists.h"    // point lists and patterned polylines
#include "stamps.h"         // marker stamps
#include "types.h"
