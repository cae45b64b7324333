// Seeded random streams against a plain model: random instants of a random
// number of channels, written as csv (every separator, spacing, header, comment
// and blank lines, CR LF, malformed lines) or as f32 or s16, and read back in
// random pieces with a random pick.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/stream/binary_instant_reader.h"
#include "app/stream/csv_instant_reader.h"
#include "stream_events.h"

namespace {

using namespace stream_test;
using stream::ChannelPick;

// All draws of one seed come from this single engine, so a failure that names its seed can be
// repeated. Adding, removing or reordering a draw changes everything that follows it for that
// seed.
class Random {
public:
    explicit Random(std::uint32_t seed) : rng_(seed) {}
    // Gives 0 .. n - 1. n must be at least 1, since n - 1 would wrap around for 0.
    std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    std::mt19937& Engine() { return rng_; }

    // A finite double of any magnitude, or a short decimal.
    double Value()
    {
        // Steps of 1/8 from -125 to 125, which a double holds exactly. The cast to int comes
        // before the subtraction because an unsigned value below 1000 would wrap.
        if (Chance(0.5))
            return static_cast<double>(static_cast<int>(Below(2001)) - 1000) / 8;
        const double mantissa = std::uniform_real_distribution<double>(-1, 1)(rng_);
        return std::ldexp(mantissa, static_cast<int>(Below(400)) - 200);
    }

private:
    std::mt19937 rng_;
};

std::string Text(double value, Random& random)
{
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // The items are compared bit for bit, so a rounded text would fail.
    const auto format = random.Chance(0.5) ? std::chars_format::general : std::chars_format::scientific;
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    EXPECT_EQ(error, std::errc{});
    return (value >= 0 && random.Chance(0.1) ? "+" : "") + std::string(buffer, end);
}

std::string Spaces(Random& random)
{
    return std::string(random.Below(3), ' ');
}

struct Written {
    std::string text;
    std::vector<Item> items;
};

Written WriteCsv(Random& random, std::size_t channels, ChannelPick pick, int lines)
{
    Written out;
    // Counts the lines of the text from 1, with header, blank and comment lines included, as a
    // malformed item must carry that number. The loop's own ++line covers the branches that
    // continue.
    std::int64_t line = 1;
    const auto end = [&] { return random.Chance(0.2) ? "\r\n" : "\n"; };
    bool decided = random.Chance(0.5);  // the header is written or a line holds a number
    if (decided) {
        out.text += "time, a; b" + std::string(end());
        ++line;
    }
    for (int i = 0; i < lines; ++i, ++line) {
        // One line in twelve on average is blank, one is a comment and one is a candidate for
        // being malformed; the others hold numbers.
        const std::size_t kind = random.Below(12);
        if (kind == 0) {
            out.text += Spaces(random) + end();
            continue;
        }
        if (kind == 1) {
            out.text += Spaces(random) + "# 1, 2" + end();
            continue;
        }
        std::vector<double> values(channels);
        std::vector<std::string> fields(channels);
        for (std::size_t c = 0; c < channels; ++c) {
            values[c] = random.Value();
            fields[c] = Text(values[c], random);
        }
        // A malformed line only once the header is decided, so that it is not taken for one.
        const bool malformed = kind == 2 && decided;
        decided = true;
        // The bad field goes into a picked channel, watched or drawn, and the whole line then
        // yields one Bad item and no instant.
        if (malformed)
            fields[random.Chance(0.5) ? pick.watched : pick.drawn] = "1.2.3";
        // Fields are parted either by 1 to 3 spaces alone, or by one separator with 0 to 2 spaces
        // on each side. The separator is drawn anew for each gap, so one line may mix them.
        const bool spaced = random.Chance(0.3);
        const std::string separators = ",;\t";
        for (std::size_t c = 0; c < channels; ++c) {
            if (c > 0)
                out.text += spaced ? std::string(1 + random.Below(3), ' ')
                                   : Spaces(random) + separators[random.Below(3)] + Spaces(random);
            out.text += fields[c];
        }
        out.text += end();
        if (malformed)
            out.items.push_back(Bad(line, "'1.2.3' is not a number"));
        else
            out.items.push_back(Instant(values[pick.watched], values[pick.drawn]));
    }
    if (random.Chance(0.5) && !out.text.empty())
        out.text.pop_back();  // the last line without its "\n" (a "\r" stays and is dropped)
    return out;
}

ChannelPick RandomPick(Random& random, std::size_t channels)
{
    // Both may be the same channel. A braced list is evaluated from left to right, which keeps the
    // order of the draws fixed.
    return {random.Below(channels), random.Below(channels)};
}

TEST(RandomCsv, ReadsAsTheModelWrote)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Random random(seed);
        const std::size_t channels = 1 + random.Below(5);
        const ChannelPick pick = RandomPick(random, channels);
        const Written written = WriteCsv(random, channels, pick, 200);
        // ReadCut takes its reader by value, so both readings start from an unused copy: first the
        // text in one piece, then in pieces ending at 30 random cuts.
        const stream::CsvInstantReader fresh(pick);
        EXPECT_EQ(ReadCut(fresh, written.text, {}), written.items) << "seed " << seed;
        EXPECT_EQ(ReadCut(fresh, written.text, RandomCuts(written.text.size(), 30, random.Engine())),
                  written.items)
            << "seed " << seed;
    }
}

