#pragma once

// What the window harnesses measure with: memory, CPU time, items by name and percentiles.
#include <QFile>
#include <QList>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

// The resident memory of this process now, in MiB.
inline double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096 / (1024.0 * 1024.0) : 0;
}

// CPU time of the whole process (the GUI and the render thread), in milliseconds: on a busy machine
// it says more about the work a frame took than the wall clock.
inline double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

inline QQuickItem *findByName(QQuickItem *item, const QString &name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findByName(child, name))
            return found;
    }
    return nullptr;
}

inline double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(p * double(values.size()))));
}

// The window a component makes; nothing, with the component's errors printed, when it makes none.
inline std::unique_ptr<QQuickWindow> createWindow(QQmlComponent &component) {
    std::unique_ptr<QObject> root(component.create());
    if (auto *window = qobject_cast<QQuickWindow *>(root.get())) {
        root.release();
        return std::unique_ptr<QQuickWindow>(window);
    }
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return nullptr;
}
