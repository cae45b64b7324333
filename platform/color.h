#pragma once
// Colours.

#include <cstdint>

// 0x00BBGGRR, or a system colour (high bit set) that follows the desktop's theme.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBtnFace = 0x8000000F;
inline constexpr TColor clWindowText = 0x80000008;