// f32 and s16: random bit patterns, each value the model's own conversion.
template <class Sample>
void ExpectBinaryAsModel(int bytes, double (*model)(std::uint32_t))
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Random random(seed);
        const std::size_t channels = 1 + random.Below(6);
        const ChannelPick pick = RandomPick(random, channels);
        const std::size_t instants = random.Below(3000);
        std::string text;
        std::vector<std::vector<double>> values(instants, std::vector<double>(channels));
        std::uniform_int_distribution<std::uint32_t> pattern;
        for (auto& instant : values)
            for (double& value : instant) {
                // Keeps the top 8 * bytes bits of the 32: the shift is 0 for f32 and 16 for s16.
                // The loop below writes them lowest byte first.
                const std::uint32_t bits = pattern(random.Engine()) >> (32 - 8 * bytes);
                value = model(bits);
                for (int b = 0; b < bytes; ++b)
                    text += static_cast<char>(bits >> (8 * b) & 0xFF);
            }
        // At most bytes * channels - 1 bytes, always less than an instant, so the reader must drop
        // them without yielding an item.
        text.append(random.Below(static_cast<std::size_t>(bytes) * channels), '\x5a');  // a dropped rest
        std::vector<Item> expected;
        expected.reserve(values.size());
        for (const auto& instant : values)
            expected.push_back(Instant(instant[pick.watched], instant[pick.drawn]));
        const stream::BinaryInstantReader<Sample> fresh(channels, pick);
        EXPECT_EQ(ReadCut(fresh, text, RandomCuts(text.size(), 40, random.Engine())), expected)
            << "seed " << seed;
    }
}

TEST(RandomBinary, F32ReadsAsTheModelWrote)
{
    // Random patterns include NaNs, about one in 256. They can be compared because the items are
    // matched by their bits.
    ExpectBinaryAsModel<stream::F32Sample>(
        4, [](std::uint32_t bits) { return static_cast<double>(std::bit_cast<float>(bits)); });
}

TEST(RandomBinary, S16ReadsAsTheModelWrote)
{
    // Two's complement by hand: 0x8000 is 32768 - 65536 = -32768 and gives -1.0, while 0x7FFF
    // gives 32767 / 32768, just below 1.
    ExpectBinaryAsModel<stream::S16Sample>(2, [](std::uint32_t bits) {
        const int raw = bits >= 0x8000 ? static_cast<int>(bits) - 0x10000 : static_cast<int>(bits);
        return raw / 32768.0;
    });
}

}  // namespace
