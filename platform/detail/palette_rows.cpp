#include "platform/detail/palette_rows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARNELLO_PALETTE_LANES 1
#include <immintrin.h>
#endif

namespace vcl_detail {

namespace {

#if defined(VARNELLO_PALETTE_LANES)
bool LanesRunHere()
{
    static const bool runs = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
    }();
    return runs;
}

// The pixels' order in a vector of 64 indices before the lookups: the 16-bit and
// 32-bit interleaves that put the four planes' bytes together work within 128-bit
// lanes, so that lane l of their q-th result holds pixels 16 q + 4 l .. + 3. Byte
// 16 l + 4 q + i of the reordered vector is therefore index 16 q + 4 l + i.
constexpr std::array<std::uint8_t, 64> MakeOrder()
{
    std::array<std::uint8_t, 64> order{};
    for (int l = 0; l < 4; ++l)
        for (int q = 0; q < 4; ++q)
            for (int i = 0; i < 4; ++i)
                order[16 * l + 4 * q + i] = static_cast<std::uint8_t>(16 * q + 4 * l + i);
    return order;
}

alignas(64) constexpr std::array<std::uint8_t, 64> kOrder = MakeOrder();

// 64 pixels at a time: each plane's bytes looked up by two permutations over its
// 128-byte halves, chosen by the index's top bit, then the four planes
// interleaved into 32-bit colours. The last, partial vector is loaded and stored
// under masks, so nothing outside the row is read or written.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void
ConvertInLanes(const std::uint8_t* planes, const std::uint8_t* src, std::uint32_t* dst, int n)
{
    __m512i plane[4][2];
    for (int b = 0; b < 4; ++b) {
        plane[b][0] = _mm512_load_si512(planes + 256 * b);
        plane[b][1] = _mm512_load_si512(planes + 256 * b + 64);
    }
    __m512i planeHigh[4][2];
    for (int b = 0; b < 4; ++b) {
        planeHigh[b][0] = _mm512_load_si512(planes + 256 * b + 128);
        planeHigh[b][1] = _mm512_load_si512(planes + 256 * b + 192);
    }
    const __m512i order = _mm512_load_si512(kOrder.data());
    for (int x = 0; x < n; x += 64) {
        const int left = n - x;
        const __mmask64 in = left >= 64 ? ~__mmask64{0} : _cvtu64_mask64((std::uint64_t{1} << left) - 1u);
        // (The zero-masked form with every lane selected: GCC 12 warns on the
        // undefined pass-through operand of the plain intrinsic.)
        const __m512i index =
            _mm512_maskz_permutexvar_epi8(~__mmask64{0}, order, _mm512_maskz_loadu_epi8(in, src + x));
        const __mmask64 high = _mm512_movepi8_mask(index);
        __m512i byte[4];
        for (int b = 0; b < 4; ++b) {
            const __m512i low = _mm512_permutex2var_epi8(plane[b][0], index, plane[b][1]);
            const __m512i up = _mm512_permutex2var_epi8(planeHigh[b][0], index, planeHigh[b][1]);
            byte[b] = _mm512_mask_blend_epi8(high, low, up);
        }
        const __m512i lowPairs = _mm512_unpacklo_epi8(byte[0], byte[1]);
        const __m512i highPairs = _mm512_unpackhi_epi8(byte[0], byte[1]);
        const __m512i lowTops = _mm512_unpacklo_epi8(byte[2], byte[3]);
        const __m512i highTops = _mm512_unpackhi_epi8(byte[2], byte[3]);
        const __m512i colours[4] = {
            _mm512_unpacklo_epi16(lowPairs, lowTops),
            _mm512_unpackhi_epi16(lowPairs, lowTops),
            _mm512_unpacklo_epi16(highPairs, highTops),
            _mm512_unpackhi_epi16(highPairs, highTops),
        };
        const std::uint64_t inBits = _cvtmask64_u64(in);
        for (int q = 0; q < 4; ++q)
            _mm512_mask_storeu_epi32(dst + x + 16 * q, static_cast<__mmask16>(inBits >> (16 * q)),
                                     colours[q]);
    }
}
#endif

}  // namespace

PaletteRows::PaletteRows(std::span<const std::uint32_t, 256> table, bool lanes) : table_(table.data())
{
#if defined(VARNELLO_PALETTE_LANES)
    lanes_ = lanes && LanesRunHere();
#else
    (void)lanes;
    lanes_ = false;
#endif
    if (lanes_) {
        for (int b = 0; b < 4; ++b)
            for (int i = 0; i < 256; ++i)
                planes_[static_cast<std::size_t>(256 * b + i)] =
                    static_cast<std::uint8_t>(table_[i] >> (8 * b));
    }
}

void PaletteRows::Convert(const std::uint8_t* src, std::uint32_t* dst, int n) const
{
#if defined(VARNELLO_PALETTE_LANES)
    if (lanes_) {
        ConvertInLanes(planes_.data(), src, dst, n);
        return;
    }
#endif
    for (int i = 0; i < n; ++i)
        dst[i] = table_[src[i]];
}

}  // namespace vcl_detail
