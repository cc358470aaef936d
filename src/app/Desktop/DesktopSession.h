#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class FreedesktopNotifications;
class QQmlApplicationEngine;
class QQuickWindow;
class SingleInstance;
class TrayIcon;

// The main window's place on the desktop: one window per session, its entry in the tray, closing
// to the tray, and bringing the window back when another start, the tray or a notification asks.
class DesktopSession : public QObject {
    Q_OBJECT

public:
    DesktopSession();
    ~DesktopSession() override;

    // Before anything else of the main window: when another main window runs, asks it to show
    // itself and gives the exit code this process should end with.
    std::optional<int> handOverToRunningWindow();
    // Takes the window the engine is going to create. The tray entry and closing to the tray wait
    // for its first frame.
    void attach(QQmlApplicationEngine &engine, FreedesktopNotifications *notifications);
    // The same for a window that exists; only the first one is taken.
    void attach(QQuickWindow *window, FreedesktopNotifications *notifications);
    // Whether closing the window now would leave the client running in the tray: a panel shows the
    // entry and the user wants it so.
    bool closingKeepsRunning() const;

private:
    void startTray();
    void onHostAvailableChanged(bool available);

    std::unique_ptr<SingleInstance> _instance;
    QPointer<QQuickWindow> _window;
    TrayIcon *_tray = nullptr;
};
