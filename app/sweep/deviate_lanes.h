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

// u = 2 (k / 2^32) - 1 = k 2^-31 - 1 for a 32-bit output k in the low half of each
// 64-bit lane (the high half zero), exactly: k written into the low mantissa bits
// of 2^21 is 2^21 + k 2^-31, and subtracting 2^21 + 1 is exact (both are multiples
// of 2^-31 and so is the difference, which has at most 32 significant bits).
inline constexpr std::uint64_t kTwoTo21Bits = 0x4140000000000000ull;
inline constexpr double kTwoTo21PlusOne = 0x1p21 + 1.0;

template <class Bits, class Real>
__attribute__((always_inline)) inline void UniformFromOutput(const Bits& output, Real& u)
{
    u = __builtin_bit_cast(Real, output | kTwoTo21Bits) - kTwoTo21PlusOne;
}

// u of the output made from a state, in every lane. Output is PCG32's XSH-RR
// (pcg32.h) worked in 64-bit lanes: the 32-bit rotation right by rot is
// (x >> rot) | (x << (32 - rot)) cut to the low 32 bits.
template <class Bits, class Real>
__attribute__((always_inline)) inline void UniformFromState(const Bits& state, Real& u)
{
    constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;
    const Bits x = (((state >> 18) ^ state) >> 27) & kLow32;
    const Bits rot = state >> 59;
    UniformFromOutput(((x >> rot) | (x << (32 - rot))) & kLow32, u);
}

// PCG32 running in lanes over pairs: lane k of `first` holds the state that makes
// r1 of pair i + k (output 2 (i + k)); r2 comes from the state one step on. The
// lanes start at pair `start` (i = start) and each call of NextPairs moves them on
// by `stride` pairs (Lanes by default: consecutive pairs). Two sets of lanes that
// take turns (start 0 and Lanes, stride 2 Lanes) make two multiply chains that run
// side by side.
template <int Lanes>
class PairLanes {
public:
    using Bits = LaneVector<std::uint64_t, Lanes>;
    using Real = LaneVector<double, Lanes>;

    __attribute__((always_inline)) explicit PairLanes(const Pcg32& generator, std::uint64_t start = 0,
                                                      std::uint64_t stride = Lanes)
        : step_(generator.JumpOf(1)), jump_(generator.JumpOf(2 * stride))
    {
        const Pcg32::Jump pair = generator.JumpOf(2);
        std::uint64_t state = generator.JumpOf(2 * start).Apply(generator.State());
        for (int k = 0; k < Lanes; ++k) {
            first_[k] = state;
            state = pair.Apply(state);
        }
    }

    // The states of the next Lanes pairs, lane k being pair i + k: r1's and r2's.
    __attribute__((always_inline)) void NextStates(Bits& first, Bits& second)
    {
        first = first_;
        second = first_ * step_.multiplier + step_.increment;
        first_ = first_ * jump_.multiplier + jump_.increment;
    }

    // u1, u2 and s = u1^2 + u2^2 of the next Lanes pairs.
    __attribute__((always_inline)) void NextPairs(Real& u1, Real& s)
    {
        Bits first;
        Bits second;
        NextStates(first, second);
        Real u2;
        UniformFromState(first, u1);
        UniformFromState(second, u2);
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
