/*
 * Keeps one terminal line current from calls made after every sweep: a deadline decides whether a
 * call draws or returns, and a flag remembers whether there is a line to erase. The first deadline
 * lies a second after construction, so a short render shows nothing.
 */
#include "app/render/render_progress.h"

#include <cmath>

#include "app/text/thousands.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kFirstAfter = 1s;
constexpr auto kEvery = 250ms;
// Carriage return and "erase to the end of the line" (ECMA-48 EL).
constexpr const char* kClearLine = "\r\x1b[K";

}  // namespace

RenderProgress::RenderProgress(std::ostream& out, bool shown)
    : out_(out), enabled_(shown), start_(Clock::now()), next_(start_ + kFirstAfter)
{}

RenderProgress::~RenderProgress()
{
    Erase();
}

std::string RenderProgress::Line(std::int64_t sweeps, const Whole& whole, double seconds)
{
    std::string line = "varnello: " + WithThousands(sweeps);
    if (whole.sweeps)
        line += " of " + WithThousands(*whole.sweeps);
    // The singular needs a lone sweep without a total: "1 sweep drawn", but "1 of 5 sweeps drawn".
    line += (sweeps == 1 && !whole.sweeps ? " sweep" : " sweeps") + std::string(" drawn");
    // Rounded down, so 0.999 shows as 99%.
    if (whole.inputRead)
        line += ", " + std::to_string(static_cast<int>(std::floor(*whole.inputRead * 100.0))) +
                "% of the input read";
    if (seconds > 0)
        line += ", " + WithThousands(std::llround(static_cast<double>(sweeps) / seconds)) + " sweeps/s";
    return line;
}

void RenderProgress::Update(std::int64_t sweeps, const Whole& whole)
{
    if (!enabled_)
        return;
    const Clock::time_point now = Clock::now();
    if (now < next_)
        return;
    // Counted from now, not from the old deadline, so a long gap between calls is not followed by
    // a burst of redraws.
    next_ = now + kEvery;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    out_ << kClearLine << Line(sweeps, whole, seconds) << std::flush;
    shown_ = true;
}

void RenderProgress::Erase()
{
    // Makes a repeated call do nothing, as when RenderCommand erases before an error message and
    // the destructor follows.
    if (!shown_)
        return;
    out_ << kClearLine << std::flush;
    shown_ = false;
}
