#pragma once
// What the desktop tests start around the real program: an X server of their
// own, child processes that end with the test, tools run to their end, and the
// palette that makes every colour on the screen tell its index. Every wait is
// bounded and ends as soon as its condition holds.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>

#include "support/distinct_palette.h"
#include "support/poll.h"

namespace desktop_test {

using test_support::DistinctColour;
using test_support::PollUntil;
// Conditions here are read from screenshots, which cost milliseconds each.
inline constexpr std::chrono::milliseconds kDesktopPollStep{10};

// A process that lives as long as this object (and no longer than the test
// process): asked to end (SIGTERM), then killed if it has not ended within two
// seconds. Its output goes to logFile
// when one is given, else it waits in pipes for the test to read.
class Child {
public:
    Child(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
          const QString& directory = {}, const QString& logFile = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return started_; }
    bool Running() const { return process_->state() != QProcess::NotRunning; }
    QProcess& Process() { return *process_; }
    // Ends it now (as the destructor does).
    void Stop();

private:
    std::unique_ptr<QProcess> process_;
    bool started_ = false;
};

// Runs a tool to its end; its exit code, or -1 when it could not start or did
// not end within timeoutMs (it is killed then).
int RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
            int timeoutMs = 30000, const QString& directory = {});

// Xvfb on a display number of its own (1280 x 1024, 24 bits), so that no
// window of a test running beside this one covers ours or takes its focus.
class OwnXServer {
public:
    // `options`: more of Xvfb's, such as {"-auth", file}.
    explicit OwnXServer(const QStringList& options = {});
    bool Ready() const { return !display_.isEmpty(); }
    QString Display() const { return display_; }  // ":N"
    // Ends the server, as a session that ends ends it.
    void Stop() { server_.Stop(); }
    // The test's environment with DISPLAY set to this server, no Wayland display
    // and no platform forced.
    QProcessEnvironment Environment() const;

private:
    Child server_;
    QString display_;
};

// A fresh folder holding that palette as vpdp.pal, the name the dialog proposes.
class PaletteFolder {
public:
    PaletteFolder();
    bool Ready() const { return ready_; }
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool ready_ = false;
};

}  // namespace desktop_test
