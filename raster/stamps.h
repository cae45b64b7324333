#pragma once
// Marker stamps: small fixed shapes of one value that overwrite what lies under
// them (the glow's arms only brighten).

#include <array>
#include <cstdint>

#include "types.h"

namespace raster {

// Entry v holds the byte v eight times over.
extern const std::array<std::array<std::uint8_t, 8>, 256> FillTable;

void PutPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
void PutDot2x2(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
void PutCross(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
void PutDot3x3(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
void PutGlowCross(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
void PutDot4x4(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value);
void PutRound4x4(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value);
void PutRound5x5(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value);
void PutDot6x6(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value);
void PutRound6x6(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value);

}  // namespace raster
