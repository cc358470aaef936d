/*
 * Runs overlapping user searches and keeps the newest answer, by comparing each search's number
 * with _shown, which only grows. If searches 1 and 2 are running and 2 answers first, _shown
 * becomes 2 and answer 1 is dropped.
 */
#include "UserSearch.h"

#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/UserManager.h"
#include "Logging/LogCategories.h"

#include <QPointer>

UserSearch::UserSearch(QObject *parent)
    : QObject(parent)
    , _finder([](QString text) { return UserManager::defaultManager().findUsers(std::move(text)); }) {}

void UserSearch::setText(const QString &text) {
    if (text == _text) {
        return;
    }
    _text = text;
    const quint64 number = ++_started;
    if (text.isEmpty()) {
        // Answers still on their way belong to older texts.
        _shown = number;
        if (!_results.isEmpty()) {
            _results.clear();
            emit resultsChanged();
        }
        return;
    }
    startDetached(run(number, text), QStringLiteral("searching users"));
}

QCoro::Task<> UserSearch::run(quint64 number, QString text) {
    const QPointer<UserSearch> self(this);
    ++_pending;
    // Stays empty when the search throws, so a failed newest search clears the list instead of
    // leaving users found for an older text.
    QList<UserPtr> found;
    try {
        QCoro::Task<QList<UserPtr>> searching = _finder(std::move(text));
        found = co_await std::move(searching);
    } catch (const std::exception &error) {
        qCWarning(lcUi).noquote() << "user search failed:" << error.what();
    }
    if (!self) {
        co_return;
    }
    // Counted down before the number is compared, so outdated and failed searches leave the count
    // too.
    --_pending;
    if (number <= _shown) {
        co_return; // a later search is shown already
    }
    _shown = number;
    _results = found;
    emit resultsChanged();
}
