#pragma once
// Single-pixel read-modify-write operations and two deposits.

#include <cstdint>

#include "types.h"

namespace raster {

void SubPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
void XorPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
void NegPixel(RowTable rows, std::int32_t x, std::int32_t y);
void MapPixel(RowTable rows, std::int32_t x, std::int32_t y, const std::uint8_t* table);
void HalvePixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t limit);
void DoublePixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t limit);
void AddCross(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
void AddVBar4(RowTable rows, std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint16_t value);

}  // namespace raster
