#pragma once

#include <QDBusConnection>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private session bus with the accessibility bus and its registry on it, as a desktop session has
// them for screen readers: the window under test registers there, and the test reads its tree the
// way a screen reader does. Everything is stopped with the object.
class AccessibilityBus {
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    // False when a part did not start (the reason is in `failure`).
    bool running() const { return _failure.isEmpty(); }
    QString failure() const { return _failure; }
    // For the program to be read: its session bus, where it asks for the accessibility bus.
    QString sessionAddress() const { return _sessionAddress; }
    QString runtimeDirectory() const { return _scratch.filePath(QStringLiteral("runtime")); }
    // A reader's connection to the accessibility bus.
    QDBusConnection reader() const { return QDBusConnection(_readerName); }

private:
    void start();
    void stop(QProcess &process);

    QTemporaryDir _scratch;
    QProcess _session;
    QProcess _launcher;
    QProcess _registry;
    QString _sessionAddress;
    QString _readerName;
    QString _failure;
};

// One object of an accessible tree as a screen reader sees it.
struct AccessibleNode {
    QString name;
    QString role;
    bool focusable = false;
    bool showing = false;
    QList<AccessibleNode> children;
};

// The trees of the applications registered on the bus, read depth first (the order a reader follows).
QList<AccessibleNode> readAccessibleTrees(const QDBusConnection &bus);
// The nodes of a tree in reading order, the root first.
QList<const AccessibleNode *> inReadingOrder(const AccessibleNode &root);
