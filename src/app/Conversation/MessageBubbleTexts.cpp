/*
 * Turns a message into the strings its bubble shows and lays out its image grid. The texts are
 * computed from the message on each call, with names taken from the user directory. For the grid,
 * imageWidthFactor picks each cell's share so that cells fall into lines of one, two or three;
 * imageGrid then packs them by those shares, and imageGridHeight measures the result. The shares
 * and the packing depend on each other, so a changed share can move line breaks.
 */
#include "MessageBubbleTexts.h"

#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "Localization/DateFormatter.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>

std::optional<QString> MessageBubbleTexts::displayText(const Message &message) {
    const std::optional<qint64> action = message.actionType();
    if (!action) {
        return message.text().isEmpty() ? std::nullopt : std::optional(message.text());
    }
    const QString name = message.actionUserName().value_or(QString());
    if (*action == Message::actionAdd) {
        return name + tr(" was added to the group");
    }
    if (*action == Message::actionRemove) {
        return name + tr(" was removed from the group");
    }
    // Any other action type shows the message's own text.
    return message.text().isEmpty() ? std::nullopt : std::optional(message.text());
}

QString MessageBubbleTexts::timeText(const Message &message) {
    const std::optional<QDateTime> &sent = message.sentDate();
    return sent ? DateFormatter::formatSkeleton(*sent, QStringLiteral("jm")) : QString();
}

QString MessageBubbleTexts::quoteText(const Message &message) {
    const MessagePtr &quoted = message.quotedMessage();
    return quoted ? quoted->mainText() : QString();
}

QString MessageBubbleTexts::quoteAuthorSuffix(const Message &message) {
    const MessagePtr &quoted = message.quotedMessage();
    if (!quoted) {
        return {};
    }
    const UserPtr author = UserManager::defaultManager().getById(quoted->senderID());
    return author ? QStringLiteral(" - ") + author->displayName() : QString();
}

QString MessageBubbleTexts::shortenedQuote(const QString &quote) {
    if (quote.size() <= quoteLength) {
        return quote;
    }
    // Cut between code points, never inside a surrogate pair.
    qsizetype end = 0;
    for (int points = 0; points < quoteLength && end < quote.size(); ++points) {
        // A surrogate pair moves the cut by two units: 100 emoji of two units each are cut after
        // 160 units. A high surrogate at the very end counts as one, so the cut never passes the
        // end.
        end += quote.at(end).isHighSurrogate() && end + 1 < quote.size() ? 2 : 1;
    }
    return quote.left(end) + QStringLiteral("...");
}

QStringList MessageBubbleTexts::reactionChips(const QList<MessagePtr> &reactions) {
    return reactionChipsOfCounts(MessageManager::countReactions(reactions));
}

QStringList MessageBubbleTexts::reactionChipsOfCounts(QList<std::pair<QString, qint64>> counts) {
    // The stable sort keeps emoji with equal counts in the order they came.
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList chips;
    for (const auto &[emoji, count] : counts) {
        if (chips.size() == maxReactionChips) {
            break;
        }
        chips.append(count == 1 ? emoji : emoji + QLatin1Char(' ') + QString::number(count));
    }
    return chips;
}

QString MessageBubbleTexts::dayLabel(const QDate &day, int currentYear) {
    // Midnight can be missing on a day when the clocks go forward; noon stays well inside the day.
    const QDateTime noon(day, QTime(12, 0));
    return DateFormatter::formatSkeleton(noon, day.year() == currentYear ? QStringLiteral("MMMMd")
                                                                         : QStringLiteral("yMMMMd"));
}

// Three images give 220 for the first line and 120 for the pair below, 340 in all.
int MessageBubbleTexts::imageCellHeight(int index, int count) {
    if (index == 0) {
        return count == 1 || count == 3 ? 220 : 160;
    }
    if (index == 1) {
        return count == 3 ? 120 : 160;
    }
    return 120;
}

double MessageBubbleTexts::imageWidthFactor(int index, int count) {
    constexpr double full = 0.995;
    constexpr double wide = 0.545;
    constexpr double narrow = 0.45;
    if (count == 1) {
        return full;
    }
    if (count == 3) {
        return index == 0 ? full : (index == 1 ? wide : narrow);
    }
    // Lines of two close the grid: after lines of three, the last two or four cells pair up.
    if (count % 3 == 1 && index >= count - 2) {
        return index == count - 1 ? wide : narrow;
    }
    // For six images, indexes 2 to 5 give k = 0, 3, 2, 1: narrow and wide, then wide and narrow.
    if (count >= 6 && count % 3 == 0 && index >= count - 4) {
        const int k = (count - index) % 4;
        return k == 2 || k == 3 ? wide : narrow;
    }
    if (index == 0) {
        return wide;
    }
    if (index == 1) {
        return narrow;
    }
    // Lines of three start at index 2. In the first, indexes 2 to 4 give d 0 to 2 and the left
    // cell is the larger; in the next, 5 to 7, it is the right one. The larger cell keeps changing
    // sides in this way.
    const int d = (index + 4) % 6;
    if (d < 3) {
        return index % 3 == 2 ? 0.395 : 0.3;
    }
    return index % 3 == 1 ? 0.395 : 0.3;
}

QList<MessageBubbleTexts::ImageCell> MessageBubbleTexts::imageGrid(int count) {
    QList<ImageCell> cells;
    int top = 0;
    for (int first = 0; first < count;) {
        // A line takes cells while their shares fit into the whole width.
        double used = 0;
        int end = first;
        // The first cell is taken unconditionally, so each pass moves on. The small tolerance
        // absorbs rounding in the sum.
        while (end < count && (end == first || used + imageWidthFactor(end, count) <= 1.0 + 1e-9)) {
            used += imageWidthFactor(end, count);
            ++end;
        }
        const int inLine = end - first;
        // Two cells using 0.995 leave a gap of 0.005, so the second of two images starts at 0.55.
        const double gap = inLine > 1 ? (1.0 - used) / (inLine - 1) : 0.0;
        double left = 0;
        int lineHeight = 0;
        for (int i = first; i < end; ++i) {
            const ImageCell cell{left, top, imageWidthFactor(i, count), imageCellHeight(i, count)};
            cells.append(cell);
            left += cell.widthFactor + gap;
            lineHeight = std::max(lineHeight, cell.height);
        }
        top += lineHeight;
        first = end;
    }
    return cells;
}

int MessageBubbleTexts::imageGridHeight(int count) {
    const QList<ImageCell> cells = imageGrid(count);
    int height = 0;
    for (const ImageCell &cell : cells) {
        // No images give no cells and a height of 0.
        height = std::max(height, cell.top + cell.height);
    }
    return height;
}
