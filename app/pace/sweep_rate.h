#pragma once
// The pace of the sweep loop: chosen on the command line and in the picture's
// context menu, kept until the program ends.

#include <cstdint>
#include <string>
#include <vector>

// Sweeps per second that a running sweep loop keeps to; 0: unlimited, sweeps
// follow one another as fast as the work allows (the default). Read by the loop
// before each sweep, so a new value takes effect from the next sweep on.
extern std::int32_t SweepRate;

// The rates offered for choice: unlimited, 10,000, 1,000 and 100 per second, in
// this order, with `current` among them by size (after unlimited, fastest first)
// when it is none of these.
std::vector<std::int32_t> SweepRateChoices(std::int32_t current);

// "Unlimited" for 0; otherwise the rate, thousands set off by commas, and
// " per second": "10,000 per second".
std::string SweepRateCaption(std::int32_t rate);
