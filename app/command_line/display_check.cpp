/*
 * Tells whether a display platform that the toolkit would try can be reached, and words a one-line
 * message when none can. CurrentDisplayEnvironment takes a snapshot of the environment variables,
 * and DisplayProblem turns it into a list of platforms and tries them in order through the
 * connectors its caller supplies. The first success ends the search with nullopt, while failures
 * are collected and joined in the order tried.
 */
#include "app/command_line/display_check.h"

#include <cstdlib>
#include <vector>

namespace {

// Other stands for each platform that this code has no way to test.
enum class Platform { X, Wayland, Other };

// A variable that is not set and one set to nothing both come back empty, so the checks below
// treat them alike.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A platform's name is what comes before its arguments ("vnc:size=800x600").
Platform PlatformNamed(std::string_view entry)
{
    // The Wayland test goes by prefix, so "wayland-egl" counts as well, while "xcb" must match
    // exactly once its arguments are cut off.
    const std::string_view name = entry.substr(0, entry.find(':'));
    if (name == "xcb")
        return Platform::X;
    if (name.starts_with("wayland"))
        return Platform::Wayland;
    return Platform::Other;
}

// The platforms the toolkit tries, in its order.
std::vector<Platform> PlatformsTried(const DisplayEnvironment& environment)
{
    std::vector<Platform> platforms;
    if (!environment.qtPlatform.empty()) {
        std::string_view list = environment.qtPlatform;
        // Entries are separated by semicolons and empty ones are skipped: "wayland;;xcb" gives two
        // platforms and ";" gives none.
        for (;;) {
            const std::size_t end = list.find(';');
            if (const std::string_view entry = list.substr(0, end); !entry.empty())
                platforms.push_back(PlatformNamed(entry));
            if (end == std::string_view::npos)
                break;
            list.remove_prefix(end + 1);
        }
        return platforms;
    }
    // Without an explicit choice X is always tried, after Wayland when the session looks like one.
    if (!environment.waylandDisplay.empty() || environment.sessionType == "wayland")
        platforms.push_back(Platform::Wayland);
    platforms.push_back(Platform::X);
    return platforms;
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// nullopt when the X display connects; otherwise what could not be reached.
std::optional<std::string> TryX(const DisplayEnvironment& environment, const DisplayConnectors& connect)
{
    if (environment.display.empty())
        return "no X display is named (DISPLAY is not set)";
    // The connector returns nullopt for success and otherwise a reason, which may be empty and is
    // then left out of the message.
    const std::optional<std::string> why = connect.x(environment.display);
    if (!why)
        return std::nullopt;
    std::string line = "cannot connect to the X display " + Quoted(environment.display);
    if (!why->empty())
        line += " (" + *why + ")";
    return line;
}

// nullopt when the Wayland socket connects; otherwise what could not be reached.
std::optional<std::string> TryWayland(const DisplayEnvironment& environment, const DisplayConnectors& connect)
{
    // Wayland's own default name is used when none is set. A name starting with a slash is already
    // a path; others lie in the runtime folder, so "wayland-1" with /run/user/1000 becomes
    // /run/user/1000/wayland-1.
    const std::string name = environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
    const std::string line = "cannot connect to the Wayland display " + Quoted(name);
    if (!name.starts_with('/') && environment.runtimeFolder.empty())
        return line + " (XDG_RUNTIME_DIR is not set)";
    const std::string path = name.starts_with('/') ? name : environment.runtimeFolder + "/" + name;
    const std::optional<std::string> why = connect.wayland(path);
    if (!why)
        return std::nullopt;
    // The path, unless it is the name already.
    std::string where = path == name ? "" : path;
    // Path and reason appear as "path: reason"; if only one of them is there it stands alone, and
    // with neither the parentheses are left out.
    if (!why->empty())
        where += (where.empty() ? "" : ": ") + *why;
    return where.empty() ? line : line + " (" + where + ")";
}

std::string Joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems)
        text += (text.empty() ? "" : "; ") + problem;
    return text;
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment()
{
    // The values go in by position, so their order must follow the fields of DisplayEnvironment.
    return {Variable("DISPLAY"),          Variable("WAYLAND_DISPLAY"), Variable("XDG_RUNTIME_DIR"),
            Variable("XDG_SESSION_TYPE"), Variable("QT_QPA_PLATFORM"), !Variable("WAYLAND_SOCKET").empty()};
}

std::optional<std::string> DisplayProblem(const DisplayEnvironment& environment,
                                          const DisplayConnectors& connect)
{
    std::optional<std::string> xProblem;
    std::optional<std::string> waylandProblem;
    std::vector<std::string> problems;  // in the order tried
    for (const Platform platform : PlatformsTried(environment)) {
        switch (platform) {
        case Platform::Other:
            // A platform that cannot be tested is taken to work, even after others have failed.
            return std::nullopt;
        case Platform::X:
            // A problem is stored only after a failure, so a platform listed twice is tried and
            // reported once. The continue moves on to the next platform of the loop.
            if (xProblem)
                continue;
            xProblem = TryX(environment, connect);
            if (!xProblem)
                return std::nullopt;
            problems.push_back(*xProblem);
            break;
        case Platform::Wayland:
            // WAYLAND_SOCKET hands over a connection that is already open, so there is no socket
            // path to try.
            if (environment.waylandSocket)
                return std::nullopt;
            if (waylandProblem)
                continue;
            waylandProblem = TryWayland(environment, connect);
            if (!waylandProblem)
                return std::nullopt;
            problems.push_back(*waylandProblem);
            break;
        }
    }

    std::string line = "varnello: ";
    if (environment.qtPlatform.empty()) {
        if (environment.display.empty() && environment.waylandDisplay.empty())
            return std::string(kNoDisplayMessage);
        // An X display that is not named is no news when a Wayland one was.
        if (environment.display.empty())
            std::erase(problems, *xProblem);
        return line + Joined(problems) + "; to run on a virtual one: xvfb-run -a varnello";
    }
    line += "the platform that QT_QPA_PLATFORM=" + environment.qtPlatform + " chooses cannot start: ";
    // The list of problems is empty only when the variable held nothing but separators.
    return line + (problems.empty() ? "it names no platform" : Joined(problems));
}
