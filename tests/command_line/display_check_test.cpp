// Whether the program may start its window: a display, or a platform that the
// user chose for the toolkit.

#include <gtest/gtest.h>

#include <string>

#include "app/command_line/display_check.h"
#include "support/case_name.h"

namespace {

struct Case {
    const char* name;
    const char* display;
    const char* wayland;
    const char* platform;
    bool available;
};

class DisplayAvailableTest : public ::testing::TestWithParam<Case> {};

TEST_P(DisplayAvailableTest, Decides)
{
    const Case& c = GetParam();
    EXPECT_EQ(DisplayAvailable(c.display, c.wayland, c.platform), c.available);
}

const Case kCases[] = {
    {"NothingSet", nullptr, nullptr, nullptr, false},
    {"AllEmpty", "", "", "", false},
    {"X11", ":0", nullptr, nullptr, true},
    {"Wayland", nullptr, "wayland-0", nullptr, true},
    {"Both", ":1", "wayland-1", nullptr, true},
    {"EmptyDisplayButWayland", "", "wayland-0", nullptr, true},
    {"OffscreenChosen", nullptr, nullptr, "offscreen", true},
    {"VncChosen", nullptr, nullptr, "vnc:size=800x600", true},
    {"EmptyPlatformIsNoChoice", nullptr, nullptr, "", false},
};

INSTANTIATE_TEST_SUITE_P(Environments, DisplayAvailableTest, ::testing::ValuesIn(kCases),
                         test_support::CaseName());

}  // namespace
