#pragma once
// The polar method's pairs in vector lanes: generator states, uniforms, s and the
// radicand -2 ln s / s, for any width of GCC/Clang vector. Internal to the vector
// refills (deviates_x86.cpp).
//
// Everything here is always inlined and passes vectors by reference, so it is
// compiled for the instruction set of the refill that uses it, and no wide vector
// crosses a call boundary whose ABI depends on the target.

#include <cstdint>

#include "app/sweep/natural_log.h"
#include "app/sweep/pcg32.h"

namespace sweep::detail {

template <class T, int Lanes>
using LaneVector __attribute__((vector_size(Lanes * sizeof(T)))) = T;

// u = 2 (Output(state) / 2^32) - 1 in every lane, exactly.
// Output is PCG32's XSH-RR (pcg32.h), worked in 64-bit lanes: the 32-bit rotation
// right by rot is (x >> rot) | (x << (32 - rot)) cut to the low 32 bits.
// Then u = (k - 2^31) / 2^31, with k - 2^31 made exact as (2^52 + k) - (2^52 + 2^31):
// 2^52 + k is k written into the mantissa of 2^52.
template <class Bits, class Real>
__attribute__((always_inline)) inline void UniformFromState(const Bits& state, Real& u)
{
    constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;
    const Bits x = (((state >> 18) ^ state) >> 27) & kLow32;
    const Bits rot = state >> 59;
    const Bits output = ((x >> rot) | (x << (32 - rot))) & kLow32;
    constexpr std::uint64_t kTwoTo52Bits = 0x4330000000000000ull;
    u = (__builtin_bit_cast(Real, output | kTwoTo52Bits) - (0x1p52 + 0x1p31)) * 0x1p-31;
}

// PCG32 running in lanes over consecutive pairs: lane k of `first` holds the state
// that makes r1 of pair i + k (output 2 (i + k)); r2 comes from the state one step
// on. Each call of NextPairs moves every lane on by 2 * Lanes steps.
template <int Lanes>
class PairLanes {
public:
    using Bits = LaneVector<std::uint64_t, Lanes>;
    using Real = LaneVector<double, Lanes>;

    __attribute__((always_inline)) explicit PairLanes(const Pcg32& generator)
        : step_(generator.JumpOf(1)), jump_(generator.JumpOf(2 * Lanes))
    {
        const Pcg32::Jump pair = generator.JumpOf(2);
        std::uint64_t state = generator.State();
        for (int k = 0; k < Lanes; ++k) {
            first_[k] = state;
            state = pair.Apply(state);
        }
    }

    // u1, u2 and s = u1^2 + u2^2 of the next Lanes pairs, lane k being pair i + k.
    __attribute__((always_inline)) void NextPairs(Real& u1, Real& s)
    {
        const Bits second = first_ * step_.multiplier + step_.increment;
        Real u2;
        UniformFromState(first_, u1);
        UniformFromState(second, u2);
        first_ = first_ * jump_.multiplier + jump_.increment;
        s = u1 * u1 + u2 * u2;
    }

private:
    Pcg32::Jump step_;
    Pcg32::Jump jump_;
    Bits first_{};
};

// q = -2 ln s / s in every lane, with the operations of the scalar expression
// -2.0 * NaturalLog(s) / s in its order.
template <class Bits, class Real>
__attribute__((always_inline)) inline void Radicand(const Real& s, Real& q)
{
    Real ln = s;
    NaturalLogInPlace<Real, Bits>(ln);
    q = -2.0 * ln / s;
}

}  // namespace sweep::detail
