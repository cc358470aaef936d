#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWindow;

// Closing the main window hides it instead while the client should keep running in the tray (a
// panel shows the tray entry, which can bring the window back, and the user wants it so); otherwise
// closing quits as usual.
class CloseToTray : public QObject {
    Q_OBJECT

public:
    CloseToTray(QWindow *window, std::function<bool()> keepRunning, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> _window;
    std::function<bool()> _keepRunning;
};
