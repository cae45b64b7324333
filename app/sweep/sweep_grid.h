#pragma once
// The grid of the 600 x 400 picture kept up from sweep to sweep. The grid lies
// in colour 1 over the picture after every sweep. A sweep changes few of its
// pixels: the blocks that land on a grid row or column raise them (saturating
// additions never leave a pixel at 1), and a fade lowers all of them (1 minus
// any amount is 0). So when every grid pixel held 1 before the sweep, writing 1
// again where its blocks landed on the grid gives the picture that the whole
// grid drawn over it gives; after a fade the whole grid is drawn.
//
// A GridKeeper knows whether the grid of a picture is whole. It starts knowing
// nothing, and then draws the whole grid after the first sweep. Whatever writes
// the picture outside a sweep tells it: Forget() when the grid is not drawn after
// the writing, Drawn() when it is (FadeOutPass and ClearPicture with a keeper do
// so). A keeper that is not told is still careful: before restoring only a
// sweep's pixels it checks that the picture is the one it knows (bottom row's
// address and the stride, kept as numbers and never dereferenced) and that the
// grid's four corners, which no program sweep touches, hold colour 1; otherwise
// it draws the whole grid. That catches a new picture, new storage, a clear or a
// fade behind its back; only a write outside a sweep that changes some grid
// pixels but none of the corners goes unseen.

#include <cstddef>
#include <cstdint>
#include <span>

#include "raster/types.h"

namespace sweep {

// The 2 x 2 blocks of one sweep, in column order: block k at column
// firstColumn + k, rows rows[k] and rows[k] + 1; a negative row is a sample
// that is not drawn. The block of column 599 covers that column alone.
// Precondition: every column in 0 .. 599, every row either negative or in 0 .. 398.
struct SweepBlocks {
    std::int32_t firstColumn;
    std::span<const std::int32_t> rows;
};

class GridKeeper {
public:
    // Nothing known: the next sweep draws the whole grid.
    void Forget() { known_ = false; }

    // The whole grid has just been drawn over the picture of `rows`.
    void Drawn(raster::RowTable rows);

    // The grid over the picture after the blocks of a sweep and, when `faded`,
    // its fade: every grid pixel 1, the rest as the sweep left it, exactly as
    // DrawSweepGrid leaves it. Restores only the grid pixels the blocks touched
    // when the grid is known to have been whole before the sweep (see above),
    // else draws the whole grid. Cost: O(blocks + grid rows the blocks span x
    // width) when restoring, O(width x height) when drawing.
    void Restore(raster::RowTable rows, const SweepBlocks& blocks, bool faded);

private:
    // Whether the grid of `rows` was whole before the sweep (see above).
    bool KnowsWhole(raster::RowTable rows) const;

    bool known_ = false;
    // The picture whose grid is whole: the address of its bottom row and its
    // stride, as numbers (the storage may have gone since).
    std::uintptr_t bottomRow_ = 0;
    std::ptrdiff_t stride_ = 0;
};

}  // namespace sweep
