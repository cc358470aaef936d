/*
 * Checks the texts and the image layout that MessageBubbleTexts computes for a conversation, by
 * calling its static functions directly, without a window. The texts and reaction tests build
 * their messages from JSON through one helper. Tests of translated texts choose a language before
 * the call and finish in English, so that the order of tests does not matter. The image tests
 * compare single cells with tables first and then check sums over whole grids.
 */
#include "MessageBubbleTexts.h"
#include "../ChatList/ListRowFixtures.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

MessagePtr message(const QJsonObject &json) {
    return std::make_shared<Message>(json);
}

TEST(MessageBubbleTexts, displayTextOfTextsAndMembershipNotices) {
    struct Case {
        const char *locale;
        QJsonObject json;
        std::optional<QString> expected;
    };
    // An empty text gives no display text at all, while an empty name in a removal still gives a
    // notice, which then starts with a space.
    const Case cases[] = {
        {"en_US", QJsonObject{{"id", 1}, {"text", "Hello"}}, QStringLiteral("Hello")},
        {"en_US", QJsonObject{{"id", 1}, {"text", ""}}, std::nullopt},
        {"en_US", QJsonObject{{"id", 1}, {"action", QJsonObject{{"add", "Bruno Berg"}}}},
         QStringLiteral("Bruno Berg was added to the group")},
        {"de_DE", QJsonObject{{"id", 1}, {"action", QJsonObject{{"add", "Bruno Berg"}}}},
         QStringLiteral("Bruno Berg wurde zur Gruppe hinzugefügt")},
        {"en_US", QJsonObject{{"id", 1}, {"action", QJsonObject{{"remove", ""}}}},
         QStringLiteral(" was removed from the group")},
        {"de_DE", QJsonObject{{"id", 1}, {"action", QJsonObject{{"remove", "Cem"}}}},
         QStringLiteral("Cem wurde aus der Gruppe entfernt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QJsonDocument(c.json).toJson(QJsonDocument::Compact).toStdString() + " " + c.locale);
        // The language has to be set before displayText runs: the same "add" JSON is expected in
        // English and in German.
        useLanguage(QString::fromLatin1(c.locale));
        EXPECT_EQ(MessageBubbleTexts::displayText(*message(c.json)), c.expected);
    }
    // The last case leaves German set.
    useLanguage(QStringLiteral("en_US"));
}

TEST(MessageBubbleTexts, longQuotesAreCutAtCodePoints) {
    const QString letters(200, QLatin1Char('q'));
    EXPECT_EQ(MessageBubbleTexts::shortenedQuote(letters),
              QString(80, QLatin1Char('q')) + QStringLiteral("..."));
    // Exactly 80 characters is the longest quote that stays without dots.
    EXPECT_EQ(MessageBubbleTexts::shortenedQuote(QString(80, QLatin1Char('q'))),
              QString(80, QLatin1Char('q')));

    // 50 emoji: 100 UTF-16 units, so it is "long", but only 50 code points: all of them stay.
    QString emoji;
    for (int i = 0; i < 50; ++i) {
        emoji += QString::fromUtf8("😀");
    }
    EXPECT_EQ(MessageBubbleTexts::shortenedQuote(emoji), emoji + QStringLiteral("..."));

    // 90 emoji: cut after 80 of them, never inside a pair.
    const QString many = emoji + emoji.left(80);
    // 100 + 80 UTF-16 units make 90 emoji; 80 emoji of two units each end at unit 160.
    const QString cut = MessageBubbleTexts::shortenedQuote(many);
    EXPECT_EQ(cut, many.left(160) + QStringLiteral("..."));
}

TEST(MessageBubbleTexts, reactionChipsShowTheFiveMostGivenWithTheirCounts) {
    const auto reactions = [](std::initializer_list<const char *> emoji) {
        QList<MessagePtr> list;
        // Ids rise from 101 in the order given, and all reactions answer the same message.
        qint64 id = 100;
        for (const char *e : emoji) {
            list.append(message(QJsonObject{{"id", ++id}, {"text", QString::fromUtf8(e)}, {"replyToID", 5}}));
        }
        return list;
    };
    EXPECT_EQ(MessageBubbleTexts::reactionChips(reactions({"👍", "👍", "👍"})), (QStringList{"👍 3"}));
    // The count decides first, so the thumb given twice leads although it came second. Equal
    // counts keep the order of first appearance, and a count of one is not written.
    EXPECT_EQ(MessageBubbleTexts::reactionChips(reactions({"🎉", "👍", "😂", "👍"})),
              (QStringList{"👍 2", "🎉", "😂"}));
    // Seven kinds given once each: the first five stay.
    EXPECT_EQ(MessageBubbleTexts::reactionChips(reactions({"👍", "👎", "😂", "😲", "🙏", "🎉", "🙈"})),
              (QStringList{"👍", "👎", "😂", "😲", "🙏"}));
    EXPECT_TRUE(MessageBubbleTexts::reactionChips({}).isEmpty());
}

TEST(MessageBubbleTexts, imageCellsFollowTheHeightAndWidthTables) {
    struct Case {
        int count;
        QList<double> widths;
        QList<int> heights;
    };
    // Widths are shares of the grid's width, heights are per cell. Nine images form lines of 2, 3,
    // 2 and 2; the line of three is 0.395 + 0.3 + 0.3 = 0.995.
    const Case cases[] = {
        {1, {0.995}, {220}},
        {2, {0.545, 0.45}, {160, 160}},
        {3, {0.995, 0.545, 0.45}, {220, 120, 120}},
        {4, {0.545, 0.45, 0.45, 0.545}, {160, 160, 120, 120}},
        {9,
         {0.545, 0.45, 0.395, 0.3, 0.3, 0.45, 0.545, 0.545, 0.45},
         {160, 160, 120, 120, 120, 120, 120, 120, 120}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_DOUBLE_EQ(MessageBubbleTexts::imageWidthFactor(i, c.count), c.widths.at(i)) << i;
            EXPECT_EQ(MessageBubbleTexts::imageCellHeight(i, c.count), c.heights.at(i)) << i;
        }
    }
    // Every line of every grid adds up to 0.995 and no line is wider than the grid.
    for (int count = 1; count <= 30; ++count) {
        // Cells with the same top form a line. For three images, top 0 collects 0.995 and top 220
        // collects 0.545 + 0.45.
        QMap<int, double> lineWidths;
        for (const auto &cell : MessageBubbleTexts::imageGrid(count)) {
            lineWidths[cell.top] += cell.widthFactor;
            // The small tolerance absorbs floating-point rounding.
            EXPECT_LE(cell.left + cell.widthFactor, 1.0 + 1e-9) << count;
        }
        for (double width : lineWidths) {
            EXPECT_NEAR(width, 0.995, 1e-9) << count;
        }
    }
}

TEST(MessageBubbleTexts, threeImagesAreOneWideLineOverTwo) {
    const auto cells = MessageBubbleTexts::imageGrid(3);
    // Stops here on a wrong size, since the at() calls below need three cells.
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells.at(0).top, 0);
    EXPECT_EQ(cells.at(1).top, 220);
    EXPECT_EQ(cells.at(2).top, 220);
    EXPECT_DOUBLE_EQ(cells.at(1).left, 0);
    // The free share of the line goes between its two cells.
    EXPECT_DOUBLE_EQ(cells.at(2).left + cells.at(2).widthFactor, 1.0);
    // The wide line of 220 plus the lower line of 120; no images take no height.
    EXPECT_EQ(MessageBubbleTexts::imageGridHeight(3), 340);
    EXPECT_EQ(MessageBubbleTexts::imageGridHeight(0), 0);
}

TEST(MessageBubbleTexts, dayLabelsShowTheYearOnlyForOtherYears) {
    useLanguage(QStringLiteral("en_US"));
    // The current year is passed in, so the result does not depend on the clock.
    EXPECT_EQ(MessageBubbleTexts::dayLabel(QDate(2025, 12, 14), 2025), QStringLiteral("December 14"));
    EXPECT_EQ(MessageBubbleTexts::dayLabel(QDate(2024, 3, 1), 2025), QStringLiteral("March 1, 2024"));
    useLanguage(QStringLiteral("de_DE"));
    EXPECT_EQ(MessageBubbleTexts::dayLabel(QDate(2025, 12, 14), 2025), QStringLiteral("14. Dezember"));
    useLanguage(QStringLiteral("en_US"));
}

} // namespace
