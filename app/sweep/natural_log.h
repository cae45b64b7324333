#pragma once
// ln x for the polar method, written out so that it vectorises and gives the same
// bits everywhere: on vector lanes and in scalar code, on every x86-64 machine,
// whatever the C library picks (its log has FMA and non-FMA variants).
//
// Method (the classic one of fdlibm): x = 2^k m with m in [sqrt(2)/2, sqrt(2)),
// f = m - 1, r = f / (2 + f), so that ln m = 2 atanh r = f - f^2/2 + r (f^2/2 + R(r^2))
// with R a minimax polynomial of degree 14 in r (7 coefficients in r^2); k ln 2 is
// added in two parts. Error below 1 ulp.
//
// Precondition: x positive, normal and finite (the polar method's s lies in
// [2^-62, 1)). Only integer bit operations, +, -, *, / and no branches; the
// caller's translation unit must not contract a * b + c into a fused multiply-add.
//
// One source for both forms: NaturalLogInPlace works on a double (Bits =
// std::uint64_t) or lane by lane on a GCC/Clang vector of doubles (Bits = the
// vector of std::uint64_t of the same width), with the same operations in the
// same order, so every lane gets the bits the scalar form gives. It works in place,
// so that a wide vector never crosses a call boundary whose ABI depends on the
// target; it is always inlined, and so compiled for the instruction set of the
// function that uses it.

#include <cstdint>

namespace sweep {

template <class Real, class Bits>
__attribute__((always_inline)) inline void NaturalLogInPlace(Real& x)
{
    constexpr double kLn2Hi = 6.93147180369123816490e-01;  // 0x3FE62E42FEE00000
    constexpr double kLn2Lo = 1.90821492927058770002e-10;  // 0x3DEA39EF35793C76
    constexpr double kLg1 = 6.666666666666735130e-01;
    constexpr double kLg2 = 3.999999999940941908e-01;
    constexpr double kLg3 = 2.857142874366239149e-01;
    constexpr double kLg4 = 2.222219843214978396e-01;
    constexpr double kLg5 = 1.818357216161805012e-01;
    constexpr double kLg6 = 1.531383769920937332e-01;
    constexpr double kLg7 = 1.479819860511658591e-01;
    constexpr std::uint64_t kHalfSqrt2Bits = 0x3FE6A09E667F3BCDull;  // sqrt(2)/2
    constexpr std::uint64_t kBias = 1024ull << 52;                   // keeps the exponent difference positive
    constexpr std::uint64_t kExponentMagic = 0x4330000000000000ull;  // 2^52

    // k + 1024 from the exponent of x / (sqrt(2)/2); m = x / 2^k by exponent arithmetic.
    // (__builtin_bit_cast is std::bit_cast without a function call that would pass
    // a vector by value.)
    const Bits bits = __builtin_bit_cast(Bits, x);
    const Bits biasedK = (bits - kHalfSqrt2Bits + kBias) >> 52;
    const Real m = __builtin_bit_cast(Real, bits - (biasedK << 52) + kBias);
    // k as a double, exactly: 2^52 + (k + 1024) - (2^52 + 1024).
    const Real dk = __builtin_bit_cast(Real, kExponentMagic + biasedK) - (0x1p52 + 1024.0);

    const Real f = m - 1.0;
    const Real r = f / (2.0 + f);
    const Real z = r * r;
    const Real w = z * z;
    const Real t1 = w * (kLg2 + w * (kLg4 + w * kLg6));
    const Real t2 = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)));
    const Real big = t2 + t1;
    const Real hfsq = 0.5 * f * f;
    x = dk * kLn2Hi - ((hfsq - (r * (hfsq + big) + dk * kLn2Lo)) - f);
}

inline double NaturalLog(double x)
{
    NaturalLogInPlace<double, std::uint64_t>(x);
    return x;
}

}  // namespace sweep
