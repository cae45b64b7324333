/*
 * Starts the processes a desktop test needs and reports failure through return values and flags
 * instead of exceptions, so callers check Started(), Ready() or -1 before going on. OwnXServer
 * runs Xvfb as a Child, reads the display number from its output pipe, and hands it on through
 * Environment(), which is meant for the programs started next.
 */
#include "desktop_session.h"

#include <QFile>
#include <csignal>
#include <sys/prctl.h>

#include "support/poll.h"

namespace desktop_test {

Child::Child(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
             const QString& directory, const QString& logFile)
    : process_(std::make_unique<QProcess>())
{
    // QProcess applies its settings at launch, so all of them come before start().
    process_->setProcessEnvironment(environment);
    if (!directory.isEmpty())
        process_->setWorkingDirectory(directory);
    // Ends with the test, should the test itself be killed.
    process_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    if (!logFile.isEmpty()) {
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->setStandardOutputFile(logFile);
    }
    process_->start(program, arguments);
    // Records the launch only: it stays true after the process has ended, when Running() is false.
    started_ = process_->waitForStarted(10000);
}

Child::~Child()
{
    Stop();
}

// May be called again, as the destructor does after an explicit call; a process that has ended is
// left alone.
void Child::Stop()
{
    if (process_->state() == QProcess::NotRunning)
        return;
    process_->terminate();
    if (!process_->waitForFinished(2000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

int RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
            int timeoutMs, const QString& directory)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    if (!directory.isEmpty())
        tool.setWorkingDirectory(directory);
    tool.start(program, arguments);
    if (!tool.waitForStarted(10000))
        return -1;
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(5000);
        return -1;
    }
    // A crash also gives -1, since its exit code would mean nothing.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// -displayfd 1 lets the server pick a free display and write its number to standard output, which
// is a pipe because no log file is passed.
OwnXServer::OwnXServer(const QStringList& options)
    : server_(QStringLiteral("Xvfb"),
              QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")} +
                  options,
              QProcessEnvironment::systemEnvironment())
{
    if (!server_.Started())
        return;
    // The server writes its display number, then a newline, once it accepts clients.
    QByteArray out;
    // The number may arrive in pieces, so the output is accumulated; a server that dies ends the
    // wait early.
    PollUntil(
        [&] {
            server_.Process().waitForReadyRead(50);
            out += server_.Process().readAllStandardOutput();
            return out.contains('\n') || !server_.Running();
        },
        std::chrono::milliseconds(30000), kDesktopPollStep);
    // Without the newline the number may be cut short, "1" instead of "12", so the display stays
    // empty and Ready() false.
    const QByteArray number = out.trimmed();
    if (!number.isEmpty() && out.contains('\n'))
        display_ = QStringLiteral(":") + QString::fromLatin1(number);
}

QProcessEnvironment OwnXServer::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.remove(QStringLiteral("XAUTHORITY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

PaletteFolder::PaletteFolder()
{
    if (!dir_.isValid())
        return;
    QFile palette(dir_.filePath(QStringLiteral("vpdp.pal")));
    // A short write counts as failure, so Ready() never vouches for a truncated palette.
    ready_ = palette.open(QIODevice::WriteOnly) &&
             palette.write(QByteArray::fromStdString(test_support::DistinctPalette())) == 1024;
}

}  // namespace desktop_test
