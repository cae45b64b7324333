#pragma once
// Row tables over a test Picture in the layouts the multi-row routines must
// handle: ascending (entry 0 at the lowest address), descending (negative
// stride), and "decoy", an ascending table in which every entry except 0, 1 and
// the one a routine is allowed to look up points into a separate decoy buffer.
// A routine that reaches its upper rows by looking them up instead of adding the
// stride then writes into the decoy and misses the picture.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

namespace rastertest {

enum class TableKind { Ascending, Descending, Decoy };

inline std::string KindName(TableKind kind)
{
    switch (kind) {
    case TableKind::Ascending:
        return "ascending";
    case TableKind::Descending:
        return "descending";
    case TableKind::Decoy:
        return "decoy";
    }
    return "?";
}

inline constexpr TableKind kAllKinds[] = {TableKind::Ascending, TableKind::Descending, TableKind::Decoy};

class TableView {
public:
    static constexpr std::uint8_t kDecoyByte = 0x5A;

    // `lookedUp`: the one entry besides 0 and 1 that stays real in a decoy table.
    TableView(const Picture& picture, TableKind kind, int lookedUp)
        : kind_(kind), height_(picture.height()),
          decoy_(static_cast<std::size_t>(picture.width()) + 32, kDecoyByte)
    {
        const raster::RowTable source =
            kind == TableKind::Descending ? picture.rowsTopDown() : picture.rows();
        table_.assign(source, source + height_);
        if (kind == TableKind::Decoy)
            for (int k = 2; k < height_; ++k)
                if (k != lookedUp)
                    table_[static_cast<std::size_t>(k)] = decoy_.data() + 16;
    }

    raster::RowTable rows() const { return table_.data(); }

    // The picture row that table entry `entry` shows.
    int PictureRow(int entry) const { return kind_ == TableKind::Descending ? height_ - 1 - entry : entry; }

    bool DecoyIntact() const
    {
        return std::all_of(decoy_.begin(), decoy_.end(), [](std::uint8_t b) { return b == kDecoyByte; });
    }

private:
    TableKind kind_;
    int height_;
    std::vector<std::uint8_t> decoy_;
    std::vector<std::uint8_t*> table_;
};

}  // namespace rastertest
