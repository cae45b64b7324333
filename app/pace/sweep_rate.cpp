/*
 * Holds the chosen pace and builds the list and captions that offer it.
 */
#include "app/pace/sweep_rate.h"

#include <algorithm>

#include "app/text/thousands.h"

std::int32_t SweepRate = 0;

std::vector<std::int32_t> SweepRateChoices(std::int32_t current)
{
    // The search for a place starts after the leading 0, which is less than a positive rate: 500
    // gives 0, 10000, 1000, 500, 100, and 50 goes last.
    std::vector<std::int32_t> choices{0, 10'000, 1'000, 100};
    if (std::find(choices.begin(), choices.end(), current) == choices.end()) {
        // After unlimited, among the others by falling rate.
        const auto place = std::find_if(choices.begin() + 1, choices.end(),
                                        [current](std::int32_t rate) { return rate < current; });
        choices.insert(place, current);
    }
    return choices;
}

std::string SweepRateCaption(std::int32_t rate)
{
    if (rate == 0)
        return "Unlimited";
    return WithThousands(rate) + " per second";
}
