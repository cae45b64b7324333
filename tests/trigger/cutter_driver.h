#pragma once
// Runs a SweepCutter over a whole stream offered in blocks, making the changes
// before the instants they name, and takes every sweep as soon as Offer stops
// for it. Checks on the way (GoogleTest failures): Offer reads nothing while a
// sweep waits, stops short of a block only for a complete sweep, and holds no
// more than its bound.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "app/trigger/sweep_cutter.h"
#include "tests/trigger/trigger_model.h"

namespace trigger_test {

struct Driven {
    std::vector<Sweep> sweeps;
    std::size_t waitingAtEnd = 0;
};

// `blockSize` gives the length of each block offered (0 allowed).
inline Driven Drive(trigger::SweepCutter& cutter, std::span<const double> x, std::span<const double> y,
                    const std::function<std::size_t()>& blockSize, std::span<const Change> changes = {})
{
    const trigger::Cut& cut = cutter.Settings();
    std::int64_t pretrigger = 0;
    if (const auto* edge = std::get_if<trigger::Edge>(&cut.how))
        pretrigger = edge->pretrigger;
    const auto bound = static_cast<std::size_t>(cut.samples + 2);
    Driven driven;
    std::size_t at = 0;
    std::size_t c = 0;
    for (;;) {
        Sweep sweep;
        while (cutter.NextSweep(sweep.columns, sweep.event)) {
            sweep.done = cutter.InstantsRead() - 1;
            driven.sweeps.push_back(sweep);
        }
        EXPECT_EQ(cutter.InstantsRead(), static_cast<std::int64_t>(at));
        if (at == x.size())
            break;
        for (; c < changes.size() && changes[c].at == static_cast<std::int64_t>(at); ++c) {
            const Change& change = changes[c];
            switch (change.kind) {
            case Change::Kind::Level:
                cutter.SetLevel(change.level);
                break;
            case Change::Kind::Slope:
                cutter.SetSlope(change.slope);
                break;
            case Change::Kind::Mode:
                cutter.SetMode(change.mode);
                break;
            case Change::Kind::Rearm:
                cutter.Rearm();
                break;
            }
        }
        std::size_t size = std::min(blockSize(), x.size() - at);
        if (c < changes.size())
            size = std::min(size, static_cast<std::size_t>(changes[c].at) - at);
        const std::size_t read = cutter.Offer(x.subspan(at, size), y.subspan(at, size));
        EXPECT_LE(read, size);
        at += read;
        if (read < size) {
            EXPECT_EQ(cutter.Offer(x.subspan(at, size - read), y.subspan(at, size - read)), 0U)
                << "read while a sweep waits";
        }
        EXPECT_EQ(cutter.InstantsHeld(), static_cast<std::size_t>(cut.samples + pretrigger + 2));
        EXPECT_LE(cutter.EventsWaiting(), bound);
        if (::testing::Test::HasFailure())
            break;
    }
    driven.waitingAtEnd = cutter.EventsWaiting();
    return driven;
}

}  // namespace trigger_test
