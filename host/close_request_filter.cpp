/*
 * Closes one window on an X11 close request even while a modal window blocks it, where Qt would
 * drop the request. The constructor looks up the WM_PROTOCOLS and WM_DELETE_WINDOW atoms once over
 * the application's X11 connection. nativeEventFilter then matches each incoming event against
 * those atoms and the window's id. Without an X11 connection both atoms stay XCB_ATOM_NONE, and
 * every event passes through.
 */
#include "close_request_filter.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QMetaObject>

namespace quillory::host {

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

}  // namespace

CloseRequestFilter::CloseRequestFilter(QWidget* window) : window_(window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    protocolsAtom_ = internAtom(x11->connection(), "WM_PROTOCOLS");
    deleteAtom_ = internAtom(x11->connection(), "WM_DELETE_WINDOW");
}

bool CloseRequestFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                           qintptr* /*result*/) {
    if (deleteAtom_ == XCB_ATOM_NONE || eventType != "xcb_generic_event_t" || !window_) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, as window manager close requests are, so it
    // is masked off before comparing.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type != protocolsAtom_ || client->data.data32[0] != deleteAtom_ ||
        client->window != window_->winId() || QGuiApplication::modalWindow() == nullptr) {
        return false;  // Qt handles the request as usual
    }
    // Closing the window from the program is never blocked; queued, so the dialogs' own
    // event handling is not re-entered from inside the native event.
    QMetaObject::invokeMethod(window_.data(), &QWidget::close, Qt::QueuedConnection);
    return true;
}

}  // namespace quillory::host
