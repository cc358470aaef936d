#pragma once

#include "Entities/Message.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The texts and measures of a message bubble, worked out from the message and the stores.
class MessageBubbleTexts {
    Q_DECLARE_TR_FUNCTIONS(MessageBubbleTexts)

public:
    // Chips shown at most for the most given reactions.
    static constexpr int maxReactionChips = 5;
    // A longer quote is cut to this many code points until it is tapped.
    static constexpr int quoteLength = 80;

    // The text of the bubble: the message's own text, or for a membership notice the sentence
    // about it; none for a message without text.
    static std::optional<QString> displayText(const Message &message);
    // The time of day the message was sent, in the locale's form; "" without a time.
    static QString timeText(const Message &message);
    // The quoted message's main text, and " - " with its author's name when the directory knows them.
    static QString quoteText(const Message &message);
    static QString quoteAuthorSuffix(const Message &message);
    // The first quoteLength code points and "..." for a quote longer than quoteLength UTF-16 units.
    static QString shortenedQuote(const QString &quote);
    // One chip per emoji given, most given first (equal counts in the order first given), at most
    // maxReactionChips: the emoji, and a blank and the count when more than one gave it.
    static QStringList reactionChips(const QList<MessagePtr> &reactions);
    // The same from the counts of each text, in the order each was first given.
    static QStringList reactionChipsOfCounts(QList<std::pair<QString, qint64>> counts);
    // The label above a day's messages: day and month, and the year when it is not the current one.
    static QString dayLabel(const QDate &day, int currentYear);

    // The image grid: the unscaled height of cell `index` of `count` images, and its share of the
    // grid's width. Each line of cells adds up to 0.995.
    static int imageCellHeight(int index, int count);
    static double imageWidthFactor(int index, int count);

    // Where each cell of the grid goes: cells wrap into lines by their width shares, the free share
    // of a line is spread between its cells, and a line is as high as its highest cell.
    struct ImageCell {
        double left = 0; // share of the grid's width
        int top = 0;     // unscaled
        double widthFactor = 0;
        int height = 0; // unscaled
    };
    static QList<ImageCell> imageGrid(int count);
    // The unscaled height of the whole grid.
    static int imageGridHeight(int count);
};
