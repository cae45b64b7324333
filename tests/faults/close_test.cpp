// Closing the window at random moments, each time in a fresh process: during a run
// (between any two sweeps) and during Stop's fade-out passes. The close request
// comes from outside the program, as from the window manager's close box, so it can
// arrive while Stop is busy. Every process must end on its own with exit code 0 and
// without a sanitizer report.
//   VARNELLO_CLOSES  number of processes, half of them closed during Stop

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "support/poll.h"
#include "support/settings.h"
#include "support/x11_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kChildDeadline = std::chrono::seconds(90);

using test_support::Setting;

// Reads "\n"-terminated lines from a pipe, waiting until a deadline.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // The next line, or empty when the pipe closed or the deadline passed.
    std::string Next(Clock::time_point deadline)
    {
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return {};
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return {};
            char chunk[256];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0)
                return {};
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

struct Closing {
    bool duringStop;
    int sweepsBeforeStop;  // stop scenario only
    int delayMs;           // after the run started, or after Stop began
};

struct Ending {
    bool closeSent = false;
    bool exited = false;
    int exitCode = -1;
    std::string log;  // the child's standard error
    std::string problem;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HasSanitizerReport(const std::string& log)
{
    for (const char* marker :
         {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"})
        if (log.find(marker) != std::string::npos)
            return true;
    return false;
}

Ending CloseOnce(const Closing& closing, int index)
{
    Ending ending;
    const std::string logPath =
        "/tmp/varnello-close-" + std::to_string(getpid()) + "-" + std::to_string(index);
    int report[2];
    if (pipe(report) != 0) {
        ending.problem = "no pipe";
        return ending;
    }
    const std::string sweeps = std::to_string(closing.sweepsBeforeStop);
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0)
            dup2(log, STDERR_FILENO);
        setenv("VARNELLO_REPORT_FD", std::to_string(report[1]).c_str(), 1);
        execl(CLOSE_CHILD, CLOSE_CHILD, closing.duringStop ? "stop" : "run", sweeps.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(report[1]);
    LineReader lines(report[0]);
    const auto deadline = Clock::now() + kChildDeadline;

    std::uint32_t window = 0;
    for (std::string line = lines.Next(deadline); !line.empty(); line = lines.Next(deadline)) {
        if (line[0] == 'W')
            window = static_cast<std::uint32_t>(std::strtoul(line.c_str() + 1, nullptr, 10));
        const bool moment = closing.duringStop ? line == "S" : line == "R";
        if (moment && window != 0) {
            // The random moment of the close request itself, not a wait for anything.
            std::this_thread::sleep_for(std::chrono::milliseconds(closing.delayMs));
            ending.closeSent = X11Client().RequestClose(window);
            break;
        }
    }
    close(report[0]);

    int status = 0;
    ending.exited = test_support::PollUntil([&] { return waitpid(child, &status, WNOHANG) == child; },
                                            std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::max(deadline - Clock::now(), Clock::duration{})));
    if (!ending.exited) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ending.problem = "did not end within the deadline";
    } else if (WIFEXITED(status)) {
        ending.exitCode = WEXITSTATUS(status);
    } else {
        ending.problem = "killed by signal " + std::to_string(WTERMSIG(status));
    }
    ending.log = ReadAll(logPath);
    std::remove(logPath.c_str());
    if (ending.problem.empty() && !ending.closeSent)
        ending.problem = "the close request was never sent (the program did not report its window)";
    if (ending.problem.empty() && ending.exitCode != 0)
        ending.problem = "exit code " + std::to_string(ending.exitCode);
    if (ending.problem.empty() && HasSanitizerReport(ending.log))
        ending.problem = "sanitizer report";
    return ending;
}

TEST(Close, AtRandomMomentsDuringRunAndDuringStop)
{
    const auto total = static_cast<int>(Setting("VARNELLO_CLOSES", 6));
    std::mt19937 random(20261217);  // fixed: a failing case can be run again
    std::uniform_int_distribution<int> runDelay(0, 150);
    std::uniform_int_distribution<int> stopDelay(0, 60);
    std::uniform_int_distribution<int> sweeps(1, 300);

    int survivedRun = 0, triedRun = 0, survivedStop = 0, triedStop = 0;
    for (int i = 0; i < total; ++i) {
        Closing closing{};
        closing.duringStop = i % 2 == 1;
        closing.sweepsBeforeStop = sweeps(random);
        closing.delayMs = closing.duringStop ? stopDelay(random) : runDelay(random);
        const Ending ending = CloseOnce(closing, i);
        (closing.duringStop ? triedStop : triedRun) += 1;
        if (ending.problem.empty()) {
            (closing.duringStop ? survivedStop : survivedRun) += 1;
        } else {
            ADD_FAILURE() << "process " << i << " closed "
                          << (closing.duringStop ? "during Stop" : "during Run") << " (sweeps before Stop "
                          << closing.sweepsBeforeStop << ", delay " << closing.delayMs
                          << " ms): " << ending.problem << "\n"
                          << ending.log.substr(0, 4000);
        }
    }
    std::printf("RELIABILITY closes_run %d of %d processes closed during Run ended cleanly\n", survivedRun,
                triedRun);
    std::printf("RELIABILITY closes_stop %d of %d processes closed during Stop ended cleanly\n", survivedStop,
                triedStop);
}

}  // namespace
