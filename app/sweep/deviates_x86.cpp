// The vector kernels for x86-64: AVX2 (4 lanes) and AVX-512 (8 lanes), a refill
// and a truncated evaluation for each.
//
// Each kernel is one function compiled for its instruction set by a target
// attribute; the rest of this file, and every inline function of the headers it uses
// that is not inlined into those functions, is built for baseline x86-64, so nothing
// here can reach a processor without the instructions except through
// DeviatePathRunsHere. A refill makes two passes over the batch:
//   1. every pair in lanes: generator states, u1, u2, s; the accepted lanes are
//      packed to the front of a whole-vector store at the running count (a compress
//      on AVX-512, a permutation from a 16-entry table on AVX2). Two sets of lanes
//      take turns, so that two chains of 64-bit multiplies run side by side;
//   2. every accepted pair in lanes: the factor sqrt(-2 ln s / s).
// Cost per pair: two 64-bit multiplies per lane group and a few dozen simple lane
// operations; per accepted pair: the logarithm's few dozen lane operations, two
// divisions and a square root.

#include "app/sweep/deviate_kernels.h"

#ifdef VARNELLO_X86_DEVIATE_KERNELS

#include <immintrin.h>

#include <array>
#include <cstdint>

#include "app/sweep/deviate_lanes.h"

#ifndef EXPERIMENT
#define EXPERIMENT 5
#endif

namespace sweep::detail {

namespace {

constexpr std::size_t kPairs = DeviateBatch::kPairs;

// Lanes past the last accepted pair get an s of 1/2, so that the factor pass works
// on whole vectors of ordinary numbers; their factors are never read.
void PadAfter(DeviateBatch& batch, std::size_t count, std::size_t lanes)
{
    for (std::size_t k = count; k < count + lanes; ++k)
        batch.s[k] = 0.5;
}

// For each 4-bit mask of accepted lanes, the 32-bit element indices that move those
// lanes of a 4 x 64-bit vector to its front, in order (the rest repeat lane 0).
constexpr std::array<std::array<std::int32_t, 8>, 16> MakeCompressTable()
{
    std::array<std::array<std::int32_t, 8>, 16> table{};
    for (int mask = 0; mask < 16; ++mask) {
        int out = 0;
        for (int lane = 0; lane < 4; ++lane) {
            if ((mask >> lane) & 1) {
                table[mask][2 * out] = 2 * lane;
                table[mask][2 * out + 1] = 2 * lane + 1;
                ++out;
            }
        }
    }
    return table;
}

alignas(32) constexpr std::array<std::array<std::int32_t, 8>, 16> kCompress4 = MakeCompressTable();

}  // namespace

// The next four pairs of the lanes: u1 and s of the accepted ones packed to the
// front of a whole-vector store at the running count.
__attribute__((target("avx2,popcnt"), always_inline)) inline void
KeepAccepted4(PairLanes<4>& lanes, DeviateBatch& batch, std::size_t& count)
{
    using Real = PairLanes<4>::Real;
    Real u1;
    Real s;
    lanes.NextPairs(u1, s);
    const auto accepted = (s < 1.0) & (s != 0.0);
    const int mask = _mm256_movemask_pd(reinterpret_cast<__m256d>(accepted));
    const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress4[mask].data()));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(batch.u1.data() + count),
                        _mm256_permutevar8x32_epi32(reinterpret_cast<__m256i>(u1), order));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(batch.s.data() + count),
                        _mm256_permutevar8x32_epi32(reinterpret_cast<__m256i>(s), order));
    count += static_cast<std::size_t>(_mm_popcnt_u32(static_cast<unsigned>(mask)));
}

__attribute__((target("avx2,popcnt"))) std::size_t RefillAvx2(Pcg32& generator, DeviateBatch& batch)
{
    constexpr int kLanes = 4;
    using Bits = LaneVector<std::uint64_t, kLanes>;
    using Real = LaneVector<double, kLanes>;

    // Pairs i .. i+3 from one set of lanes, i+4 .. i+7 from the other.
    static_assert(kPairs % (2 * kLanes) == 0);
    PairLanes<kLanes> even(generator, 0, 2 * kLanes);
    PairLanes<kLanes> odd(generator, kLanes, 2 * kLanes);
    std::size_t count = 0;
    for (std::size_t i = 0; i < kPairs; i += 2 * kLanes) {
        KeepAccepted4(even, batch, count);
        KeepAccepted4(odd, batch, count);
    }
    generator.Advance(2 * kPairs);

    PadAfter(batch, count, kLanes);
    for (std::size_t k = 0; k < count; k += kLanes) {
        const Real s = reinterpret_cast<Real>(_mm256_load_pd(batch.s.data() + k));
        Real q;
        Radicand<Bits>(s, q);
        _mm256_store_pd(batch.factor.data() + k, _mm256_sqrt_pd(reinterpret_cast<__m256d>(q)));
    }
    return count;
}

// u of the output made from a state, as UniformFromState, with the 32-bit rotation
// of AVX-512 (each 32-bit half of a lane turns on its own: the low half by rot, the
// high half, which rot leaves 0, not at all) and one three-way logic operation for
// (x & low 32 bits) | the bits of 2^21. (The shifts are written as vector
// operations and the rotation in its zero-masked form with every lane selected:
// GCC 12 warns on the undefined pass-through operand of the plain intrinsics.)
using Bits8 = LaneVector<std::uint64_t, 8>;

