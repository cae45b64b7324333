/*
 * Puts Filter in front of the toolkit's message handler, to end the program on a broken X
 * connection and pass the other messages on.
 */
#include "platform/detail/toolkit_messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace vcl_detail {
namespace {

QtMessageHandler passOn = nullptr;
std::string programName;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The xcb platform's words, printed just before it calls exit(1) from inside
    // its event processing.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"))) {
        std::fprintf(stderr, "%s: lost the connection to the X display '%s'\n", programName.c_str(),
                     qgetenv("DISPLAY").constData());
        // _Exit need not flush stdio buffers; stderr is unbuffered, so the line above is already
        // out.
        std::_Exit(1);
    }
    if (passOn)
        passOn(type, context, message);
}

}  // namespace

void FilterToolkitMessages(const char* program)
{
    static std::once_flag once;
    std::call_once(once, [program] {
        // The name is stored first, because Filter can run as soon as it is installed.
        programName = program;
        passOn = qInstallMessageHandler(Filter);
    });
}

}  // namespace vcl_detail
