#pragma once
// Everything a row source gives, read to its end: the sweeps' values, the
// malformed rows (number and problem) and whether it ended.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/input/sweep_source.h"

namespace npy_test {

using Rows = std::vector<std::vector<double>>;

struct ReadRows {
    Rows rows;
    std::vector<std::pair<std::int64_t, std::string>> malformed;
    bool ended = false;
};

// Reads `source` waiting for data, at most `most` events, into `read`.
inline void ReadInto(input::SweepSource& source, ReadRows& read, int most = 1'000'000)
{
    using Step = input::SweepSource::Step;
    for (int n = 0; n < most; ++n) {
        switch (source.Next(true)) {
        case Step::Sweep: {
            const auto values = source.Values();
            read.rows.emplace_back(values.begin(), values.end());
            continue;
        }
        case Step::Malformed:
            read.malformed.emplace_back(source.Line(), source.Problem());
            continue;
        case Step::End:
            read.ended = true;
            return;
        default:
            return;
        }
    }
}

inline ReadRows ReadAllRows(input::SweepSource& source)
{
    ReadRows read;
    ReadInto(source, read);
    return read;
}

}  // namespace npy_test
