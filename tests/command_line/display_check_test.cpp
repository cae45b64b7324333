// Whether the program may start its window: the displays tried in the toolkit's
// order, each at most once, the first that connects ending the search, and the
// one line when none does. Connections are simulated: a table says which X
// displays and Wayland sockets answer, and what the others answer instead.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line/display_check.h"
#include "support/case_name.h"

namespace {

// The end of the line expected when no platform is chosen and a named display fails. The lines for
// a platform chosen with QT_QPA_PLATFORM do not have it, and kNoDisplay is compared as it stands.
constexpr char kVirtual[] = "; to run on a virtual one: xvfb-run -a varnello";

// One row of the table: the environment and the simulated answers go in, the connections tried and
// the resulting line come out.
struct Case {
    const char* name;
    DisplayEnvironment environment;
    // What each display answers, by X display name or Wayland socket path:
    // nullopt connects, a string is the reason it does not; any other does not,
    // for no known reason.
    std::map<std::string, std::optional<std::string>> answers;
    // Compared as a whole list, so a display tried twice, out of order or after one that connected
    // fails the case.
    std::vector<std::string> tried;  // "X name" and "Wayland path", in order
    // nullopt means that the program may start its window. It does not mean that a connection was
    // made: the offscreen case expects it with nothing tried.
    std::optional<std::string> line;
};

// GoogleTest finds this function by argument-dependent lookup and prints the name for a failing
// case, in place of the object's raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class DisplayProblemTest : public ::testing::TestWithParam<Case> {};

TEST_P(DisplayProblemTest, TriesTheDisplaysInTheToolkitsOrderAndNamesThoseThatFailed)
{
    const Case& c = GetParam();
    // Declared ahead of the connectors because they capture it by reference. It fills up while
    // DisplayProblem runs, so it is compared after that call.
    std::vector<std::string> tried;
    // Looks up the simulated answer. With {":0", nullopt} in the table ":0" connects; ":77", not
    // in it, gives an empty string, a failure without a reason, and the line for X then has no
    // brackets after the name.
    const auto answer = [&](const std::string& key) -> std::optional<std::string> {
        const auto found = c.answers.find(key);
        // The two branches need the same optional type, and the empty string must not become
        // nullopt, which would make an unlisted display connect.
        return found == c.answers.end() ? std::optional<std::string>("") : found->second;
    };
    const DisplayConnectors connect{
        [&](const std::string& name) {
            // The prefix lets X and Wayland share one list, so the order between the two kinds is
            // checked as well as the order within each.
            tried.push_back("X " + name);
            return answer(name);
        },
        [&](const std::string& path) {
            tried.push_back("Wayland " + path);
            return answer(path);
        },
    };
    // EXPECT rather than ASSERT: when the line is wrong, the tries are still compared and show how
    // far the search went.
    EXPECT_EQ(DisplayProblem(c.environment, connect), c.line);
    EXPECT_EQ(tried, c.tried);
}

// An environment that names an X display and nothing else; the members not listed keep their
// default values.
DisplayEnvironment X(const char* display)
{
    return {.display = display};
}

// With the default folder the name "wayland-1" is looked for at /run/user/7/wayland-1. An empty
// `runtime` plays the unset XDG_RUNTIME_DIR, and an absolute name does without the folder.
DisplayEnvironment Wayland(const char* name, const char* runtime = "/run/user/7")
{
    return {.waylandDisplay = name, .runtimeFolder = runtime};
}

// Takes the environment by value and sets just the platform, so it can wrap the other helpers, as
// in Chosen("xcb", Both(":0", "wayland-1")).
DisplayEnvironment Chosen(const char* platform, DisplayEnvironment environment)
{
    environment.qtPlatform = platform;
    return environment;
}

DisplayEnvironment Both(const char* display, const char* waylandName)
{
    return {.display = display, .waylandDisplay = waylandName, .runtimeFolder = "/run/user/7"};
}

// These strings must stay above kCases: such objects in one source file are initialized in the
// order of their definitions, and the table copies from them.
const std::string kNoDisplay(kNoDisplayMessage);
const std::string kGone = "No such file or directory";

// Some rows hold finer rules. In "wayland;xcb;xcb" the second xcb adds neither a try nor words to
// the line. A session's default socket that fails gives the plain kNoDisplay, as the user named no
// display. In "xcb;offscreen" the failed X leads on to offscreen, so no line is expected.
const Case kCases[] = {
    // Nothing named, nothing chosen: no connection is tried.
    {"NothingSet", {}, {}, {}, kNoDisplay},
    {"EmptyPlatformIsNoChoice", Chosen("", {}), {}, {}, kNoDisplay},

    // Nothing chosen: X alone, Wayland alone, Wayland first when both are named.
    {"XAnswers", X(":0"), {{":0", std::nullopt}}, {"X :0"}, std::nullopt},
    {"XDoesNotAnswer",
     X(":77"),
     {},
     {"X :77"},
     std::string("varnello: cannot connect to the X display ':77'") + kVirtual},
    {"XRefuses",
     X(":0"),
     {{":0", "Authorization required"}},
     {"X :0"},
     std::string("varnello: cannot connect to the X display ':0' (Authorization required)") + kVirtual},
    {"WaylandAnswers",
     Wayland("wayland-1"),
     {{"/run/user/7/wayland-1", std::nullopt}},
     {"Wayland /run/user/7/wayland-1"},
     std::nullopt},
    {"WaylandDoesNotAnswer",
     Wayland("wayland-77"),
     {{"/run/user/7/wayland-77", kGone}},
     {"Wayland /run/user/7/wayland-77"},
     "varnello: cannot connect to the Wayland display 'wayland-77' (/run/user/7/wayland-77: " + kGone + ")" +
         kVirtual},
    {"WaylandAtAnAbsolutePath",
     Wayland("/tmp/w/socket", ""),
     {{"/tmp/w/socket", "Connection refused"}},
     {"Wayland /tmp/w/socket"},
     std::string("varnello: cannot connect to the Wayland display '/tmp/w/socket' (Connection refused)") +
         kVirtual},
    {"WaylandWithoutRuntimeFolder",
     Wayland("wayland-1", ""),
     {},
     {},
     std::string("varnello: cannot connect to the Wayland display 'wayland-1' (XDG_RUNTIME_DIR is not set)") +
         kVirtual},
    {"WaylandFirstThenX",
     Both(":0", "wayland-77"),
     {{":0", std::nullopt}},
     {"Wayland /run/user/7/wayland-77", "X :0"},
     std::nullopt},
    {"WaylandAnswersSoXIsNotTried",
     Both(":0", "wayland-1"),
     {{"/run/user/7/wayland-1", std::nullopt}},
     {"Wayland /run/user/7/wayland-1"},
     std::nullopt},
    {"NeitherAnswers",
     Both(":77", "wayland-77"),
     {{"/run/user/7/wayland-77", kGone}},
     {"Wayland /run/user/7/wayland-77", "X :77"},
     "varnello: cannot connect to the Wayland display 'wayland-77' (/run/user/7/wayland-77: " + kGone +
         "); cannot connect to the X display ':77'" + kVirtual},
    // A Wayland session: its default socket is tried even when none is named.
    {"WaylandSessionDefaultSocket",
     {.runtimeFolder = "/run/user/7", .sessionType = "wayland"},
     {{"/run/user/7/wayland-0", std::nullopt}},
     {"Wayland /run/user/7/wayland-0"},
     std::nullopt},
    {"WaylandSessionDefaultSocketGone",
     {.runtimeFolder = "/run/user/7", .sessionType = "wayland"},
     {{"/run/user/7/wayland-0", kGone}},
     {"Wayland /run/user/7/wayland-0"},
     kNoDisplay},
    {"WaylandSessionThenX",
     {.display = ":0", .runtimeFolder = "/run/user/7", .sessionType = "wayland"},
     {{":0", std::nullopt}},
     {"Wayland /run/user/7/wayland-0", "X :0"},
     std::nullopt},
    {"X11SessionWithoutWaylandName",
     {.display = ":0", .runtimeFolder = "/run/user/7", .sessionType = "x11"},
     {{":0", std::nullopt}},
     {"X :0"},
     std::nullopt},

    // Chosen by the user: only the chosen platforms count.
    {"XChosenAnswers",
     Chosen("xcb", Both(":0", "wayland-1")),
     {{":0", std::nullopt}},
     {"X :0"},
     std::nullopt},
    {"XChosenWaylandWouldAnswer",
     Chosen("xcb", Both(":77", "wayland-1")),
     {{"/run/user/7/wayland-1", std::nullopt}},
     {"X :77"},
     "varnello: the platform that QT_QPA_PLATFORM=xcb chooses cannot start: cannot connect to the X display "
     "':77'"},
    {"XChosenWithoutDisplay",
     Chosen("xcb", Wayland("wayland-1")),
     {{"/run/user/7/wayland-1", std::nullopt}},
     {},
     "varnello: the platform that QT_QPA_PLATFORM=xcb chooses cannot start: no X display is named (DISPLAY "
     "is "
     "not set)"},
    {"XChosenWithArguments",
     Chosen("xcb:nosharedmemory", X(":0")),
     {{":0", std::nullopt}},
     {"X :0"},
     std::nullopt},
    {"WaylandChosenXWouldAnswer",
     Chosen("wayland", Both(":0", "wayland-77")),
     {{":0", std::nullopt}},
     {"Wayland /run/user/7/wayland-77"},
     "varnello: the platform that QT_QPA_PLATFORM=wayland chooses cannot start: cannot connect to the "
     "Wayland "
     "display 'wayland-77' (/run/user/7/wayland-77)"},
    {"WaylandEglChosenXWouldAnswer",
     Chosen("wayland-egl", Both(":0", "wayland-77")),
     {{":0", std::nullopt}},
     {"Wayland /run/user/7/wayland-77"},
     "varnello: the platform that QT_QPA_PLATFORM=wayland-egl chooses cannot start: cannot connect to the "
     "Wayland display 'wayland-77' (/run/user/7/wayland-77)"},
    {"WaylandChosenDefaultSocket",
     Chosen("wayland", {.runtimeFolder = "/run/user/7"}),
     {{"/run/user/7/wayland-0", std::nullopt}},
     {"Wayland /run/user/7/wayland-0"},
     std::nullopt},
    {"WaylandChosenSocketHandedOver", Chosen("wayland", {.waylandSocket = true}), {}, {}, std::nullopt},
    {"ListTriedInItsOrder",
     Chosen("xcb;wayland", Both(":77", "wayland-1")),
     {{"/run/user/7/wayland-1", std::nullopt}},
     {"X :77", "Wayland /run/user/7/wayland-1"},
     std::nullopt},
    {"ListNoneAnswers",
     Chosen("wayland;xcb;xcb", Both(":77", "wayland-77")),
     {},
     {"Wayland /run/user/7/wayland-77", "X :77"},
     "varnello: the platform that QT_QPA_PLATFORM=wayland;xcb;xcb chooses cannot start: cannot connect to "
     "the "
     "Wayland display 'wayland-77' (/run/user/7/wayland-77); cannot connect to the X display ':77'"},
    {"ListOfNothing",
     Chosen(";", X(":0")),
     {{":0", std::nullopt}},
     {},
     "varnello: the platform that QT_QPA_PLATFORM=; chooses cannot start: it names no platform"},
    // Other platforms are the toolkit's business, displays or not.
    {"OffscreenChosen", Chosen("offscreen", {}), {}, {}, std::nullopt},
    {"VncChosenWithArguments", Chosen("vnc:size=800x600", X(":77")), {}, {}, std::nullopt},
    {"OtherAfterAFailedX", Chosen("xcb;offscreen", X(":77")), {}, {"X :77"}, std::nullopt},
};

// Runs the test once for each row, so a new case needs a new row and no change here.
INSTANTIATE_TEST_SUITE_P(Environments, DisplayProblemTest, ::testing::ValuesIn(kCases),
                         test_support::CaseName());

}  // namespace
