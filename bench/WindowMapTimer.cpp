// Times how long a program takes to put its window on the screen: starts the
// command given and waits for the X server's MapNotify of a top-level window
// (or, under a window manager, of the frame that holds it) named as the title
// given; prints the milliseconds from just before the start to the map, then
// ends the program with SIGTERM and waits for it. Exits 1, saying why, when
// the program ends or 30 s pass without that window.
//
// Usage: glyphora_map_timer TITLE COMMAND [ARGUMENT...]

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(30);
constexpr int kFrameDepth = 3; // a window manager's frames around the window

struct CFree
{
    void operator()(void* p) const { std::free(p); }
};

xcb_atom_t Atom(xcb_connection_t* pConnection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, CFree> pReply(xcb_intern_atom_reply(
        pConnection, xcb_intern_atom(pConnection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr));
    return pReply ? pReply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string Property(xcb_connection_t* pConnection, xcb_window_t window, xcb_atom_t property)
{
    const std::unique_ptr<xcb_get_property_reply_t, CFree> pReply(xcb_get_property_reply(
        pConnection,
        xcb_get_property(pConnection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!pReply || pReply->format != 8)
    {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(pReply.get())),
                       std::size_t(xcb_get_property_value_length(pReply.get())));
}

// The window or one of its children, depth levels down, is named title.
bool HoldsTitle(xcb_connection_t* pConnection, xcb_window_t window, const std::string& title,
                xcb_atom_t netName, int depth)
{
    if (Property(pConnection, window, XCB_ATOM_WM_NAME) == title ||
        Property(pConnection, window, netName) == title)
    {
        return true;
    }
    if (depth == 0)
    {
        return false;
    }
    const std::unique_ptr<xcb_query_tree_reply_t, CFree> pTree(
        xcb_query_tree_reply(pConnection, xcb_query_tree(pConnection, window), nullptr));
    if (!pTree)
    {
        return false;
    }
    const xcb_window_t* pChildren = xcb_query_tree_children(pTree.get());
    for (int i = 0; i < xcb_query_tree_children_length(pTree.get()); ++i)
    {
        if (HoldsTitle(pConnection, pChildren[i], title, netName, depth - 1))
        {
            return true;
        }
    }
    return false;
}

int EndChild(pid_t child, int exitCode)
{
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return exitCode;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fputs("usage: glyphora_map_timer TITLE COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    const std::string title = argv[1];
    xcb_connection_t* pConnection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(pConnection))
    {
        std::fputs("glyphora_map_timer: cannot reach the X server ($DISPLAY)\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(pConnection)).data->root;
    const xcb_atom_t netName = Atom(pConnection, "_NET_WM_NAME");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the mask is in place before the program starts.
    free(xcb_request_check(pConnection, xcb_change_window_attributes_checked(
                                            pConnection, root, XCB_CW_EVENT_MASK, &mask)));

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "glyphora_map_timer: cannot start %s: %s\n", argv[2],
                     std::strerror(errno));
        _exit(127);
    }
    pollfd descriptor{xcb_get_file_descriptor(pConnection), POLLIN, 0};
    while (Clock::now() - start < kGiveUp)
    {
        while (xcb_generic_event_t* pEvent = xcb_poll_for_event(pConnection))
        {
            const std::unique_ptr<xcb_generic_event_t, CFree> pOwned(pEvent);
            if ((pEvent->response_type & 0x7f) != XCB_MAP_NOTIFY)
            {
                continue;
            }
            const Clock::time_point mapped = Clock::now();
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(pEvent)->window;
            if (HoldsTitle(pConnection, window, title, netName, kFrameDepth))
            {
                std::printf("%.1f\n",
                            std::chrono::duration<double, std::milli>(mapped - start).count());
                return EndChild(child, 0);
            }
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
        {
            std::fprintf(stderr, "glyphora_map_timer: %s ended without a window \"%s\"\n", argv[2],
                         title.c_str());
            return 1;
        }
        poll(&descriptor, 1, 20);
    }
    std::fprintf(stderr, "glyphora_map_timer: no window \"%s\" within 30 s\n", title.c_str());
    return EndChild(child, 1);
}
