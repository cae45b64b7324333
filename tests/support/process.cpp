/*
 * Starts a program in a forked child, sends its standard output to a file in a fresh temporary
 * folder, and waits for it with a deadline. Child's constructor prepares the arguments and
 * environment and forks; WaitForExit or Kill then reaps the child and sets reaped_ and status_,
 * which Collect needs before it can decode the ending and read the files. Run goes through that
 * sequence in one call. The destructor kills a child not yet reaped and removes the folder, so
 * Collect must come before it.
 */
#include "support/process.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/poll.h"

extern char** environ;

namespace process {

namespace {

std::vector<std::string> ChildEnvironment(const Options& options)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        // Splits at the first '=' only: A=b=c gives the name A and the value b=c, and an entry
        // without '=' is dropped.
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : options.environment) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> result;
    result.reserve(variables.size());
    for (const auto& [name, value] : variables)
        result.emplace_back(name).append("=").append(value);
    return result;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Between fork and exec: system calls only.
[[noreturn]] void BecomeChild(const Options& options, const char* outPath, const char* errPath, char** argv,
                              char** envp)
{
    // Exit status 126 reports a setup step that failed before the program ran, 127 a failed
    // execve. Started() is true in both cases, since the fork itself succeeded.
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0)
        ::_exit(126);
    const int in = options.standardInput >= 0 ? options.standardInput : ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = options.standardError >= 0 ? options.standardError
                                               : ::open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
        ::_exit(126);
    if (options.fileSizeLimit >= 0) {
        // An ignored signal stays ignored across execve, whereas a handler function would be reset
        // to the default, which for SIGXFSZ ends the process.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, nullptr);
        const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                           static_cast<rlim_t>(options.fileSizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(126);
    }
    if (options.respectFilePermissions) {
        // Out of the bounding set, so that exec cannot give them back; a process
        // that never had them (not root) fails here harmlessly.
        ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    }
    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

}  // namespace

Child::Child(const Options& options)
{
    char pattern[] = "/tmp/varnello-child.XXXXXX";
    if (!::mkdtemp(pattern))
        return;
    outputDir_ = pattern;
    const std::string outPath = (outputDir_ / "out").string();
    const std::string errPath = (outputDir_ / "err").string();
    // Built before the fork, because allocating in the child could block on a lock that another
    // thread held at that moment. Pointers stores addresses into these strings, so both vectors
    // must stay unchanged until execve.
    std::vector<std::string> arguments = options.arguments;
    std::vector<std::string> environment = ChildEnvironment(options);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    pid_ = ::fork();
    if (pid_ == 0)
        BecomeChild(options, outPath.c_str(), errPath.c_str(), argv.data(), envp.data());
    // Stays -1 if the call fails, which sends WaitForExit to its waitpid loop instead.
    if (pid_ > 0)
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

Child::~Child()
{
    if (pid_ > 0 && !reaped_)
        Kill();
    if (pidfd_ >= 0)
        ::close(pidfd_);
    if (!outputDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(outputDir_, ignored);
    }
}

bool Child::WaitForExit(std::chrono::milliseconds limit)
{
    // Also true for a child that never started. After reaping, the pid may belong to another
    // process, so it is not waited for again.
    if (pid_ <= 0 || reaped_)
        return true;
    if (pidfd_ >= 0) {
        pollfd ready{pidfd_, POLLIN, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(limit.count()));
        if (n <= 0)
            return false;
        ::waitpid(pid_, &status_, 0);
        reaped_ = true;
        return true;
    }
    // Without process descriptors: look every few milliseconds.
    return WaitFor(
        [this] {
            if (::waitpid(pid_, &status_, WNOHANG) == pid_)
                reaped_ = true;
            return reaped_;
        },
        limit);
}

void Child::Kill()
{
    if (pid_ <= 0 || reaped_)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
    reaped_ = true;
}

Result Child::Collect()
{
    Result result;
    if (!reaped_)
        return result;
    result.finished = true;
    if (WIFEXITED(status_))
        result.exitStatus = WEXITSTATUS(status_);
    if (WIFSIGNALED(status_))
        result.signal = WTERMSIG(status_);
    result.out = ReadWhole(outputDir_ / "out");
    // When options.standardError was given this file was never created, and ReadWhole returns an
    // empty string.
    result.err = ReadWhole(outputDir_ / "err");
    return result;
}

Result Run(const Options& options, std::chrono::milliseconds limit)
{
    Child child(options);
    if (!child.Started())
        return {};
    const bool ended = child.WaitForExit(limit);
    if (!ended)
        child.Kill();
    Result result = child.Collect();
    // Collect sets finished for any reaped child, including one killed just above, so the outcome
    // of the wait replaces it. The signal and the output written until then are kept.
    result.finished = ended;
    return result;
}

bool WaitFor(const std::function<bool()>& check, std::chrono::milliseconds limit)
{
    return test_support::PollUntil(check, limit);
}

int LineCount(const std::string& text)
{
    int lines = 0;
    for (const char c : text)
        lines += c == '\n';
    // "a\nb" has one newline and an unfinished last line, so 2; "a\n" gives 1 and an empty text 0.
    if (!text.empty() && text.back() != '\n')
        ++lines;
    return lines;
}

}  // namespace process
