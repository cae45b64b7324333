// Whole-picture decays: Fade, DecayMask31, DecayMask63.
//
// Each walks the picture as one run of height * width bytes from entry 0 and
// applies a per-byte transform from byte_runs.h. On x86-64 the run is processed
// with 64-byte vectors where the processor has AVX-512BW, 32-byte ones where it
// has AVX2, else with the 16-byte vectors every x86-64 has (checked once per
// transform); other targets get the 16-byte form, lowered by the compiler to what
// the target offers. The vector width matters: bench/raster measures each
// routine against memset over the same bytes. Vector stores are aligned (see
// TransformRunWith), since unaligned ones straddle cache lines.

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "byte_runs.h"
#include "decay.h"
#include "pixel_math.h"

namespace raster {

namespace {

// One kernel per transform, chosen on first use from what the processor offers.
template <class Op>
using RunKernel = void (*)(std::uint8_t* run, std::size_t n, Op op);

template <class Op>
void TransformRun16(std::uint8_t* run, std::size_t n, Op op)
{
    detail::TransformRunWith<16>(run, n, op);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
template <class Op>
__attribute__((target("avx2"))) void TransformRun32(std::uint8_t* run, std::size_t n, Op op)
{
    detail::TransformRunWith<32>(run, n, op);
}

template <class Op>
__attribute__((target("avx512bw"))) void TransformRun64(std::uint8_t* run, std::size_t n, Op op)
{
    detail::TransformRunWith<64>(run, n, op);
}

template <class Op>
RunKernel<Op> ChooseKernel()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw"))
        return &TransformRun64<Op>;
    if (__builtin_cpu_supports("avx2"))
        return &TransformRun32<Op>;
    return &TransformRun16<Op>;
}
#else
template <class Op>
RunKernel<Op> ChooseKernel()
{
    return &TransformRun16<Op>;
}
#endif

template <class Op>
void TransformRun(std::uint8_t* run, std::size_t n, Op op)
{
    static const RunKernel<Op> kernel = ChooseKernel<Op>();
    kernel(run, n, op);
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
