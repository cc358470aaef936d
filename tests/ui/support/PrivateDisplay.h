#pragma once

#include <QProcess>
#include <QString>
#include <cstdint>

struct xcb_connection_t;

// An X server of the test's own (Xvfb on a free display number), for what only a real window system
// shows: windows of another process, their titles and the keyboard's way to them. Stopped with the
// test.
class PrivateDisplay {
public:
    // The screen as Xvfb takes it: width x height x depth.
    explicit PrivateDisplay(const QString &screen = QStringLiteral("1280x800x24"));
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

    // False when the server did not start (the reason is on standard error).
    bool running() const { return _connection != nullptr; }
    // The display's name, as DISPLAY takes it.
    QString name() const { return _name; }

    // The title of the window that has the keyboard focus; empty when no window has it.
    QString focusedWindowTitle() const;
    // Presses and releases a key, given by its X key symbol, through the server's input.
    void pressKey(uint32_t keySymbol) const;

private:
    uint32_t atom(const char *name) const;

    QProcess _server;
    QString _name;
    xcb_connection_t *_connection = nullptr;
};
