/*
 * Talks to an X server over xcb, mostly as blocking round trips: a query sends its request, waits
 * for the reply and hands it to a Reply, which frees it. The constructor sets connection_ and
 * root_ only when the connection succeeds. Window searches, Focus() and RequestClose() then report
 * failure without a connection, while the other requests need one. Methods that change a window's
 * place or mapping end in Sync(), so the server has handled the change when they return.
 */
#include "support/x11_client.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/poll.h"

namespace {

// xcb allocates replies with malloc, so they go back through free and not delete.
template <class T>
struct FreeReply {
    void operator()(T* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

}  // namespace

X11Client::X11Client() : X11Client(std::string()) {}

X11Client::X11Client(const std::string& display)
{
    // A null name makes xcb use $DISPLAY; that is what the default constructor's empty string
    // leads to.
    xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    // xcb_connect returns an object even on failure, so the error is asked for separately and the
    // object still has to be released.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

X11Client::~X11Client()
{
    if (connection_)
        xcb_disconnect(connection_);
}

// The 0 after the connection is only_if_exists: an unknown name is created on the server, so a
// result of 0 means that the request failed.
std::uint32_t X11Client::Atom(const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : 0;
}

std::uint32_t X11Client::FindWindow(std::int64_t pid, const std::string& title)
{
    return Find(pid, false, title);
}

// The pid of 0 is a filler: anyPid makes Find() skip the comparison.
std::uint32_t X11Client::FindWindowNamed(const std::string& title)
{
    return Find(0, true, title);
}

// Looks at the direct children of the root window, not deeper, and returns the first viewable one
// that matches, or 0. The server lists children from the bottom of the stack up, so of two equal
// matches the lower one wins.
std::uint32_t X11Client::Find(std::int64_t pid, bool anyPid, const std::string& title)
{
    if (!connection_)
        return 0;
    const std::uint32_t netPid = Atom("_NET_WM_PID");
    const std::uint32_t netName = Atom("_NET_WM_NAME");
    const std::uint32_t utf8 = Atom("UTF8_STRING");
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t w = children[i];
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, w), nullptr));
        // A window can disappear between the tree query and this one; its reply is then null and
        // the window is skipped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        Reply<xcb_get_property_reply_t> owner(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, w, netPid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        // A missing property, or one of another type, comes back with no value bytes, so the
        // length test must precede the read of the 32-bit pid.
        if (!anyPid && (!owner || xcb_get_property_value_length(owner.get()) != 4 ||
                        *static_cast<const std::uint32_t*>(xcb_get_property_value(owner.get())) != pid))
            continue;
        // Either name may match: the UTF-8 one is tried first, then the older WM_NAME.
        for (const auto& [property, type] :
             {std::pair{netName, utf8},
              std::pair<std::uint32_t, std::uint32_t>{XCB_ATOM_WM_NAME, XCB_ATOM_STRING}}) {
            // The length is in 4-byte units, so up to 1024 bytes are read; a longer title is cut
            // and does not match.
            Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, w, property, type, 0, 256), nullptr));
            if (!name)
                continue;
            const auto* text = static_cast<const char*>(xcb_get_property_value(name.get()));
            if (std::string(text, static_cast<std::size_t>(xcb_get_property_value_length(name.get()))) ==
                title)
                return w;
        }
    }
    return 0;
}

std::uint32_t X11Client::WaitForWindow(std::int64_t pid, const std::string& title,
                                       std::chrono::milliseconds timeout)
{
    std::uint32_t found = 0;
    test_support::PollUntil([&] { return (found = FindWindow(pid, title)) != 0; }, timeout);
    return found;
}

