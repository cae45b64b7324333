/*
 * Keeps one table row per trace life, from which the fade rule, the menu caption and the option
 * text are all derived, so the three agree.
 */
#include "app/pace/persistence.h"

#include "app/text/thousands.h"

TraceLife Persistence = TraceLife::Sweeps128;

namespace {

struct LifeFacts {
    TraceLife life;
    std::int32_t sweeps;  // 0: infinite
    sweep::FadeRule fade;
};

// sweeps = 8 / fade.amount * fade.every: the sample's 8 is gone after that many.
constexpr std::array<LifeFacts, kTraceLives.size()> kFacts{{
    {TraceLife::Sweeps32, 32, {32, 8}},
    {TraceLife::Sweeps128, 128, {32, 2}},
    {TraceLife::Sweeps512, 512, {64, 1}},
    {TraceLife::Sweeps2048, 2048, {256, 1}},
    {TraceLife::Infinite, 0, {1, 0}},
}};

// FactsOf uses the enum's value as an index, so a row out of place would give one life the fades
// of another. Checked at compile time, together with the order of kTraceLives.
constexpr bool IndexedByLife()
{
    for (std::size_t i = 0; i < kFacts.size(); ++i)
        if (kFacts[i].life != kTraceLives[i] || static_cast<std::size_t>(kFacts[i].life) != i)
            return false;
    return true;
}
static_assert(IndexedByLife());

constexpr const LifeFacts& FactsOf(TraceLife life)
{
    return kFacts[static_cast<std::size_t>(life)];
}

}  // namespace

sweep::FadeRule FadeRuleOf(TraceLife life)
{
    return FactsOf(life).fade;
}

std::string TraceLifeCaption(TraceLife life)
{
    const std::int32_t sweeps = FactsOf(life).sweeps;
    return sweeps == 0 ? std::string("Infinite") : WithThousands(sweeps) + " Sweeps";
}

std::optional<TraceLife> TraceLifeOfOption(std::string_view text)
{
    if (text == "infinite")
        return TraceLife::Infinite;
    // Infinite's 0 is skipped, or the text "0" would name it. The number is compared without a
    // comma: "2048" matches, "2,048" does not.
    for (const LifeFacts& facts : kFacts)
        if (facts.sweeps != 0 && text == std::to_string(facts.sweeps))
            return facts.life;
    return std::nullopt;
}
