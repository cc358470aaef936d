#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QRect>
#include <QTimer>
#include <QWindow>
#include <optional>

// Where the main window opens and what it remembers: the first size fits the screen's free area
// whatever the scale factor, and later starts take the size and place the user left it in, moved
// back onto a screen when that screen is gone. All in logical pixels, as the window measures them.
class WindowPlacement : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr QSize preferredSize{960, 760};
    static constexpr QSize smallestSize{320, 400};
    // Room for the title bar and borders the window manager adds outside the window's own area.
    static constexpr int frameAllowance = 48;
    static inline const QString settingsKey = QStringLiteral("windowGeometry");

    explicit WindowPlacement(QObject *parent = nullptr);
    ~WindowPlacement() override;

    // Gives the window its first geometry, shows it, and from then on remembers every change of it.
    Q_INVOKABLE void place(QWindow *window);

    // The geometry to open with on a screen whose free area is `available`, given what was stored.
    static QRect openingGeometry(const QRect &available, const std::optional<QRect> &stored);
    // "x,y,width,height" as stored; none for anything else.
    static std::optional<QRect> parse(const std::optional<QString> &stored);
    static QString format(const QRect &geometry);

private:
    void remember();

    QPointer<QWindow> _window;
    // Moves and resizes come in bursts; the settings are written once the burst is over.
    QTimer _rememberSoon;
};
