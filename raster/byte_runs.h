#pragma once
// In-place per-byte transforms over one flat run of pixels, and the three
// transforms the whole-picture routines use. Internal to the kit; the tests use
// the scalar forms as their model.
//
// Each transform is a small struct with two faces of the same operation:
//   Scalar(p)  one byte, written plainly;
//   Vector(v)  every byte of a GCC/Clang vector of any width, branch-free, in
//              place (a reference, so that wide vectors never cross a call
//              boundary whose ABI depends on the target).
// TransformRunWith applies it to n bytes: the scalar form up to the first
// vector-aligned address, then whole aligned vectors, then the scalar form for the
// rest. Cost: one load, a few ALU operations and one store per vector; the loop is
// bound by memory bandwidth.

#include <cstddef>
#include <cstdint>

#include "pixel_math.h"

namespace raster::detail {

template <int Width>
using ByteVector __attribute__((vector_size(Width))) = std::uint8_t;

// The same vector as a view of pixel bytes at a Width-aligned address.
template <int Width>
using PixelBlock __attribute__((vector_size(Width), may_alias)) = std::uint8_t;

// p - d, stopping at 0.
struct FadeBytes {
    std::uint8_t d;

    std::uint8_t Scalar(std::uint8_t p) const { return SaturatingSub(p, d); }

    template <class V>
    __attribute__((always_inline)) void Vector(V& p) const
    {
        const V dv = V{} + d;
        p -= p < dv ? p : dv;  // p - min(p, d)
    }
};

// A byte whose bits under Mask are all 0 (a band floor) becomes 0; any other byte
// steps down by one, so it never leaves its band of Mask + 1.
template <std::uint8_t Mask>
struct DecayBytes {
    std::uint8_t Scalar(std::uint8_t p) const
    {
        return (p & Mask) != 0 ? static_cast<std::uint8_t>(p - 1) : std::uint8_t{0};
    }

    template <class V>
    __attribute__((always_inline)) void Vector(V& p) const
    {
        const V onFloor = reinterpret_cast<V>((p & Mask) == 0);  // all ones on a band floor
        p = (p - 1) & ~onFloor;
    }
};

// Applies op to run[0 .. n-1] with vectors of Width bytes, four per iteration so
// that several loads are in flight.
template <int Width, class Op>
inline __attribute__((always_inline)) void TransformRunWith(std::uint8_t* run, std::size_t n, Op op)
{
    using V = ByteVector<Width>;
    using P = PixelBlock<Width>;
    // Bytes up to the first Width-aligned address one at a time, so that no vector
    // store below straddles two cache lines.
    const auto misalignment = reinterpret_cast<std::uintptr_t>(run) % Width;
    const std::size_t head = misalignment == 0 ? 0 : Width - misalignment;
    std::size_t i = 0;
    for (; i < head && i < n; ++i)
        run[i] = op.Scalar(run[i]);
    for (; i + 4 * Width <= n; i += 4 * Width) {
        P* at = reinterpret_cast<P*>(run + i);
        V a = at[0], b = at[1], c = at[2], d = at[3];
        op.Vector(a);
        op.Vector(b);
        op.Vector(c);
        op.Vector(d);
        at[0] = a;
        at[1] = b;
        at[2] = c;
        at[3] = d;
    }
    for (; i + Width <= n; i += Width) {
        P* at = reinterpret_cast<P*>(run + i);
        V a = *at;
        op.Vector(a);
        *at = a;
    }
    for (; i < n; ++i)
        run[i] = op.Scalar(run[i]);
}

// The plain twin of TransformRunWith: one byte at a time.
template <class Op>
void TransformRunScalar(std::uint8_t* run, std::size_t n, Op op)
{
    for (std::size_t i = 0; i < n; ++i)
        run[i] = op.Scalar(run[i]);
}

}  // namespace raster::detail
