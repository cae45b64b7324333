// The real program started where its window cannot open: a display named but
// not there, a Wayland socket that nobody answers on any more, the user's choice
// of platform that cannot start. Each gets one line on standard error that names
// what could not be reached, and status 1 without a signal (no abort, no core);
// --help, --version and --render need no display and work all the same. None of
// these needs a display: the X displays named here have no server.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using Environment = std::map<std::string, std::optional<std::string>>;

// An X display number that no server has: neither its socket nor its lock file
// is there.
std::string AbsentXDisplay()
{
    for (int n = 877; n > 300; --n) {
        const std::string number = std::to_string(n);
        if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
    return {};
}

sockaddr_un Address(const fs::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// A Unix socket at `path` that takes connections as a compositor's does, and
// counts them; none is ever answered.
class ListeningSocket {
public:
    explicit ListeningSocket(const fs::path& path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const sockaddr_un address = Address(path);
        listening_ = fd_ >= 0 &&
                     ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 8) == 0;
    }
    ~ListeningSocket()
    {
        for (const int fd : accepted_)
            ::close(fd);
        if (fd_ >= 0)
            ::close(fd_);
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    bool Listening() const { return listening_; }
    // The connections made so far (kept open).
    int Connections()
    {
        for (int fd; (fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            accepted_.push_back(fd);
        return static_cast<int>(accepted_.size());
    }

private:
    int fd_ = -1;
    bool listening_ = false;
    std::vector<int> accepted_;
};

// A socket file whose listener has gone, as a compositor that crashed leaves it.
bool LeaveSocketBehind(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = Address(path);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound && fs::exists(path);
}

class NoDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/varnello-no-display-test.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        absentX_ = AbsentXDisplay();
        ASSERT_FALSE(absentX_.empty()) << "every X display number is taken";
        ASSERT_TRUE(LeaveSocketBehind(dir_ / "wayland-left")) << "could not leave a socket file behind";
        listening_ = std::make_unique<ListeningSocket>(dir_ / "wayland-listening");
        ASSERT_TRUE(listening_->Listening());
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The program with no display at all but for `changes`, and the test's folder
    // as XDG_RUNTIME_DIR, where a named Wayland socket lies.
    process::Options Program(std::vector<std::string> arguments, const Environment& changes) const
    {
        process::Options options;
        arguments.insert(arguments.begin(), VARNELLO_EXECUTABLE);
        options.arguments = std::move(arguments);
        options.environment = {{"DISPLAY", std::nullopt},          {"WAYLAND_DISPLAY", std::nullopt},
                               {"WAYLAND_SOCKET", std::nullopt},   {"QT_QPA_PLATFORM", std::nullopt},
                               {"XDG_SESSION_TYPE", std::nullopt}, {"XDG_RUNTIME_DIR", dir_.string()}};
        for (const auto& [name, value] : changes)
            options.environment[name] = value;
        options.workingDirectory = dir_;
        return options;
    }

    fs::path dir_;
    std::string absentX_;
    std::unique_ptr<ListeningSocket> listening_;  // "wayland-listening"
};

// What a case sets, and the line it must give, from the test's folder and an
// X display without a server.
struct Setting {
    Environment environment;
    std::string line;
};

struct Case {
    const char* name;
    std::function<Setting(const fs::path& dir, const std::string& absentX)> make;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

constexpr char kVirtual[] = "; to run on a virtual one: xvfb-run -a varnello";

std::string XNotThere(const std::string& display)
{
    return "cannot connect to the X display '" + display + "'";
}

std::string WaylandNotThere(const fs::path& dir, const std::string& name, const std::string& why)
{
    return "cannot connect to the Wayland display '" + name + "' (" + (dir / name).string() + ": " + why +
           ")";
}

std::string ChosenCannotStart(const std::string& platform)
{
    return "varnello: the platform that QT_QPA_PLATFORM=" + platform + " chooses cannot start: ";
}

const Case kCases[] = {
    {"XDisplayNotThere",
     [](const fs::path&, const std::string& x) {
         return Setting{{{"DISPLAY", x}}, "varnello: " + XNotThere(x) + kVirtual};
     }},
    {"WaylandDisplayNotThere",
     [](const fs::path& dir, const std::string&) {
         return Setting{{{"WAYLAND_DISPLAY", "wayland-77"}},
                        "varnello: " + WaylandNotThere(dir, "wayland-77", "No such file or directory") +
                            kVirtual};
     }},
    {"WaylandSocketLeftBehind",
     [](const fs::path& dir, const std::string&) {
         return Setting{{{"WAYLAND_DISPLAY", "wayland-left"}},
                        "varnello: " + WaylandNotThere(dir, "wayland-left", "Connection refused") + kVirtual};
     }},
    {"NeitherThere",
     [](const fs::path& dir, const std::string& x) {
         return Setting{{{"DISPLAY", x}, {"WAYLAND_DISPLAY", "wayland-77"}},
                        "varnello: " + WaylandNotThere(dir, "wayland-77", "No such file or directory") +
                            "; " + XNotThere(x) + kVirtual};
     }},
    {"XChosenNotThere",
     [](const fs::path&, const std::string& x) {
         return Setting{{{"DISPLAY", x}, {"QT_QPA_PLATFORM", "xcb"}},
                        ChosenCannotStart("xcb") + XNotThere(x)};
     }},
    {"XChosenWithoutDisplay",
     [](const fs::path&, const std::string&) {
         return Setting{{{"QT_QPA_PLATFORM", "xcb"}},
                        ChosenCannotStart("xcb") + "no X display is named (DISPLAY is not set)"};
     }},
    // The Wayland socket takes connections, but X was chosen.
    {"XChosenWhileWaylandAnswers",
     [](const fs::path&, const std::string& x) {
         return Setting{
             {{"DISPLAY", x}, {"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-listening"}},
             ChosenCannotStart("xcb") + XNotThere(x)};
     }},
    {"WaylandChosenNotThere",
     [](const fs::path& dir, const std::string&) {
         return Setting{{{"WAYLAND_DISPLAY", "wayland-77"}, {"QT_QPA_PLATFORM", "wayland"}},
                        ChosenCannotStart("wayland") +
                            WaylandNotThere(dir, "wayland-77", "No such file or directory")};
     }},
    {"WaylandEglChosenNotThere",
     [](const fs::path& dir, const std::string&) {
         return Setting{{{"WAYLAND_DISPLAY", "wayland-left"}, {"QT_QPA_PLATFORM", "wayland-egl"}},
                        ChosenCannotStart("wayland-egl") +
                            WaylandNotThere(dir, "wayland-left", "Connection refused")};
     }},
};

class UnreachableDisplayTest : public NoDisplayTest, public ::testing::WithParamInterface<Case> {};

TEST_P(UnreachableDisplayTest, TheWindowSaysWhatItCannotReachInOneLineWithStatusOne)
{
    const Setting setting = GetParam().make(dir_, absentX_);
    const process::Result result = process::Run(Program({}, setting.environment), 60s);
    ASSERT_TRUE(result.finished) << "still running after a minute";
    EXPECT_EQ(result.signal, 0) << "ended by a signal: " << result.err;
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, setting.line + "\n");
}

TEST_P(UnreachableDisplayTest, HelpVersionAndRenderWorkAllTheSame)
{
    const Setting setting = GetParam().make(dir_, absentX_);
    const process::Result help = process::Run(Program({"--help"}, setting.environment), 60s);
    EXPECT_EQ(help.exitStatus, 0) << help.err;
    EXPECT_TRUE(help.out.starts_with("Usage: varnello")) << help.out;
    const process::Result version = process::Run(Program({"--version"}, setting.environment), 60s);
    EXPECT_EQ(version.exitStatus, 0) << version.err;
    EXPECT_EQ(version.out, std::string("varnello ") + VARNELLO_VERSION + "\n");
    const fs::path picture = dir_ / "picture.png";
    const process::Result render = process::Run(
        Program({"--render", picture.string(), "--sweeps", "20", "--palette", VARNELLO_BUILD_PALETTE},
                setting.environment),
        60s);
    EXPECT_EQ(render.exitStatus, 0) << render.err;
    EXPECT_EQ(render.err, "");
    std::ifstream png(picture, std::ios::binary);
    std::string head(8, '\0');
    png.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << "no PNG written";
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreachableDisplayTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Decided by connecting: a Wayland socket that takes connections lets the
// toolkit start, which connects to it in turn (a second connection after the
// check's own), its Wayland platform loaded. Nothing answers it, so it waits
// there until the test ends it.
TEST_F(NoDisplayTest, AWaylandDisplayThatAnswersLetsTheToolkitStartOnIt)
{
    ListeningSocket compositor(dir_ / "wayland-9");
    ASSERT_TRUE(compositor.Listening());
    process::Child child(Program({"--palette", VARNELLO_BUILD_PALETTE},
                                 {{"WAYLAND_DISPLAY", "wayland-9"}, {"QT_QPA_PLATFORM", "wayland"}}));
    ASSERT_TRUE(child.Started());
    const fs::path maps = "/proc/" + std::to_string(child.pid()) + "/maps";
    const auto platformLoaded = [&] {
        std::ifstream in(maps);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("libqwayland") != std::string::npos;
    };
    const bool started = process::WaitFor(
        [&] { return (compositor.Connections() >= 2 && platformLoaded()) || child.Ended(); }, 60s);
    const bool running = started && !child.Ended();
    child.Kill();
    const process::Result result = child.Collect();
    EXPECT_TRUE(running) << "status " << result.exitStatus << ", stderr: " << result.err;
    EXPECT_EQ(compositor.Connections(), 2);
}

}  // namespace
