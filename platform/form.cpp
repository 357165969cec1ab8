#include "platform/form.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QScreen>
#include <QThread>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#endif

namespace platform {

namespace {

#if QT_CONFIG(xcb)
// What an X11 window manager will put around the window, asked of it before
// the window is mapped. A window manager adds its frame only while it maps
// the window, and Qt learns of the frame later still: the window is mapped
// into a frame the manager has not yet sized (Qt then measures a 1 × 1 frame)
// or not yet made (no frame at all), depending on which of the two programs
// runs first. The EWMH request _NET_REQUEST_FRAME_EXTENTS is answered
// before the window exists on the screen, so the window is placed once,
// where it stays.
class X11
{
public:
    explicit X11(xcb_connection_t* connection) : m_connection(connection) {}

    xcb_atom_t atom(const char* name) const
    {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A property of 32-bit items; empty when the window has none of that type.
    QList<uint32_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const
    {
        const xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, window, name, type, 0, 1024);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply || reply->type != type || reply->format != 32)
            return {};
        const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        return QList<uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
    }

    xcb_window_t root(xcb_window_t window) const
    {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &std::free);
        return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
    }

    // An EWMH window manager runs and answers the request: it names its own check window on the root window and on that
    // window itself, and lists the request among what it supports.
    bool managerAnswers(xcb_window_t root, xcb_atom_t request) const
    {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        const QList<uint32_t> onRoot = property(root, check, XCB_ATOM_WINDOW);
        if (onRoot.size() != 1 || property(onRoot[0], check, XCB_ATOM_WINDOW) != onRoot)
            return false;
        return property(root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM).contains(request);
    }

    // The frame extents, left, right, top and bottom, in device pixels.
    QMargins frameExtents(xcb_window_t window) const
    {
        const xcb_window_t rootWindow = root(window);
        const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
        const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
        if (rootWindow == XCB_WINDOW_NONE || !managerAnswers(rootWindow, request))
            return {};
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = request;
        xcb_send_event(m_connection, 0, rootWindow,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
        // The answer is a property that the manager sets on the window. Qt's
        // own thread reads the connection's events, so the property is asked
        // for until it is there; a manager answers within milliseconds, and
        // one that does not is given up on after a second.
        const QDeadlineTimer deadline(1000);
        for (;;) {
            const QList<uint32_t> e = property(window, extents, XCB_ATOM_CARDINAL);
            if (e.size() == 4)
                return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
            if (deadline.hasExpired())
                return {};
            QThread::msleep(1);
        }
    }

private:
    xcb_connection_t* m_connection;
};
#endif

// The frame the window system will give the window, in logical pixels.
QMargins FrameMargins(QWindow* window)
{
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 != nullptr && x11->connection() != nullptr) {
        const QMargins native = X11(x11->connection()).frameExtents(static_cast<xcb_window_t>(window->winId()));
        const qreal ratio = window->devicePixelRatio();
        return QMargins(qRound(native.left() / ratio), qRound(native.top() / ratio), qRound(native.right() / ratio),
                        qRound(native.bottom() / ratio));
    }
#endif
    // Elsewhere (Windows) Qt knows the frame as soon as the window exists.
    return window->frameMargins();
}

} // namespace

Form::Form(QWidget* parent) : QWidget(parent) {}

void Form::loadOnce()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Load();
}

void Form::showCentred()
{
    loadOnce();
    create();
    centre();
    show();
}

void Form::centre()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr || windowHandle() == nullptr)
        return;
    const QMargins margins = FrameMargins(windowHandle());
    QRect frame = geometry().marginsAdded(margins);
    frame.moveCenter(screen->availableGeometry().center());
    const QRect client = frame.marginsRemoved(margins);
    if (client != geometry())
        setGeometry(client);
}

void Form::Unload()
{
    close();
}

void Form::showEvent(QShowEvent* event)
{
    loadOnce();
    QWidget::showEvent(event);
}

void EndProgram()
{
    QCoreApplication::exit(0);
}

int Run(Form& window)
{
    window.showCentred();
    return QApplication::exec();
}

} // namespace platform
