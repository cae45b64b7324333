// Whole-picture decays: Fade, DecayMask31, DecayMask63.
//
// Each walks the picture as one run of height * width bytes from entry 0 and
// applies a per-byte transform from byte_runs.h. On x86-64 the run is processed
// with 32-byte vectors when the processor has AVX2 (checked once), else with the
// 16-byte vectors every x86-64 has; other targets get the same code at 16 bytes,
// lowered by the compiler to whatever the target offers.

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "byte_runs.h"
#include "intensity.h"
#include "surface.h"

namespace raster {

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARNELLO_RASTER_AVX2_DISPATCH 1

template <class Op>
__attribute__((target("avx2"))) void TransformRunAvx2(std::uint8_t* run, std::size_t n, Op op)
{
    detail::TransformRunWith<32>(run, n, op);
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

template <class Op>
void TransformRun(std::uint8_t* run, std::size_t n, Op op)
{
#ifdef VARNELLO_RASTER_AVX2_DISPATCH
    if (HasAvx2()) {
        TransformRunAvx2(run, n, op);
        return;
    }
#endif
    detail::TransformRunWith<16>(run, n, op);
}

// The picture's run length; 0 when either size is 0 or negative.
std::size_t RunLength(std::int32_t height, std::int32_t width)
{
    if (height <= 0 || width <= 0)
        return 0;
    return static_cast<std::size_t>(height) * static_cast<std::size_t>(width);
}

template <class Op>
void TransformPicture(RowTable rows, std::int32_t height, std::int32_t width, Op op)
{
    const std::size_t n = RunLength(height, width);
    if (n == 0)
        return;
    assert(rows != nullptr && rows[0] != nullptr);
    TransformRun(rows[0], n, op);
}

}  // namespace

void Fade(RowTable rows, std::int32_t height, std::int32_t width, std::int32_t amount)
{
    const std::uint8_t d = detail::LowByte(static_cast<std::uint32_t>(amount));
    if (d == 0)
        return;  // subtracting 0 changes nothing
    TransformPicture(rows, height, width, detail::FadeBytes{d});
}

void DecayMask31(RowTable rows, std::int32_t height, std::int32_t width)
{
    TransformPicture(rows, height, width, detail::DecayBytes<31>{});
}

void DecayMask63(RowTable rows, std::int32_t height, std::int32_t width)
{
    TransformPicture(rows, height, width, detail::DecayBytes<63>{});
}

}  // namespace raster
