/*
 * Opens a private XCB connection, builds one client message and sends it straight to the given
 * window. Both atoms are looked up by name on that connection first, and a closing round trip
 * holds the function back until the server has handled the event.
 */
#include "x_close.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace faulttest {
namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

bool SendCloseRequest(std::uint32_t window)
{
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(nullptr, nullptr),
                                                                         &xcb_disconnect);
    // xcb_connect reports failure through the connection's error state, so the null test alone
    // would not catch it.
    if (!c || xcb_connection_has_error(c.get()) != 0)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(c.get(), "WM_PROTOCOLS");
    event.data.data32[0] = Atom(c.get(), "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server passes the event to the client that created the window.
    xcb_send_event(c.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c.get());
    // A round trip, so that the request has reached the server before we disconnect.
    std::free(xcb_get_input_focus_reply(c.get(), xcb_get_input_focus(c.get()), nullptr));
    return true;
}

}  // namespace faulttest
