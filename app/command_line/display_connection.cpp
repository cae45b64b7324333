#include "app/command_line/display_connection.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace {

// What xcb tells of a failed connection, where it says more than "failed".
std::string XcbReason(int error)
{
    switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "not a display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "no such screen";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return std::generic_category().message(ENOMEM);
    default:
        return {};
    }
}

// Standard error caught while this object lives: xcb writes the reason that an
// X server gives for refusing a client there, and it belongs in the one line.
// Keeps what fits in a pipe, far more than such a reason (at most 255 bytes).
class CaughtStandardError {
public:
    CaughtStandardError()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        read_ = ends[0];
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ >= 0 && ::dup2(ends[1], STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
        ::close(ends[1]);
    }
    ~CaughtStandardError()
    {
        Restore();
        if (read_ >= 0)
            ::close(read_);
    }
    CaughtStandardError(const CaughtStandardError&) = delete;
    CaughtStandardError& operator=(const CaughtStandardError&) = delete;

    // Gives standard error back; what was written to it meanwhile, on one line
    // without the space around it.
    std::string Release()
    {
        Restore();
        std::string text;
        char chunk[256];
        ssize_t n = 0;
        while (read_ >= 0 && (n = ::read(read_, chunk, sizeof chunk)) > 0)
            text.append(chunk, static_cast<std::size_t>(n));
        std::replace(text.begin(), text.end(), '\n', ' ');
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos)
            return {};
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

private:
    void Restore()
    {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }

    int read_ = -1;
    int saved_ = -1;
};

}  // namespace

DisplayConnections::DisplayConnections() = default;
DisplayConnections::~DisplayConnections() = default;

void DisplayConnections::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

std::optional<std::string> DisplayConnections::ConnectX(const std::string& name)
{
    int screen = 0;
    CaughtStandardError serverSays;
    // Even a failed connection is an object that must be disconnected.
    std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(name.c_str(), &screen));
    const std::string refusal = serverSays.Release();
    if (const int error = xcb_connection_has_error(connection.get()); error != 0)
        return refusal.empty() ? XcbReason(error) : refusal;
    // The toolkit opens the screen that the name gives (":0.1" is screen 1).
    if (screen < 0 || screen >= xcb_setup_roots_length(xcb_get_setup(connection.get())))
        return XcbReason(XCB_CONN_CLOSED_INVALID_SCREEN);
    x_ = std::move(connection);
    return std::nullopt;
}

std::optional<std::string> DisplayConnections::ConnectWayland(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return std::generic_category().message(ENAMETOOLONG);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::generic_category().message(errno);
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        return std::generic_category().message(error);
    return std::nullopt;
}

DisplayConnectors DisplayConnections::Connectors()
{
    return {[this](const std::string& name) { return ConnectX(name); }, &ConnectWayland};
}
