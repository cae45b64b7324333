#pragma once
// Palette and font records of the window system's drawing interface, and the
// owning handles made from them. A handle is move-only: whoever holds it owns
// the object, and giving it away (to a bitmap or a font) transfers ownership.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

struct PALETTEENTRY {
    std::uint8_t peRed;
    std::uint8_t peGreen;
    std::uint8_t peBlue;
    std::uint8_t peFlags;
};

// Header and 256 entries: 1028 bytes.
struct LOGPALETTE {
    std::uint16_t palVersion;
    std::uint16_t palNumEntries;
    std::array<PALETTEENTRY, 256> palPalEntry;
};
static_assert(sizeof(LOGPALETTE) == 1028);

// A logical palette: the entries it was made from and, for drawing, the same
// colours as 256 opaque 0xAARRGGBB words (entries beyond palNumEntries black).
class HPALETTE {
public:
    HPALETTE();
    HPALETTE(HPALETTE&&) noexcept;
    HPALETTE& operator=(HPALETTE&&) noexcept;
    HPALETTE(const HPALETTE&) = delete;
    HPALETTE& operator=(const HPALETTE&) = delete;
    ~HPALETTE();

    explicit operator bool() const { return data_ != nullptr; }

    // Precondition: the handle is not empty.
    std::span<const std::uint32_t, 256> ColourTable() const;

private:
    struct Data;
    explicit HPALETTE(std::unique_ptr<const Data> data);
    std::unique_ptr<const Data> data_;

    friend HPALETTE CreatePalette(const LOGPALETTE& logPalette);
    friend unsigned GetPaletteEntries(const HPALETTE& palette, unsigned start, unsigned count,
                                      PALETTEENTRY* entries);
};

// Makes a palette from the first palNumEntries (at most 256) entries of the record.
HPALETTE CreatePalette(const LOGPALETTE& logPalette);

// Copies up to count entries from index start on; returns how many were copied
// (0 for an empty handle).
unsigned GetPaletteEntries(const HPALETTE& palette, unsigned start, unsigned count, PALETTEENTRY* entries);

inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t OUT_DEFAULT_PRECIS = 0;
inline constexpr std::uint8_t OUT_TT_ONLY_PRECIS = 7;
inline constexpr std::uint8_t CLIP_DEFAULT_PRECIS = 0;
inline constexpr std::uint8_t DEFAULT_QUALITY = 0;
inline constexpr std::uint8_t DEFAULT_PITCH = 0;
inline constexpr std::int32_t FW_NORMAL = 400;
inline constexpr std::int32_t FW_BOLD = 700;
inline constexpr int LF_FACESIZE = 32;

// A font request. A negative lfHeight is the character height in pixels, a
// positive one the cell height; angles are in tenths of a degree,
// counter-clockwise from the horizontal.
struct LOGFONT {
    std::int32_t lfHeight;
    std::int32_t lfWidth;
    std::int32_t lfEscapement;
    std::int32_t lfOrientation;
    std::int32_t lfWeight;
    std::uint8_t lfItalic;
    std::uint8_t lfUnderline;
    std::uint8_t lfStrikeOut;
    std::uint8_t lfCharSet;
    std::uint8_t lfOutPrecision;
    std::uint8_t lfClipPrecision;
    std::uint8_t lfQuality;
    std::uint8_t lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

// A logical font: the record it was made from.
class HFONT {
public:
    HFONT() = default;
    HFONT(HFONT&&) noexcept = default;
    HFONT& operator=(HFONT&&) noexcept = default;
    HFONT(const HFONT&) = delete;
    HFONT& operator=(const HFONT&) = delete;

    explicit operator bool() const { return record_ != nullptr; }

    // Precondition: the handle is not empty.
    const LOGFONT& Record() const { return *record_; }

private:
    explicit HFONT(std::unique_ptr<const LOGFONT> record) : record_(std::move(record)) {}
    std::unique_ptr<const LOGFONT> record_;

    friend HFONT CreateFontIndirect(const LOGFONT& logFont);
};

HFONT CreateFontIndirect(const LOGFONT& logFont);

// Copies the font's record into *out when size is at least sizeof(LOGFONT);
// returns the number of bytes written (0 for an empty handle or a short buffer).
int GetObject(const HFONT& font, int size, LOGFONT* out);
