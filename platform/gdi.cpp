/*
 * Copies palette and font records into heap objects owned by the handles, and reads them back out.
 * Since the create functions copy, the caller's record may change or go afterwards. The readers
 * leave the output untouched when they return 0.
 */
#include "platform/gdi.h"

#include <algorithm>
#include <cstring>

struct HPALETTE::Data {
    std::array<PALETTEENTRY, 256> entries{};
    unsigned count = 0;
    std::array<std::uint32_t, 256> colours{};
};

HPALETTE::HPALETTE(std::unique_ptr<const Data> data) : data_(std::move(data)) {}
// Defaulted here, where Data is complete, because unique_ptr needs that to delete it.
HPALETTE::HPALETTE() = default;
HPALETTE::HPALETTE(HPALETTE&&) noexcept = default;
HPALETTE& HPALETTE::operator=(HPALETTE&&) noexcept = default;
HPALETTE::~HPALETTE() = default;

std::span<const std::uint32_t, 256> HPALETTE::ColourTable() const
{
    return std::span<const std::uint32_t, 256>(data_->colours);
}

HPALETTE CreatePalette(const LOGPALETTE& logPalette)
{
    auto data = std::make_unique<HPALETTE::Data>();
    data->count = std::min<unsigned>(logPalette.palNumEntries, 256);
    // Filled first, so that an index at or past count still reads opaque black.
    data->colours.fill(0xFF000000u);
    for (unsigned n = 0; n < data->count; ++n) {
        const PALETTEENTRY& e = logPalette.palPalEntry[n];
        data->entries[n] = e;
        // Red 0x12, green 0x34, blue 0x56 give 0xFF123456; peFlags stays only in entries.
        data->colours[n] =
            0xFF000000u | (std::uint32_t{e.peRed} << 16) | (std::uint32_t{e.peGreen} << 8) | e.peBlue;
    }
    return HPALETTE(std::move(data));
}

unsigned GetPaletteEntries(const HPALETTE& palette, unsigned start, unsigned count, PALETTEENTRY* entries)
{
    if (!palette || start >= palette.data_->count)
        return 0;
    // The check above keeps this subtraction from wrapping: with 10 entries, start 8 and count 5
    // copy 2.
    const unsigned n = std::min(count, palette.data_->count - start);
    std::copy_n(palette.data_->entries.begin() + start, n, entries);
    return n;
}

HFONT CreateFontIndirect(const LOGFONT& logFont)
{
    return HFONT(std::make_unique<const LOGFONT>(logFont));
}

int GetObject(const HFONT& font, int size, LOGFONT* out)
{
    // The cast keeps the comparison signed, so a negative size counts as too short.
    if (!font || size < static_cast<int>(sizeof(LOGFONT)))
        return 0;
    std::memcpy(out, &font.Record(), sizeof(LOGFONT));
    return static_cast<int>(sizeof(LOGFONT));
}
