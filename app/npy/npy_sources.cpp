/*
 * Chooses the reader that fits an opened array's layout and moves the file into it; an array that
 * cannot be read from its input gives a null source and an error.
 */
#include "app/npy/npy_sources.h"

#include "app/npy/npy_fortran_rows.h"
#include "app/npy/npy_rows.h"
#include "app/npy/npy_stream.h"

namespace npy {

NpyRowSource OpenRows(OpenedNpy opened, const std::string& path)
{
    const NpyHeader& header = opened.header;
    // Arrays with no rows or no columns go this way too, which keeps the precondition of
    // NpyFortranRows.
    if (!header.fortranOrder || header.shape[0] <= 1 || header.shape[1] <= 1)
        return {std::make_unique<NpyRows>(std::move(opened)), {}};
    const std::string name = QuotedName(*opened.file, path);
    if (!opened.file->Regular())
        return {nullptr, "cannot read " + name +
                             ": a 2-D array in Fortran order is read from a file, not a pipe (save it in C "
                             "order, or name the file)"};
    return {std::make_unique<NpyFortranRows>(std::move(opened)), {}};
}

std::unique_ptr<stream::InstantSource> OpenStream(OpenedNpy opened)
{
    return std::make_unique<NpyStream>(std::move(opened));
}

}  // namespace npy
