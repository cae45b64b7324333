/*
 * Turns protocol log text into window state and an ordered event list, matching one complete line
 * at a time against the patterns below. A title belongs to a toplevel, so reaching its wl_surface
 * takes two links recorded earlier: toplevel to xdg_surface, then xdg_surface to wl_surface. The
 * log therefore has to be fed in order and from before the windows are created.
 */
#include "wayland_trace.h"

#include <algorithm>
#include <regex>

namespace desktop_test {

namespace {

// Requests the client sent carry "-> " before the message; events do not.
const std::regex kGetXdgSurface(
    R"re(-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\))re");
const std::regex kGetToplevel(R"re(-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\))re");
// The greedy group runs to the last quote before a bracket, so a title logged as "say "hi"" is
// captured whole, inner quotes included.
const std::regex kSetTitle(R"re(-> xdg_toplevel@(\d+)\.set_title\("(.*)"\))re");
const std::regex kAck(R"re(-> xdg_surface@(\d+)\.ack_configure\()re");
const std::regex kCommit(R"re(-> wl_surface@(\d+)\.commit\(\))re");
const std::regex kEnter(R"re(\] wl_keyboard@\d+\.enter\(\d+, wl_surface@(\d+),)re");
const std::regex kPointerEnter(R"re(\] wl_pointer@\d+\.enter\(\d+, wl_surface@(\d+),)re");
const std::regex kPointerLeave(R"re(\] wl_pointer@\d+\.leave\()re");
const std::regex kLeave(R"re(\] wl_keyboard@\d+\.leave\(\d+, (wl_surface@(\d+)|nil)\))re");

int Number(const std::ssub_match& match)
{
    // The patterns capture digits only, so this throws only for a number beyond the range of int.
    return std::stoi(match.str());
}

}  // namespace

void WaylandTrace::Feed(const QByteArray& bytes)
{
    pending_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t start = 0;
    for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
        ParseLine(pending_.substr(start, end - start));
        start = end + 1;
    }
    // A chunk may end in mid-line: after "a\nb", start is 2, "a" has been parsed and "b" waits for
    // the next call.
    pending_.erase(0, start);
}

void WaylandTrace::ParseLine(const std::string& line)
{
    std::smatch m;
    if (std::regex_search(line, m, kCommit)) {
        events_.push_back({Kind::Commit, Number(m[1])});
    } else if (std::regex_search(line, m, kAck)) {
        const auto it = surfaceOfXdgSurface_.find(Number(m[1]));
        // An acknowledgement whose xdg_surface has no recorded link is kept under surface -1.
        events_.push_back({Kind::AckConfigure, it == surfaceOfXdgSurface_.end() ? -1 : it->second});
    } else if (std::regex_search(line, m, kEnter)) {
        focused_ = Number(m[1]);
        events_.push_back({Kind::FocusIn, focused_});
    } else if (std::regex_search(line, m, kLeave)) {
        // Takes the surface from the last enter, because the line itself may say nil; it must be
        // read before the reset below.
        events_.push_back({Kind::FocusOut, focused_});
        focused_ = -1;
    } else if (std::regex_search(line, m, kPointerEnter)) {
        pointed_ = Number(m[1]);
    } else if (std::regex_search(line, m, kPointerLeave)) {
        pointed_ = -1;
    } else if (std::regex_search(line, m, kGetXdgSurface)) {
        surfaceOfXdgSurface_[Number(m[1])] = Number(m[2]);
    } else if (std::regex_search(line, m, kGetToplevel)) {
        xdgSurfaceOfToplevel_[Number(m[2])] = Number(m[1]);
    } else if (std::regex_search(line, m, kSetTitle)) {
        const auto toplevel = xdgSurfaceOfToplevel_.find(Number(m[1]));
        if (toplevel != xdgSurfaceOfToplevel_.end()) {
            const auto surface = surfaceOfXdgSurface_.find(toplevel->second);
            if (surface != surfaceOfXdgSurface_.end())
                titles_.emplace_back(surface->second, m[2].str());
        }
    }
}

int WaylandTrace::SurfaceTitled(const std::string& title) const
{
    // Titles are appended and never removed, so the search runs backwards; a retitled surface is
    // still found under its earlier title.
    const auto newest =
        std::find_if(titles_.rbegin(), titles_.rend(),
                     [&](const std::pair<int, std::string>& named) { return named.second == title; });
    return newest == titles_.rend() ? -1 : newest->first;
}

std::size_t WaylandTrace::Find(Kind kind, int surface, std::size_t from) const
{
    for (std::size_t i = from; i < events_.size(); ++i)
        if (events_[i].kind == kind && events_[i].surface == surface)
            return i;
    return kNone;
}

int WaylandTrace::CountAfter(Kind kind, int surface, std::size_t from) const
{
    int count = 0;
    // Unlike Find, this skips the event at from itself: with from 5, counting starts at index 6.
    // Passing kNone wraps round to 0 and counts the whole list.
    for (std::size_t i = from + 1; i < events_.size(); ++i)
        count += events_[i].kind == kind && events_[i].surface == surface;
    return count;
}

}  // namespace desktop_test
