#pragma once
// What a Wayland client did and was told, read from the protocol log that
// libwayland writes to stderr under WAYLAND_DEBUG=client: which surface is
// which titled window, where the keyboard focus and the pointer are, and, in order, the
// focus changes, the acknowledged configures and the commits of each surface.

#include <QByteArray>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace desktop_test {

class WaylandTrace {
public:
    enum class Kind { FocusIn, FocusOut, AckConfigure, Commit };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Takes more of the log; lines are parsed once complete.
    void Feed(const QByteArray& bytes);

    // The surface of the newest toplevel titled title; -1 if none.
    int SurfaceTitled(const std::string& title) const;
    // The surface that has the keyboard focus; -1 if none.
    int Focused() const { return focused_; }
    // The surface that the pointer is over; -1 if none.
    int Pointed() const { return pointed_; }

    // Events so far; an index into them marks a point in time.
    std::size_t Mark() const { return events_.size(); }
    // Index of the first event of this kind for surface at or after from; kNone if none.
    std::size_t Find(Kind kind, int surface, std::size_t from) const;
    // How many events of this kind for surface come after index from.
    int CountAfter(Kind kind, int surface, std::size_t from) const;

private:
    struct Event {
        Kind kind;
        int surface;
    };
    void ParseLine(const std::string& line);

    std::string pending_;
    std::map<int, int> surfaceOfXdgSurface_;
    std::map<int, int> xdgSurfaceOfToplevel_;
    std::vector<std::pair<int, std::string>> titles_;  // surface, title; newest last
    int focused_ = -1;
    int pointed_ = -1;
    std::vector<Event> events_;
};

}  // namespace desktop_test
