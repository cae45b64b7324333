// Fuzz target for the sweep cutter: a cut and a stream taken from the bytes,
// offered whole and in pieces whose lengths the fuzzer chooses, with level,
// slope and mode changes and rearms at instants it chooses.
//
// Input: byte 0 the kind (edge, period, free), slope and mode; byte 1 N - 2
// (N = 2 .. 257); byte 2 the pretrigger as a share of N - 1; byte 3 the holdoff
// (1 .. 256, or a huge one); bytes 4 .. 5 the level and hysteresis, or the
// period and offset, each from a table of ordinary and extreme values; byte 6
// n, then n % 8 piece lengths (0 .. 255, again from the first when they run
// out; an empty piece is never followed by another); then pairs of bytes, one instant
// each: the watched and the drawn value from the same table, a value of 255
// in the watched byte standing for a change before that instant instead.
// Checked:
//   - the memory bound: N + P + 2 instants held, at most N + 2 events waiting;
//   - Offer reads no more than it is given, nothing while a sweep waits, and
//     stops short only for a complete sweep; InstantsRead counts what it read;
//   - whole and in pieces the same sweeps, bit for bit, events and instants.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

#include "app/trigger/sweep_cutter.h"

namespace {

using trigger::Cut;

constexpr std::size_t kMaxSweeps = 300;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "sweep cutter: %s\n", what);
    std::abort();
}

void Check(bool condition, const char* what)
{
    if (!condition)
        Fail(what);
}

double Value(std::uint8_t b)
{
    constexpr double kTable[] = {std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::max(),
                                 -std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::denorm_min(),
                                 -0.0,
                                 1e308};
    if (b < 8)
        return kTable[b];
    return (static_cast<double>(b) - 128.0) / 16.0;
}

struct Change {
    std::size_t at;
    std::uint8_t what;
};

struct Taken {
    std::int64_t m;
    std::uint64_t phi;
    std::int64_t done;
    std::vector<std::uint64_t> bits;

    bool operator==(const Taken&) const = default;
};

std::vector<Taken> Run(const Cut& cut, std::span<const double> x, std::span<const double> y,
                       std::span<const Change> changes, std::span<const std::uint8_t> pieces)
{
    trigger::SweepCutter cutter(cut);
    std::int64_t pretrigger = 0;
    if (const auto* edge = std::get_if<trigger::Edge>(&cut.how))
        pretrigger = edge->pretrigger;
    std::vector<Taken> taken;
    std::size_t at = 0;
    std::size_t c = 0;
    std::size_t turn = 0;
    bool empty = false;  // the last piece was empty: the next one is not
    for (;;) {
        trigger::Columns columns;
        trigger::Event event;
        while (taken.size() < kMaxSweeps && cutter.NextSweep(columns, event)) {
            Taken t{event.m, std::bit_cast<std::uint64_t>(event.phi), cutter.InstantsRead() - 1, {}};
            for (const double v : columns)
                t.bits.push_back(std::bit_cast<std::uint64_t>(v));
            taken.push_back(std::move(t));
        }
        if (taken.size() >= kMaxSweeps || at == x.size())
            return taken;
        Check(cutter.InstantsRead() == static_cast<std::int64_t>(at), "instants read miscounted");
        for (; c < changes.size() && changes[c].at == at; ++c) {
            const std::uint8_t w = changes[c].what;
            switch (w % 4) {
            case 0:
                cutter.SetLevel(std::isfinite(Value(w)) ? Value(w) : 0.0);
                break;
            case 1:
                cutter.SetSlope(static_cast<trigger::Slope>(w / 4 % 3));
                break;
            case 2:
                cutter.SetMode(static_cast<trigger::Mode>(w / 4 % 3));
                break;
            default:
                cutter.Rearm();
                break;
            }
        }
        std::size_t size = x.size() - at;
        if (!pieces.empty())
            size = std::min<std::size_t>(
                size, std::max<std::size_t>(pieces[turn++ % pieces.size()], empty ? 1 : 0));
        if (c < changes.size())
            size = std::min(size, changes[c].at - at);
        empty = size == 0;
        const std::size_t read = cutter.Offer(x.subspan(at, size), y.subspan(at, size));
        Check(read <= size, "read more than offered");
        at += read;
        if (read < size)
            Check(cutter.Offer(x.subspan(at, size - read), y.subspan(at, size - read)) == 0,
                  "read while a sweep waits");
        Check(size == 0 || read > 0, "read nothing with no sweep waiting");
        Check(cutter.InstantsHeld() == static_cast<std::size_t>(cut.samples + pretrigger + 2),
              "more instants held than N + P + 2");
        Check(cutter.EventsWaiting() <= static_cast<std::size_t>(cut.samples + 2),
              "more than N + 2 events wait");
    }
}

Cut CutFrom(const std::uint8_t* d)
{
    const std::int64_t samples = 2 + d[1];
    const int kind = d[0] % 4;
    const double a = std::isfinite(Value(d[4])) ? Value(d[4]) : 0.0;
    const double b = std::isfinite(Value(d[5])) ? std::fabs(Value(d[5])) : 0.0;
    if (kind == 2) {
        // A period from 1/16 of a sample up to 8 sweeps; an offset of any size.
        const double period = std::max(1.0 / 16.0, std::fabs(a) * static_cast<double>(samples) / 8.0);
        return Cut{samples, trigger::Period{period, b}};
    }
    if (kind == 3)
        return Cut{samples, trigger::Free{}};
    trigger::Edge edge;
    edge.slope = static_cast<trigger::Slope>(d[0] / 4 % 3);
    edge.mode = static_cast<trigger::Mode>(d[0] / 12 % 3);
    edge.level = a;
    edge.hysteresis = b;
    edge.holdoff = d[3] == 255 ? std::numeric_limits<std::int64_t>::max() / 2 : 1 + d[3];
    edge.pretrigger = d[2] * (samples - 1) / 255;
    return Cut{samples, edge};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 7)
        return 0;
    const Cut cut = CutFrom(data);
    const std::size_t pieceCount = std::min<std::size_t>(data[6] % 8, size - 7);
    const std::span<const std::uint8_t> pieces(data + 7, pieceCount);
    std::vector<double> x;
    std::vector<double> y;
    std::vector<Change> changes;
    for (std::size_t i = 7 + pieceCount; i + 1 < size; i += 2) {
        if (data[i] == 255) {
            changes.push_back(Change{x.size(), data[i + 1]});
            continue;
        }
        x.push_back(Value(data[i]));
        y.push_back(Value(data[i + 1]));
    }
    const std::vector<Taken> whole = Run(cut, x, y, changes, {});
    const std::vector<Taken> cut1 = Run(cut, x, y, changes, pieces);
    Check(whole == cut1, "pieces yield other sweeps than the whole");
    return 0;
}
