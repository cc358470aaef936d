#include "WindowPlacement.h"

#include "EntityManagers/DetachedTask.h"
#include "Settings/SettingsManager.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

WindowPlacement::WindowPlacement(QObject *parent)
    : QObject(parent) {
    _rememberSoon.setSingleShot(true);
    _rememberSoon.setInterval(500);
    connect(&_rememberSoon, &QTimer::timeout, this, &WindowPlacement::remember);
}

WindowPlacement::~WindowPlacement() {
    if (_rememberSoon.isActive())
        remember();
}

std::optional<QRect> WindowPlacement::parse(const std::optional<QString> &stored) {
    if (!stored)
        return std::nullopt;
    const QStringList parts = stored->split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool isNumber = false;
        values[i] = parts[i].trimmed().toInt(&isNumber);
        if (!isNumber)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QString WindowPlacement::format(const QRect &geometry) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(geometry.x())
        .arg(geometry.y())
        .arg(geometry.width())
        .arg(geometry.height());
}

QRect WindowPlacement::openingGeometry(const QRect &available, const std::optional<QRect> &stored) {
    const QSize room(available.width(), std::max(1, available.height() - frameAllowance));
    const QSize wanted = stored ? stored->size() : preferredSize;
    const QSize size(
        std::clamp(wanted.width(), std::min(smallestSize.width(), room.width()), room.width()),
        std::clamp(wanted.height(), std::min(smallestSize.height(), room.height()), room.height()));
    QRect geometry(QPoint(), size);
    // A stored place is kept when the whole window is on this screen's free area (below the title
    // bar's allowance), else the window opens in the middle.
    const QRect freeArea = available.adjusted(0, frameAllowance, 0, 0);
    if (stored && freeArea.contains(QRect(stored->topLeft(), size)))
        geometry.moveTopLeft(stored->topLeft());
    else
        geometry.moveCenter(freeArea.center());
    return geometry;
}

void WindowPlacement::place(QWindow *window) {
    if (!window)
        return;
    const auto stored = parse(SettingsManager::defaultManager().getValue(settingsKey));
    QScreen *screen = window->screen();
    // The screen the window was left on, when it is still there.
    if (stored) {
        if (QScreen *found = QGuiApplication::screenAt(stored->center()))
            screen = found;
    }
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    window->setMinimumSize(smallestSize.boundedTo(available.size()));
    window->setGeometry(openingGeometry(available, stored));
    // Shown only now, so that it is mapped in its place rather than moved there after.
    window->setVisible(true);
    _window = window;
    for (auto changed :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, &_rememberSoon, qOverload<>(&QTimer::start));
}

void WindowPlacement::remember() {
    _rememberSoon.stop();
    // A maximised or full-screen window keeps the size it returns to.
    if (!_window || _window->windowStates() != Qt::WindowNoState)
        return;
    auto &settings = SettingsManager::defaultManager();
    const QString geometry = format(_window->geometry());
    if (settings.getValue(settingsKey) == geometry)
        return;
    settings.setValue(settingsKey, geometry);
    startDetached(settings.save(), QStringLiteral("settings save"));
}
