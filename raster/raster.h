#pragma once
// The raster kit: stateless routines drawing on a RowTable of 8-bit pixels.
//
// Conventions for every routine: the row table comes first, then a list (where
// taken), the column x, the row y (row 0 is the bottom row), the far end of a line,
// the colour or value, the address of a pattern word. Only the low 8 bits of a
// colour or value count. Nothing is checked or clipped: the caller keeps every
// touched pixel inside the picture.

#include "histogram.h"
#include "intensity.h"
#include "lines.h"
#include "pattern_lines.h"
#include "pixel_ops.h"
#include "point_lists.h"
#include "stamps.h"
#include "types.h"
