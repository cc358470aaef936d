/*
 * Types a series of texts into a UserSearch without pausing and checks which searches go out and
 * which answers reach the results. A finder built on a timer stands in for the service, so each
 * case in the table sets its own order of answers.
 */
#include "UserSearch.h"

#include <QCoroTimer>
#include <QHash>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace {

// Answers a search with one user named after the text, after the delay given for that text.
QCoro::Task<QList<UserPtr>> delayedAnswer(QString text, int delayMs) {
    // Both parameters are taken by value, since the coroutine is suspended here and references
    // could outlive what they refer to.
    co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    co_return QList<UserPtr>{std::make_shared<User>(QJsonObject{{"id", 7}, {"displayName", text}})};
}

struct Step {
    QString text;
    int answerAfterMs;
};

struct Case {
    const char *name;
    std::vector<Step> typed;
    // The answers that reached the results, in order; the last one stays.
    QStringList shown;
    QStringList requested;
};

TEST(UserSearchTest, theResultsAlwaysEndWithTheAnswerForTheTextInTheField) {
    const Case cases[] = {
        {"the later search answers first", {{"e", 300}, {"el", 10}}, {"el"}, {"e", "el"}},
        {"answers in order", {{"e", 10}, {"el", 150}}, {"e", "el"}, {"e", "el"}},
        {"three overlapping searches",
         {{"m", 400}, {"mi", 10}, {"mir", 150}},
         {"mi", "mir"},
         {"m", "mi", "mir"}},
        {"the field emptied while a search is out", {{"e", 200}, {"", 0}}, {}, {"e"}},
        {"emptied and typed again", {{"e", 300}, {"", 0}, {"k", 10}}, {"k"}, {"e", "k"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QHash<QString, int> delays;
        for (const Step &step : c.typed) {
            // Delays are looked up by text, so a text may occur only once in a case.
            delays.insert(step.text, step.answerAfterMs);
        }
        QStringList requested;
        UserSearch search;
        // An emptied field must not reach the finder: typing "e" and then "" requests just "e".
        search.setFinder([&](QString text) {
            requested.append(text);
            return delayedAnswer(text, delays.value(text));
        });
        QStringList shown;
        QObject::connect(&search, &UserSearch::resultsChanged, [&] {
            // An empty result is recorded as "-", so a case expecting an empty `shown` also
            // demands that no change was signalled.
            shown.append(search.results().value(0) ? search.results().value(0)->displayName() : "-");
        });

        for (const Step &step : c.typed) {
            // No events run between the texts, so all searches overlap. With "m" 400, "mi" 10 and
            // "mir" 150, "mi" shows at 10 ms and "mir" at 150 ms; "m" at 400 ms is older than both
            // and is dropped.
            search.setText(step.text);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return search.pending() == 0; }, 5000));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(requested, c.requested);
        const QString last = c.typed.back().text;
        ASSERT_EQ(search.results().size(), last.isEmpty() ? 0 : 1);
        if (!last.isEmpty()) {
            EXPECT_EQ(search.results().first()->displayName(), last);
        }
    }
}

} // namespace