bool X11Client::Focus(std::uint32_t window, std::chrono::milliseconds timeout)
{
    if (!connection_)
        return false;
    // The request is repeated at each poll because the server refuses focus for a window that is
    // not viewable yet.
    return test_support::PollUntil(
        [&] {
            Reply<xcb_get_input_focus_reply_t> focus(
                xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
            if (focus && focus->focus == window)
                return true;
            // Checked at the next poll: the round trip of that check orders it after this.
            xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
            // Without the flush the request could sit in xcb's buffer until the next poll.
            xcb_flush(connection_);
            return false;
        },
        timeout);
}

bool X11Client::RequestClose(std::uint32_t window)
{
    if (connection_ == nullptr)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server sends the event to the client that created the window.
    // The checked form lets the next call wait for the outcome: success means the message was
    // accepted, not that the window has closed.
    const xcb_void_cookie_t sent = xcb_send_event_checked(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char*>(&event));
    xcb_generic_error_t* error = xcb_request_check(connection_, sent);
    std::free(error);
    return error == nullptr;
}

// Finds the first keycode that carries the keysym in any column, or 0. The mapping is a flat table
// with perCode entries per key: with first = 8 and perCode = 7, a hit at index 212 is row 30, so
// keycode 38. The column is not reported, so a shifted symbol needs its modifier from the caller.
std::uint8_t X11Client::Keycode(std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const std::uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, first, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!mapping)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < perCode; ++k)
            if (syms[i * perCode + k] == keysym)
                return static_cast<std::uint8_t>(first + i);
    return 0;
}

// Sends the events straight to the window, whatever has the focus, and they arrive marked as
// synthetic. Modifiers are only set in the state field; no modifier key is pressed.
void X11Client::PressKey(std::uint32_t window, std::uint32_t keysym, std::uint16_t modifiers)
{
    const std::uint8_t code = Keycode(keysym);
    for (const std::uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = code;
        event.time = XCB_CURRENT_TIME;
        event.root = root_;
        event.event = window;
        event.child = XCB_NONE;
        event.state = modifiers;
        event.same_screen = 1;
        xcb_send_event(connection_, 1, window,
                       type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection_);
}

// Returns the rows top to bottom as 0xRRGGBB values, or an empty vector on failure. The server
// refuses the request when the window is not viewable or the area reaches off the screen.
std::vector<std::uint32_t> X11Client::Pixels(std::uint32_t window, int x, int y, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), ~0u),
        nullptr));
    // The code below reads four bytes per pixel, which shallower depths such as 16 do not use.
    if (!image || image->depth < 24)
        return pixels;
    const int length = xcb_get_image_data_length(image.get());
    if (length < width * height * 4)
        return pixels;
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    pixels.assign(data, data + static_cast<std::size_t>(width) * height);
    // The top byte is padding or alpha; clearing it lets callers compare plain colours.
    for (auto& p : pixels)
        p &= 0x00FFFFFFu;
    return pixels;
}

void X11Client::Sync()
{
    // A request with a reply: every request before it has been carried out.
    Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

std::uint32_t X11Client::CreateWindow(int x, int y, int width, int height, std::uint32_t rgb)
{
    const xcb_window_t window = xcb_generate_id(connection_);
    // Values must follow the order of the mask bits, lowest first. Override-redirect keeps a
    // window manager from moving or framing the window.
    const std::uint32_t values[] = {rgb, 1};  // background pixel (TrueColor 24), override-redirect
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection_, window);
    Sync();
    return window;
}

void X11Client::MoveWindow(std::uint32_t window, int x, int y)
{
    // A negative coordinate survives the cast: -5 becomes 0xFFFFFFFB, whose low 16 bits the server
    // reads as -5.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    Sync();
}

void X11Client::UnmapWindow(std::uint32_t window)
{
    xcb_unmap_window(connection_, window);
    Sync();
}

void X11Client::MapWindow(std::uint32_t window)
{
    xcb_map_window(connection_, window);
    Sync();
}

// Viewable means that the window and all its ancestors are mapped; it may still be covered by
// others. A window that is gone gives false.
bool X11Client::Viewable(std::uint32_t window)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Translates the window's own origin into root coordinates, so it holds at any nesting depth. On
// failure x and y keep their values.
bool X11Client::RootPosition(std::uint32_t window, int& x, int& y)
{
    Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!reply)
        return false;
    x = reply->dst_x;
    y = reply->dst_y;
    return true;
}
