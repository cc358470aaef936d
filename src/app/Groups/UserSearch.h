#pragma once

#include "Entities/User.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The service's user search behind a search field. Every change of the text starts a search for the
// whole text at once, so searches overlap and their answers may come back in any order. Each search
// is numbered, and an answer is shown only when no later search has been shown already: the answer
// for the text that stands in the field always has the highest number, so it is the one that stays.
// An empty text shows no users and no request is made.
class UserSearch : public QObject {
    Q_OBJECT

public:
    using Finder = std::function<QCoro::Task<QList<UserPtr>>(QString)>;

    explicit UserSearch(QObject *parent = nullptr);

    // The user directory's search unless a test brings its own.
    void setFinder(Finder finder) { _finder = std::move(finder); }

    const QString &text() const { return _text; }
    void setText(const QString &text);
    const QList<UserPtr> &results() const { return _results; }
    // Searches started and not yet answered.
    int pending() const { return _pending; }

signals:
    void resultsChanged();

private:
    QCoro::Task<> run(quint64 number, QString text);

    Finder _finder;
    QString _text;
    QList<UserPtr> _results;
    quint64 _started = 0;
    quint64 _shown = 0;
    int _pending = 0;
};
