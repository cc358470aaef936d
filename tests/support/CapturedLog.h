#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

// One line of the developer log: its category (for example "tavuna.net"), level and text.
struct LoggedLine {
    QString category;
    QtMsgType type;
    QString text;
};

// Collects the developer log while it exists, and passes every line on. Tests that have a log line as the
// behaviour check its category and level too, so that QT_LOGGING_RULES and warning filters keep finding it.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog &) = delete;
    CapturedLog &operator=(const CapturedLog &) = delete;

    QList<LoggedLine> entries() const;
    // The texts of every line, whatever the category.
    QStringList lines() const;
    bool contains(const QString &text) const;
    // A line of this category and level contains the text.
    bool logged(const char *category, QtMsgType type, const QString &text) const;
    QStringList apiCalls() const;
    // Every line with its category and level, for a failing check's message.
    std::string describe() const;

private:
    QtMessageHandler _previous;
};

// The store tests' older name.
using LogCapture = CapturedLog;
