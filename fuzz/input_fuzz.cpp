// Fuzz target for the sweep reader: arbitrary bytes read as csv or as f32
// records, fed whole and fed in pieces whose lengths the fuzzer chooses.
//
// Input: one byte for the format (bit 0: csv or f32) and the f32 record length
// (1 + the other bits, 1 .. 128 samples); one byte n, then n % 16 bytes that are
// the lengths of the pieces in turn (0 .. 255, again from the first when they run
// out; an empty piece is never followed by another; none: single bytes); then the
// bytes read.
// Checked:
//   - the events, values bit for bit, line numbers, problems and BytesRead() after
//     each, are the same whole and in pieces, and again after Reset();
//   - End comes once, after Finish(), and stays; NeedInput only before Finish();
//     after NeedInput everything fed has been read;
//   - a sweep holds 1 .. kMaxValues values; line numbers rise;
//   - csv: each event ends where a line ends (after a '\n', or at the end of the
//     input) and its number counts the lines up to there;
//   - f32: a sweep holds `samples` values, each the float of its four bytes, and
//     ends at its record's end; only the end of the input may be malformed, and
//     by the bytes it lacks.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/input/sweep_reader.h"

namespace {

using input::SweepReader;
using Event = SweepReader::Event;

struct Seen {
    Event kind;
    std::int64_t line;
    std::vector<std::uint64_t> bits;  // of the values
    std::string problem;
    std::uint64_t bytesRead;

    bool operator==(const Seen&) const = default;
};

[[noreturn]] void Fail(const char* what, std::size_t index)
{
    std::fprintf(stderr, "sweep reader: %s (event %zu)\n", what, index);
    std::abort();
}

void Check(bool condition, const char* what, std::size_t index)
{
    if (!condition)
        Fail(what, index);
}

// Reads `bytes` in pieces of the lengths `cuts` gives in turn (all at once when
// empty); checks the calls' order and returns the events.
std::vector<Seen> Read(SweepReader& reader, std::string_view bytes, std::span<const std::uint8_t> cuts)
{
    std::vector<Seen> seen;
    const auto drain = [&](bool finished) {
        for (;;) {
            const Event kind = reader.Next();
            if (kind == Event::NeedInput) {
                Check(!finished, "NeedInput after Finish()", seen.size());
                return;
            }
            Check(kind != Event::End || finished, "End before Finish()", seen.size());
            Seen s{kind, 0, {}, {}, reader.BytesRead()};
            if (kind == Event::Sweep) {
                s.line = reader.Line();
                for (const double v : reader.Values())
                    s.bits.push_back(std::bit_cast<std::uint64_t>(v));
            } else if (kind == Event::Malformed) {
                s.line = reader.Line();
                s.problem = reader.Problem();
            }
            seen.push_back(std::move(s));
            if (kind == Event::End)
                return;
        }
    };
    std::size_t at = 0;
    std::size_t turn = 0;
    bool empty = false;  // the last piece was empty: the next one is not
    while (at < bytes.size()) {
        std::size_t length = cuts.empty() ? bytes.size() : cuts[turn++ % cuts.size()];
        if (length == 0 && empty)
            length = 1;
        empty = length == 0;
        const std::string_view piece = bytes.substr(at, length);
        reader.Feed(piece);
        at += piece.size();
        drain(false);
        Check(reader.BytesRead() == at, "NeedInput before the piece was read", seen.size());
    }
    reader.Finish();
    drain(true);
    Check(!seen.empty() && seen.back().kind == Event::End, "no End", seen.size());
    Check(reader.Next() == Event::End, "End not followed by End", seen.size());
    return seen;
}

void CheckCsv(const std::vector<Seen>& seen, std::string_view bytes)
{
    std::int64_t previous = 0;
    std::uint64_t counted = 0;  // bytes whose line ends are in `lines`
    std::int64_t lines = 0;
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        const Seen& s = seen[i];
        const std::uint64_t end = s.bytesRead;
        Check(end <= bytes.size() && end >= counted, "read past the input or back", i);
        for (; counted < end; ++counted)
            lines += bytes[counted] == '\n' ? 1 : 0;
        const bool atLineEnd = end > 0 && bytes[end - 1] == '\n';
        Check(atLineEnd || end == bytes.size(), "an event inside a line", i);
        Check(s.line == lines + (atLineEnd ? 0 : 1), "a wrong line number", i);
        Check(s.line > previous, "line numbers do not rise", i);
        previous = s.line;
    }
}

void CheckF32(const std::vector<Seen>& seen, std::string_view bytes, std::size_t samples)
{
    const std::size_t record = samples * 4;
    const std::size_t whole = bytes.size() / record;
    const std::size_t rest = bytes.size() % record;
    Check(seen.size() == whole + (rest > 0 ? 1 : 0) + 1, "not one event per record", 0);
    for (std::size_t r = 0; r < whole; ++r) {
        const Seen& s = seen[r];
        Check(s.kind == Event::Sweep && s.line == static_cast<std::int64_t>(r + 1), "a record not a sweep",
              r);
        Check(s.bytesRead == (r + 1) * record, "a record not read to its end", r);
        Check(s.bits.size() == samples, "a record of the wrong length", r);
        for (std::size_t i = 0; i < samples; ++i) {
            const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + r * record + i * 4);
            const std::uint32_t word = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                       std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
            const float expected = std::bit_cast<float>(word);
            const double got = std::bit_cast<double>(s.bits[i]);
            const bool same =
                std::isnan(expected)
                    ? std::isnan(got) && std::signbit(got) == std::signbit(expected)
                    : got == static_cast<double>(expected) && std::signbit(got) == std::signbit(expected);
            Check(same, "a value not the float of its bytes", r);
        }
    }
    if (rest > 0) {
        const Seen& s = seen[whole];
        const std::size_t missing = record - rest;
        const std::string problem =
            std::to_string(missing) + (missing == 1 ? " byte" : " bytes") + " short of a whole record";
        Check(s.kind == Event::Malformed && s.problem == problem, "the partial record not reported", whole);
        Check(s.line == static_cast<std::int64_t>(whole + 1), "the partial record's number", whole);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const input::Format format = (data[0] & 1) == 0 ? input::Format::Csv : input::Format::F32;
    const std::size_t samples = 1 + (data[0] >> 1);
    const std::size_t cutCount = std::min<std::size_t>(data[1] % 16, size - 2);
    const std::span<const std::uint8_t> cuts(data + 2, cutCount);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2 + cutCount), size - 2 - cutCount);

    SweepReader reader(format, samples);
    const std::vector<Seen> whole = Read(reader, bytes, {});
    std::vector<std::uint8_t> ones;  // pieces of one byte when no lengths are given
    if (cuts.empty())
        ones.push_back(1);
    SweepReader cutReader(format, samples);
    const std::vector<Seen> cut =
        Read(cutReader, bytes, cuts.empty() ? std::span<const std::uint8_t>(ones) : cuts);
    if (cut != whole)
        Fail("pieces yield other events than the whole", 0);
    reader.Reset();
    if (Read(reader, bytes, cuts) != whole)
        Fail("other events after Reset()", 0);

    for (std::size_t i = 0; i < whole.size(); ++i)
        if (whole[i].kind == Event::Sweep)
            Check(!whole[i].bits.empty() && whole[i].bits.size() <= SweepReader::kMaxValues,
                  "a sweep without values or with too many", i);
    if (format == input::Format::Csv)
        CheckCsv(whole, bytes);
    else
        CheckF32(whole, bytes, samples);
    return 0;
}
