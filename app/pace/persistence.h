#pragma once
// How long a trace stays visible in the picture: chosen on the command line
// (--persistence) and in the picture's context menu, kept until the program
// ends, and followed by the program's own sweeps, the user's input sweeps and
// --render alike. Stop's fade-out does not depend on it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/sweep/fade_rule.h"

// A trace's life in sweeps: the sweeps it takes the fades of a running loop to
// bring a sample's 8 back to 0.
enum class TraceLife {
    Sweeps32,    // 8 every 32 sweeps
    Sweeps128,   // 2 every 32: the default
    Sweeps512,   // 1 every 64
    Sweeps2048,  // 1 every 256
    Infinite,    // no fade while sweeps run
};

// Every life, in the order the menu offers them: shortest first, Infinite last.
inline constexpr std::array kTraceLives{TraceLife::Sweeps32, TraceLife::Sweeps128, TraceLife::Sweeps512,
                                        TraceLife::Sweeps2048, TraceLife::Infinite};

// The life of the traces of the sweeps to come; TraceLife::Sweeps128 until
// chosen. Read before each sweep, so a new value takes effect from the next
// sweep on.
extern TraceLife Persistence;

// The fades that give a trace that life.
sweep::FadeRule FadeRuleOf(TraceLife life);

// As the menu names it: "32 Sweeps", "2,048 Sweeps", "Infinite".
std::string TraceLifeCaption(TraceLife life);

// The life that --persistence names: "32", "128", "512", "2048" or "infinite",
// exactly so written; nullopt for anything else.
std::optional<TraceLife> TraceLifeOfOption(std::string_view text);
