#pragma once
// An owned row table: one pointer per pixel row of an 8-bit bitmap, entry 0
// the bottom row. Converts to raster::RowTable, so it can be handed to the
// raster kit as it stands.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "raster/types.h"

class TRowTable {
public:
    TRowTable() = default;
    // Room for count entries, all null until set.
    explicit TRowTable(std::size_t count) : entries_(std::make_unique<std::uint8_t*[]>(count)), count_(count)
    {}

    std::size_t size() const { return count_; }
    std::uint8_t** data() { return entries_.get(); }
    std::uint8_t* const* data() const { return entries_.get(); }

    operator raster::RowTable() const { return entries_.get(); }

private:
    std::unique_ptr<std::uint8_t*[]> entries_;
    std::size_t count_ = 0;
};