__attribute__((target("avx512f,avx512dq,popcnt"), always_inline)) inline __m512d
Avx512Uniform(const Bits8& state)
{
    const Bits8 x = ((state >> 18) ^ state) >> 27;
    const Bits8 rot = state >> 59;
    const __m512i output =
        _mm512_maskz_rorv_epi32(0xFFFF, reinterpret_cast<__m512i>(x), reinterpret_cast<__m512i>(rot));
    constexpr int kAandBorC = 0xEA;  // (A & B) | C over the truth tables A = 0xF0, B = 0xCC, C = 0xAA
    const __m512i bits =
        _mm512_ternarylogic_epi64(output, _mm512_set1_epi64(0xFFFFFFFF),
                                  _mm512_set1_epi64(static_cast<long long>(kTwoTo21Bits)), kAandBorC);
    return _mm512_sub_pd(_mm512_castsi512_pd(bits), _mm512_set1_pd(kTwoTo21PlusOne));
}

// The next eight pairs of the lanes: u1 and s of the accepted ones packed to the
// front of a whole-vector store at the running count.
__attribute__((target("avx512f,avx512dq,popcnt"), always_inline)) inline void
KeepAccepted512(PairLanes<8>& lanes, DeviateBatch& batch, std::size_t& count)
{
    Bits8 first;
    Bits8 second;
    lanes.NextStates(first, second);
    const __m512d u1 = Avx512Uniform(first);
    const __m512d u2 = Avx512Uniform(second);
    // s = u1 * u1 + u2 * u2, no fused multiply-add (as in the scalar refill)
    const __m512d sv = _mm512_add_pd(_mm512_mul_pd(u1, u1), _mm512_mul_pd(u2, u2));
    const __mmask8 accepted = _mm512_cmp_pd_mask(sv, _mm512_set1_pd(1.0), _CMP_LT_OQ) &
                              _mm512_cmp_pd_mask(sv, _mm512_setzero_pd(), _CMP_NEQ_OQ);
    _mm512_storeu_pd(batch.u1.data() + count, _mm512_maskz_compress_pd(accepted, u1));
    _mm512_storeu_pd(batch.s.data() + count, _mm512_maskz_compress_pd(accepted, sv));
    count += static_cast<std::size_t>(_mm_popcnt_u32(accepted));
}

__attribute__((target("avx512f,avx512dq,popcnt"))) std::size_t RefillAvx512(Pcg32& generator,
                                                                            DeviateBatch& batch)
{
    constexpr int kLanes = 8;
    using Real = LaneVector<double, kLanes>;

    // Pairs i .. i+7 from one set of lanes, i+8 .. i+15 from the other.
    static_assert(kPairs % (2 * kLanes) == 0);
    PairLanes<kLanes> even(generator, 0, 2 * kLanes);
    PairLanes<kLanes> odd(generator, kLanes, 2 * kLanes);
    std::size_t count = 0;
    for (std::size_t i = 0; i < kPairs; i += 2 * kLanes) {
        KeepAccepted512(even, batch, count);
        KeepAccepted512(odd, batch, count);
    }
    generator.Advance(2 * kPairs);

    PadAfter(batch, count, kLanes);
    for (std::size_t k = 0; k < count; k += kLanes) {
        const Real s = reinterpret_cast<Real>(_mm512_load_pd(batch.s.data() + k));
        Real q;
        Radicand<Bits8>(s, q);
        // (The zero-masked form with every lane selected: GCC 12 warns on the plain
        // form's undefined pass-through operand.)
        _mm512_store_pd(batch.factor.data() + k, _mm512_maskz_sqrt_pd(0xFF, reinterpret_cast<__m512d>(q)));
    }
    return count;
}

__attribute__((target("avx2"))) void TruncatedAvx2(double mean, const double* sd, const double* u1,
                                                   const double* factor, std::int32_t* out, std::size_t n)
{
    const __m256d meanv = _mm256_set1_pd(mean);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d product = _mm256_mul_pd(_mm256_mul_pd(_mm256_loadu_pd(sd + i), _mm256_loadu_pd(u1 + i)),
                                              _mm256_loadu_pd(factor + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm256_cvttpd_epi32(_mm256_add_pd(meanv, product)));
    }
    for (; i < n; ++i)
        out[i] = static_cast<std::int32_t>(mean + sd[i] * u1[i] * factor[i]);
}

__attribute__((target("avx512f,avx512dq,popcnt"))) void TruncatedAvx512(double mean, const double* sd,
                                                                        const double* u1,
                                                                        const double* factor,
                                                                        std::int32_t* out, std::size_t n)
{
    const __m512d meanv = _mm512_set1_pd(mean);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512d product = _mm512_mul_pd(_mm512_mul_pd(_mm512_loadu_pd(sd + i), _mm512_loadu_pd(u1 + i)),
                                              _mm512_loadu_pd(factor + i));
        // (Zero-masked with every lane selected: see Avx512Uniform.)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm512_maskz_cvttpd_epi32(0xFF, _mm512_add_pd(meanv, product)));
    }
    for (; i < n; ++i)
        out[i] = static_cast<std::int32_t>(mean + sd[i] * u1[i] * factor[i]);
}

}  // namespace sweep::detail

#endif  // VARNELLO_X86_DEVIATE_KERNELS
