/*
 * Starts an Xvfb process and opens one xcb connection to it, over which the other methods send
 * their requests. The connection stays null unless both steps succeed, so callers check running()
 * before they ask for the focused title or press a key. The destructor disconnects before it stops
 * the server.
 */
#include "PrivateDisplay.h"

#include <QDebug>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;
// xcb hands out replies allocated with malloc, so they are released with free; a null reply gives
// an empty pointer.
template <typename Reply> ReplyPtr<Reply> owned(Reply *reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}
} // namespace

PrivateDisplay::PrivateDisplay(const QString &screen) {
    // The server picks a free display number and writes it to standard output once it accepts clients.
    _server.setProgram(QStringLiteral("Xvfb"));
    _server.setArguments({"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
    _server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _server.start();
    // The number can arrive in pieces, so reading goes on up to the newline: "99\n" becomes the
    // name ":99".
    QByteArray number;
    while (!number.contains('\n') && _server.waitForReadyRead(10000))
        number += _server.readAllStandardOutput();
    if (number.trimmed().isEmpty()) {
        qWarning() << "Xvfb did not start:" << _server.errorString();
        return;
    }
    _name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    xcb_connection_t *connection = xcb_connect(_name.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        qWarning() << "no connection to" << _name;
        // xcb_connect returns an object even when it fails, and that object must still be
        // released.
        xcb_disconnect(connection);
        return;
    }
    _connection = connection;
}

PrivateDisplay::~PrivateDisplay() {
    if (_connection)
        xcb_disconnect(_connection);
    _server.terminate();
    if (!_server.waitForFinished(5000))
        _server.kill();
}

uint32_t PrivateDisplay::atom(const char *name) const {
    // The 0 asks the server to create the atom when it does not exist yet.
    const auto reply = owned(xcb_intern_atom_reply(
        _connection, xcb_intern_atom(_connection, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
}

QString PrivateDisplay::focusedWindowTitle() const {
    const auto focus =
        owned(xcb_get_input_focus_reply(_connection, xcb_get_input_focus(_connection), nullptr));
    // Neither value is a window whose property could be read.
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return {};
    // The length counts 32-bit units, so up to 4096 bytes of the title are read.
    const auto title = owned(xcb_get_property_reply(
        _connection,
        xcb_get_property(_connection, 0, focus->focus, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024),
        nullptr));
    if (!title)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(title.get())),
                             xcb_get_property_value_length(title.get()));
}

void PrivateDisplay::pressKey(uint32_t keySymbol) const {
    const xcb_setup_t *setup = xcb_get_setup(_connection);
    const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
    const auto mapping = owned(xcb_get_keyboard_mapping_reply(
        _connection, xcb_get_keyboard_mapping(_connection, setup->min_keycode, count), nullptr));
    if (!mapping)
        return;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        // Each key code has `perCode` symbols in a row; only the first, without modifiers, is
        // compared, so a symbol that needs Shift is not found.
        if (symbols[code * perCode] != keySymbol)
            continue;
        const uint8_t keyCode = uint8_t(setup->min_keycode + code);
        xcb_test_fake_input(_connection, XCB_KEY_PRESS, keyCode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(_connection, XCB_KEY_RELEASE, keyCode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        // No reply is awaited, so the buffered events must be pushed out here.
        xcb_flush(_connection);
        return;
    }
    qWarning() << "no key for the symbol" << keySymbol;
}
