#pragma once
// Connecting to the displays the way the toolkit will, before it starts: the X
// display through xcb, as the toolkit's X platform connects (display names of
// every form, the server's authorisation included), and a Wayland display by
// connecting to its socket, which is all a Wayland client does before it speaks.

#include <memory>
#include <optional>
#include <string>

#include "app/command_line/display_check.h"

struct xcb_connection_t;

class DisplayConnections {
public:
    DisplayConnections();
    ~DisplayConnections();
    DisplayConnections(const DisplayConnections&) = delete;
    DisplayConnections& operator=(const DisplayConnections&) = delete;

    // nullopt when the X display `name` accepted a connection; otherwise why not,
    // or empty. The connection that worked stays open while this object lives:
    // an X server that resets when its last client leaves (a virtual one does)
    // would otherwise reset just as the toolkit connects, and drop it.
    std::optional<std::string> ConnectX(const std::string& name);

    // nullopt when something listens on the Unix socket at `path`; otherwise the
    // system's reason ("No such file or directory"). The connection is closed again.
    static std::optional<std::string> ConnectWayland(const std::string& path);

    // Both, for DisplayProblem; valid while this object lives.
    DisplayConnectors Connectors();

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    std::unique_ptr<xcb_connection_t, Disconnect> x_;
};
