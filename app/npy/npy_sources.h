#pragma once
// A .npy input opened as what Varnello draws: a 2-D array's rows as sweeps,
// a 1-D array as a stream of one channel.

#include <memory>
#include <string>

#include "app/input/sweep_source.h"
#include "app/npy/npy_file.h"
#include "app/stream/instant_source.h"

namespace npy {

struct NpyRowSource {
    std::unique_ptr<input::SweepSource> source;  // null when `error` says why
    std::string error;                           // one line, naming the input
};

// The rows of a 2-D array: in C order read in pieces; in Fortran order
// read in blocks of rows from the regular file (from a pipe, an error). An array of one
// row or one column is the same bytes in either order.
// Precondition: `opened` holds the file of a 2-D array; `path` as opened.
NpyRowSource OpenRows(OpenedNpy opened, const std::string& path);

// A 1-D array as a stream. Precondition: `opened` holds the file of a 1-D array.
std::unique_ptr<stream::InstantSource> OpenStream(OpenedNpy opened);

}  // namespace npy
