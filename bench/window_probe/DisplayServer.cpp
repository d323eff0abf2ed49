/*
 * Waits for one X server round trip, or returns at once when the application does not run on X11.
 */
#include "bench/window_probe/DisplayServer.h"

#include <cstdlib>
#include <xcb/xcb.h>

#include <QGuiApplication>

namespace bench {

void WaitForDisplayServer() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    // The reply can only come after every earlier request is handled; it is freed unread.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace bench
