#pragma once
// Runs a program as a child process under a time limit, with its output kept,
// for tests of the real program from outside.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace process {

struct Options {
    std::vector<std::string> arguments;  // arguments[0]: the program's path
    // Changes to this process's environment for the child; nullopt removes a variable.
    std::map<std::string, std::optional<std::string>> environment;
    std::filesystem::path workingDirectory;  // empty: this process's
    // The child may not override file permissions (root loses CAP_DAC_OVERRIDE
    // and CAP_DAC_READ_SEARCH), so that a read-only folder is read-only to it too.
    bool respectFilePermissions = false;
    // RLIMIT_FSIZE in bytes (negative: none). SIGXFSZ is ignored in the child, so
    // a write beyond the limit fails with EFBIG, as a full disk fails a write.
    long long fileSizeLimit = -1;
    // A descriptor that the child reads as its standard input (-1: /dev/null),
    // such as the read end of a pipe; open it close-on-exec, so that the child
    // keeps no other copy of it (nor of the pipe's write end).
    int standardInput = -1;
    // A descriptor that the child writes its standard error to, such as a
    // terminal (-1: a file, kept as Result::err).
    int standardError = -1;
};

struct Result {
    bool finished = false;  // false: the time limit ended it (killed)
    int exitStatus = -1;    // when it exited
    int signal = 0;         // when a signal ended it
    std::string out;        // standard output
    std::string err;        // standard error
};

// A started child; killed and reaped on destruction if still running.
class Child {
public:
    explicit Child(const Options& options);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool Started() const { return pid_ > 0; }

    // Waits until the child has ended or `limit` has passed; true when it ended.
    bool WaitForExit(std::chrono::milliseconds limit);
    // Whether the child has ended, without waiting.
    bool Ended() { return WaitForExit(std::chrono::milliseconds(0)); }
    // Ends the child with SIGKILL and reaps it.
    void Kill();

    // Once ended: how, and what it wrote.
    Result Collect();

private:
    pid_t pid_ = -1;
    int pidfd_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    std::filesystem::path outputDir_;
};

// Runs the program to its end, or kills it after `limit`.
Result Run(const Options& options, std::chrono::milliseconds limit = std::chrono::seconds(60));

// Repeats `check` (which should look at the world without changing it) until it
// holds or `limit` has passed, with short pauses between looks. Returns check().
bool WaitFor(const std::function<bool()>& check, std::chrono::milliseconds limit);

// Counts the lines of a text: newline characters, plus one for a last line without one.
int LineCount(const std::string& text);

}  // namespace process
