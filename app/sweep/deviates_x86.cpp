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
// divisions and a square root. On AVX-512 the last division is made on the
// multiply-add pipes (Avx512Quotient), which leaves the divider one division and
// the square root and shares the work out between the two.

#include "app/sweep/deviate_kernels.h"

#ifdef VARNELLO_X86_DEVIATE_KERNELS

#include <immintrin.h>

#include <array>
#include <cstdint>

#include "app/sweep/deviate_lanes.h"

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

// a / b in every lane, the correctly rounded quotient, mostly without the divider:
//   y  ~ 1/b: the 14-bit estimate and two Newton steps y += y (1 - b y);
//   q  = a y, corrected once by q += y (a - b q)  (Markstein's step);
//   r  = a - b q in one fused multiply-add, rounded once:
//        |r_exact| <= |r| (1 + 2^-53).
// Let h be half the distance from q to its nearer neighbour: ulp(q)/2, or ulp(q)/4
// when q is a power of two. If |r| < |b| h (1 - 2^-40), then
// |a/b - q| = |r_exact| / |b| < h, so q is the double nearest a/b, the quotient that
// a / b gives (no quotient of two doubles lies exactly halfway between two
// doubles). The lanes the test cannot confirm are divided by the divider, so every
// lane is exact whatever the input: q infinite, NaN or smaller than about 2^-968
// in magnitude (zero included: h is not a normal double there); |b| h below
// 2^-1020 (where it may have been rounded); a/b within about 2^-40 ulp of a
// halfway point. In the polar method's ranges that leaves quotients of 0 and
// about one lane in 2^40.
// Cost: an estimate, eight multiplications or multiply-adds and a dozen lane
// operations for the check, where the divider takes about as long per lane as the
// whole logarithm.
struct Avx512Quotient {
    using Real = LaneVector<double, 8>;

    __attribute__((target("avx512f,avx512dq,popcnt"), always_inline)) static void
    Divide(const Real& a, const Real& b, Real& q)
    {
        const __m512d av = reinterpret_cast<__m512d>(a);
        const __m512d bv = reinterpret_cast<__m512d>(b);
        const __m512d one = _mm512_set1_pd(1.0);
        // (The zero-masked form with every lane selected: see Avx512Uniform.)
        __m512d y = _mm512_maskz_rcp14_pd(0xFF, bv);
        y = _mm512_fmadd_pd(y, _mm512_fnmadd_pd(bv, y, one), y);
        y = _mm512_fmadd_pd(y, _mm512_fnmadd_pd(bv, y, one), y);
        const __m512d q0 = _mm512_mul_pd(av, y);
        const __m512d q1 = _mm512_fmadd_pd(_mm512_fnmadd_pd(bv, q0, av), y, q0);
        const __mmask8 confirmed = Confirmed(av, bv, q1);
        __m512d quotient = q1;
        if (confirmed != 0xFF)
            quotient = _mm512_mask_div_pd(q1, static_cast<__mmask8>(~confirmed), av, bv);
        q = reinterpret_cast<Real>(quotient);
    }

    // The lanes where q is sure to be the double nearest a / b (the test above).
    __attribute__((target("avx512f,avx512dq,popcnt"), always_inline)) static __mmask8
    Confirmed(__m512d a, __m512d b, __m512d q)
    {
        const __m512d r = _mm512_fnmadd_pd(b, q, a);
        // h as a double from q's exponent field: 2^(e - 53), or 2^(e - 54) when the
        // significand field is zero. An exponent field of 54 or less gives 0 or wraps
        // to a negative bit pattern, and no |r| is below a limit of 0 or less.
        const __m512i qBits = _mm512_castpd_si512(q);
        const __m512i exponent = _mm512_and_si512(qBits, _mm512_set1_epi64(0x7FF0000000000000ll));
        const __mmask8 fraction = _mm512_test_epi64_mask(qBits, _mm512_set1_epi64(0x000FFFFFFFFFFFFFll));
        const __m512i halfGap =
            _mm512_mask_blend_epi64(fraction, _mm512_sub_epi64(exponent, _mm512_set1_epi64(54ll << 52)),
                                    _mm512_sub_epi64(exponent, _mm512_set1_epi64(53ll << 52)));
        const __m512d absMask = _mm512_castsi512_pd(_mm512_set1_epi64(0x7FFFFFFFFFFFFFFFll));
        const __m512d limit =
            _mm512_mul_pd(_mm512_mul_pd(_mm512_and_pd(b, absMask), _mm512_castsi512_pd(halfGap)),
                          _mm512_set1_pd(1.0 - 0x1p-40));
        return _mm512_cmp_pd_mask(_mm512_and_pd(r, absMask), limit, _CMP_LT_OQ) &
               _mm512_cmp_pd_mask(limit, _mm512_set1_pd(0x1p-1020), _CMP_GE_OQ);
    }
};

// q = -2 ln s / s in every lane: Radicand (deviate_lanes.h) with its last division
// made by Avx512Quotient.
__attribute__((target("avx512f,avx512dq,popcnt"), always_inline)) inline void
Avx512Radicand(const Avx512Quotient::Real& s, Avx512Quotient::Real& q)
{
    using Real = Avx512Quotient::Real;
    Real ln = s;
    NaturalLogInPlace<Real, Bits8>(ln);
    const Real minusTwoLn = -2.0 * ln;
    Avx512Quotient::Divide(minusTwoLn, s, q);
}

__attribute__((target("avx512f,avx512dq,popcnt"))) void QuotientsAvx512(const double* a, const double* b,
                                                                        double* q, std::size_t n)
{
    using Real = Avx512Quotient::Real;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const Real av = reinterpret_cast<Real>(_mm512_loadu_pd(a + i));
        const Real bv = reinterpret_cast<Real>(_mm512_loadu_pd(b + i));
        Real qv;
        Avx512Quotient::Divide(av, bv, qv);
        _mm512_storeu_pd(q + i, reinterpret_cast<__m512d>(qv));
    }
    for (; i < n; ++i)
        q[i] = a[i] / b[i];
}

__attribute__((target("avx512f,avx512dq,popcnt"))) unsigned
QuotientConfirmedAvx512(const double* a, const double* b, const double* q)
{
    return Avx512Quotient::Confirmed(_mm512_loadu_pd(a), _mm512_loadu_pd(b), _mm512_loadu_pd(q));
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
        Avx512Radicand(s, q);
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
