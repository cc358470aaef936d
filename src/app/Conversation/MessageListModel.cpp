/*
 * Keeps the messages of one chat as rows, newest first, with a label row after each day's oldest
 * message. The message store is the source: reload builds all rows, and onMessagesChanged then
 * compares single messages with _shown and refreshes, moves, adds or removes their rows. Rows are
 * found by binary search on time and id, so the sort order must hold at each change, and _shown
 * must match the records in the rows. Message rows have positive keys and label rows negative
 * ones. Scrolling near the top starts fetchOlder, which only asks the store for more and adds no
 * rows itself.
 */
#include "MessageListModel.h"

#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "Logging/LogCategories.h"
#include "MessageBubbleTexts.h"
#include "Platform/Clock.h"
#include "SenderColors.h"
#include "SettingChanges.h"
#include "Settings/SettingsManager.h"
#include "TextWithLinks.h"

#include <QPointer>
#include <QVariantMap>

namespace {
// Where a row stands in the newest-first order: its time, then its id. A day's label stands just
// before (older than) the day's first moment, so it follows the day's oldest message.
struct SortPosition {
    qint64 time = 0;
    qint64 id = 0;

    bool isNewerThan(const SortPosition &other) const {
        // The id decides between messages of the same second, so that two rows never share a
        // position.
        return time != other.time ? time > other.time : id > other.id;
    }
};

SortPosition positionOf(const Message &message) {
    return {message.sentTimestamp().value_or(0), message.id()};
}

SortPosition positionOfDay(const QDate &day) {
    // The id -1 is below every message id, so a message sent in the day's very first second still
    // comes before the label.
    return {day.startOfDay().toSecsSinceEpoch(), -1};
}

// A label's key is the negated Julian day. The sign alone tells the two kinds of row apart, and
// the day can be read back from the key.
QDate dayOfKey(qint64 key) {
    return QDate::fromJulianDay(-key);
}

// Messages without a send time are not listed.
bool isListed(const MessagePtr &message) {
    return message && message->sentTimestamp().has_value();
}

std::optional<QString> timestampText(const MessagePtr &message) {
    return message->sentTimestamp() ? QString::number(*message->sentTimestamp()) : QStringLiteral("0");
}

QVariantList imagesOf(const Message &message) {
    const QList<FileAttachment> images = message.imageAttachments();
    // The grid has exactly one cell per image, which makes cells.at(i) valid below.
    const QList<MessageBubbleTexts::ImageCell> cells = MessageBubbleTexts::imageGrid(int(images.size()));
    QVariantList list;
    for (int i = 0; i < images.size(); ++i) {
        const FileAttachment &image = images.at(i);
        const MessageBubbleTexts::ImageCell &cell = cells.at(i);
        list.append(QVariantMap{
            {QStringLiteral("index"), i},
            {QStringLiteral("thumbnailUrl"), image.thumbnailURL().value_or(QString())},
            {QStringLiteral("imageUrl"), image.imageURL().value_or(QString())},
            {QStringLiteral("filename"), image.filename().value_or(QString())},
            {QStringLiteral("fileHash"), image.fileHash().value_or(QString())},
            {QStringLiteral("left"), cell.left},
            {QStringLiteral("top"), cell.top},
            {QStringLiteral("widthFactor"), cell.widthFactor},
            {QStringLiteral("height"), cell.height},
        });
    }
    return list;
}

QVariantList filesOf(const Message &message) {
    QVariantList list;
    for (const FileAttachment &file : message.nonImageAttachments()) {
        list.append(QVariantMap{
            {QStringLiteral("name"), QStringLiteral("📎 ") + file.filename().value_or(QString())}});
    }
    return list;
}
} // namespace

MessageListModel::MessageListModel(QObject *parent)
    : KeyedRowsModel(MessageIdRole, TextRole, parent) {
    MessageManager &store = MessageManager::defaultManager();
    connect(&store, &MessageManager::messagesChanged, this, &MessageListModel::onMessagesChanged);
    connect(&store, &MessageManager::cleared, this, &MessageListModel::reload);
    // Sender names are part of the formatted rows, so switching them on or off means working out
    // each message row again; labels are skipped by refreshMessageRow.
    connect(&SettingChanges::instance(), &SettingChanges::changed, this, [this](const QString &key) {
        if (key == QLatin1String("groupChatNames")) {
            for (int row = 0; row < count(); ++row) {
                refreshMessageRow(row);
            }
        }
    });
}

QHash<int, QByteArray> MessageListModel::roleNames() const {
    return {
        {MessageIdRole, "messageId"},
        {IsSeparatorRole, "isSeparator"},
        {TextRole, "text"},
        {RichTextRole, "richText"},
        {HasTextRole, "hasText"},
        {SpecialRole, "special"},
        {OwnRole, "own"},
        {TimeTextRole, "timeText"},
        {SenderThumbnailUrlRole, "senderThumbnailUrl"},
        {SenderThumbnailTextRole, "senderThumbnailText"},
        {HasQuoteRole, "hasQuote"},
        {QuoteTextRole, "quoteText"},
        {QuoteRichTextRole, "quoteRichText"},
        {ShortQuoteRichTextRole, "shortQuoteRichText"},
        {ImagesRole, "images"},
        {ImagesHeightRole, "imagesHeight"},
        {FilesRole, "files"},
        {ReactionsRole, "reactions"},
        {SenderNameRole, "senderName"},
        {SenderColorRole, "senderColor"},
    };
}

void MessageListModel::setChatId(qint64 chatId) {
    if (chatId == _chatId) {
        return;
    }
    _chatId = chatId;
    // A fetchOlder still running for the previous chat compares its number with this one and then
    // leaves the flags alone.
    ++_pageRequest;
    setLoadingOlder(false);
    setAllOlderLoaded(false);
    reload();
    // Emitted last, when the rows and paging flags already belong to the new chat.
    emit chatIdChanged();
}

void MessageListModel::reload() {
    _shown.clear();
    _messagesPerDay.clear();
    QList<Row> rows;
    const QList<MessagePtr> messages =
        _chatId == 0 ? QList<MessagePtr>() : MessageManager::defaultManager().getAllMessagesOrdered(_chatId);
    rows.reserve(messages.size() + messages.size() / 8 + 1);
    std::optional<QDate> previousDay;
    for (const MessagePtr &message : messages) {
        if (!isListed(message)) {
            continue;
        }
        const QDate day = dayOf(*message);
        // The label goes in once its day is over: two messages from Tuesday and one from Monday
        // give Tuesday, Tuesday, Tuesday's label, Monday, Monday's label.
        if (previousDay && day != *previousDay) {
            rows.append(Row{dayKey(*previousDay), nullptr, {}});
        }
        previousDay = day;
        rows.append(Row{message->id(), message, {}});
        _shown.insert(message->id(), message);
        // These counts tell insertMessage and removeMessage when a day's label has to come or go.
        ++_messagesPerDay[day.toJulianDay()];
    }
    // The oldest day has no following message to close it, so its label is added here; an empty
    // chat gets none.
    if (previousDay) {
        rows.append(Row{dayKey(*previousDay), nullptr, {}});
    }
    resetRows(std::move(rows));
}

void MessageListModel::onMessagesChanged(qint64 chatId, const QList<qint64> &messageIds) {
    // The store reports changes for every chat; only the one shown matters.
    if (chatId != _chatId || chatId == 0) {
        return;
    }
    for (qint64 id : messageIds) {
        updateMessage(id);
    }
}

// Brings one row in line with the store. What is shown and what is stored decide the case: both
// with the same time is a refresh, both with different times a move, only one of them a removal or
// an insertion.
void MessageListModel::updateMessage(qint64 messageId) {
    MessagePtr stored = MessageManager::defaultManager().getMessage(_chatId, messageId);
    if (!isListed(stored)) {
        stored = nullptr;
    }
    const MessagePtr shown = _shown.value(messageId);
    if (shown && stored && positionOf(*shown).time == positionOf(*stored).time) {
        // The same place: the record was replaced or its reactions changed.
        refreshRow(rowOfMessage(*shown), stored);
        // The next update looks up the row through this record, so it must be the one the row now
        // holds.
        _shown.insert(messageId, stored);
        return;
    }
    // The old record is passed, because its time is what leads to the present row. Removing before
    // inserting keeps the list sorted and the day counts right when the message moves to another
    // day.
    if (shown) {
        removeMessage(shown);
    }
    if (stored) {
        insertMessage(stored);
    }
}

void MessageListModel::insertMessage(const MessagePtr &message) {
    // The first row that is not newer is the place where the message belongs.
    const int at = lowerBound(positionOf(*message).time, message->id());
    const QDate day = dayOf(*message);
    int &onThatDay = _messagesPerDay[day.toJulianDay()];
    QList<Row> rows{Row{message->id(), message, {}}};
    // The first message of a day brings its label along, directly below it; all rows further down
    // belong to older days.
    if (onThatDay == 0) {
        rows.append(Row{dayKey(day), nullptr, {}});
    }
    ++onThatDay;
    _shown.insert(message->id(), message);
    insertRowsAt(at, rows);
    // The newer neighbour may have stopped or started being the first of a run, which decides
    // whether it shows its sender's name. Row -1, when the message is the newest, is ignored
    // there.
    refreshMessageRow(at - 1);
}

void MessageListModel::removeMessage(const MessagePtr &shown) {
    const QDate day = dayOf(*shown);
    // Looked up before anything is removed, while the list still contains the message.
    const int row = rowOfMessage(*shown);
    removeRowsAt(row, 1);
    _shown.remove(shown->id());
    const auto count = _messagesPerDay.find(day.toJulianDay());
    if (--*count == 0) {
        _messagesPerDay.erase(count);
        // The label's row is searched for only now, as the removal above has shifted it.
        removeRowsAt(rowOfDay(day), 1);
    }
    refreshMessageRow(row - 1);
}

// Tells whether a message is the first, in time, of consecutive ones from the same sender. The
// next row is the older one; a label there, the end of the list or a membership notice on either
// side also starts a run. The row must be a message row, since its record is read without a check.
bool MessageListModel::startsRun(int row) const {
    const QList<Row> &all = rows();
    if (row + 1 >= all.size() || all.at(row + 1).key < 0) {
        return true;
    }
    const auto &message = static_cast<const Message &>(*all.at(row).entity);
    const auto &older = static_cast<const Message &>(*all.at(row + 1).entity);
    return older.senderID() != message.senderID() || older.actionType() || message.actionType();
}

// Passes the row its own record again, for values that depend on a neighbour or a setting. Labels
// and rows out of range are ignored, so callers may pass row - 1 freely.
void MessageListModel::refreshMessageRow(int row) {
    if (row >= 0 && row < rows().size() && rows().at(row).key > 0) {
        refreshRow(row, rows().at(row).entity);
    }
}

QDate MessageListModel::dayOf(const Message &message) {
    // The time is read without a check: only listed messages may be passed.
    return _days.dayOf(*message.sentTimestamp());
}

// Returns the first row that is not newer than the given position: the row itself when it is
// there, otherwise the place to insert it, which may be the end. With messages at times 30, 20 and
// 10 on one day, time 20 and its own id give row 1, and time 25 gives row 1 as well. It works only
// while the rows are sorted newest first.
int MessageListModel::lowerBound(qint64 timestamp, qint64 id) const {
    const SortPosition wanted{timestamp, id};
    const QList<Row> &all = rows();
    const auto first = std::partition_point(all.begin(), all.end(), [&](const Row &row) {
        const SortPosition position = row.key < 0 ? positionOfDay(dayOfKey(row.key))
                                                  : positionOf(static_cast<const Message &>(*row.entity));
        return position.isNewerThan(wanted);
    });
    return int(first - all.begin());
}

// QML numbers are doubles, hence the type; whole numbers are exact up to 2 to the power of 53. An
// id that is not shown gives -1.
int MessageListModel::rowOfMessageId(double messageId) const {
    const MessagePtr shown = _shown.value(qint64(messageId));
    return shown ? rowOfMessage(*shown) : -1;
}

// Exact only for a message that is in the list with this same time; for others it yields the place
// of insertion.
int MessageListModel::rowOfMessage(const Message &message) const {
    return lowerBound(positionOf(message).time, message.id());
}

int MessageListModel::rowOfDay(const QDate &day) const {
    const SortPosition position = positionOfDay(day);
    return lowerBound(position.time, position.id);
}

double MessageListModel::newestMessageId() const {
    for (const Row &row : rows()) {
        if (row.key > 0) {
            return double(row.key);
        }
    }
    return 0;
}

// Counts from the newest row down to the given message, which is itself left out. When that id is
// not in the list, all messages from others are counted.
int MessageListModel::othersNewerThan(double messageId) const {
    const qint64 ownId = UserManager::defaultManager().ownUserId();
    int count = 0;
    for (const Row &row : rows()) {
        if (row.key == qint64(messageId)) {
            break;
        }
        if (row.key > 0 && static_cast<const Message &>(*row.entity).senderID() != ownId) {
            ++count;
        }
    }
    return count;
}

// Null for a day's label, whose row carries no record.
MessagePtr MessageListModel::messageAt(int row) const {
    return std::static_pointer_cast<Message>(entityAt(row));
}

// Works out all the values of a row at once. The row must already be at its sorted place in
// rows(), because the sender's name depends on the older row beside it.
QVector<QVariant> MessageListModel::formatRow(const Row &row) const {
    // Every role has a value of its type, so that views never meet an undefined one.
    QVector<QVariant> values{
        qint64(0),      false,     QString(),      QString(),     false,     false,     false,
        QString(),      QString(), QString(),      false,         QString(), QString(), QString(),
        QVariantList(), 0,         QVariantList(), QStringList(), QString(), QColor(),
    };
    const auto set = [&values](Role role, QVariant value) {
        // Values are stored by their distance from MessageIdRole, so the defaults above must stay
        // in the order of the role numbers. A new role needs its default at the matching place.
        values[role - MessageIdRole] = std::move(value);
    };
    if (row.key < 0) {
        set(IsSeparatorRole, true);
        set(TextRole, MessageBubbleTexts::dayLabel(dayOfKey(row.key), Clock::current().now().date().year()));
        set(HasTextRole, true);
        return values;
    }
    const Message &message = static_cast<const Message &>(*row.entity);
    const ATheme &theme = *SettingsManager::theme();
    const UserManager &users = UserManager::defaultManager();
    set(MessageIdRole, message.id());
    // Without a text the defaults stay: empty strings and HasTextRole false.
    if (const std::optional<QString> text = MessageBubbleTexts::displayText(message)) {
        set(TextRole, *text);
        set(RichTextRole,
            TextWithLinks::toRichText(*text, theme.getTextColor(ATheme::TextStyles::chatMessageLink)));
        set(HasTextRole, true);
    }
    set(SpecialRole, message.actionType().has_value());
    set(OwnRole, users.ownUser() && message.senderID() == users.ownUserId());
    set(TimeTextRole, MessageBubbleTexts::timeText(message));
    set(SenderThumbnailUrlRole, message.thumbnailUrl().value_or(QString()));
    set(SenderThumbnailTextRole, message.thumbnailText());
    if (message.quotedMessage()) {
        const QString quote = MessageBubbleTexts::quoteText(message);
        // The author is styled apart from the quote and appended to both the full and the
        // shortened form, so cutting the quote never cuts the name.
        const QString author = TextWithLinks::styledSpan(MessageBubbleTexts::quoteAuthorSuffix(message),
                                                         theme.getStyle(ATheme::TextStyles::chatQuoteAuthor));
        const TextStyle quoteStyle = theme.getStyle(ATheme::TextStyles::chatQuote);
        set(HasQuoteRole, true);
        set(QuoteTextRole, quote);
        set(QuoteRichTextRole, TextWithLinks::styledSpan(quote, quoteStyle) + author);
        set(ShortQuoteRichTextRole,
            TextWithLinks::styledSpan(MessageBubbleTexts::shortenedQuote(quote), quoteStyle) + author);
    }
    const int images = int(message.imageAttachments().size());
    set(ImagesRole, imagesOf(message));
    set(ImagesHeightRole, MessageBubbleTexts::imageGridHeight(images));
    set(FilesRole, filesOf(message));
    set(ReactionsRole, MessageBubbleTexts::reactionChipsOfCounts(
                           MessageManager::defaultManager().reactionCounts(message.id())));
    // While the own user is not known, no message counts as own.
    const bool own = users.ownUser() && message.senderID() == users.ownUserId();
    // The name appears once per run, on its oldest message. The checks that need no search in the
    // rows come first.
    if (!own && !message.actionType() && SettingsManager::defaultManager().showNamesInGroupChats() &&
        startsRun(rowOfMessage(message))) {
        set(SenderNameRole, message.thumbnailText());
        set(SenderColorRole, SenderColors::of(message.senderID(), theme.isDark()));
    }
    return values;
}

// May be called on every scroll step; loadOlder ignores calls while a page is on its way or
// nothing older is left.
void MessageListModel::scrolled(qreal distanceToTop) {
    if (distanceToTop <= pagingDistance) {
        loadOlder();
    }
}

void MessageListModel::loadOlder() {
    // The check for an empty store matters to fetchOlder, which takes the last message of that
    // list without looking.
    if (_loadingOlder || _allOlderLoaded || _chatId == 0 ||
        MessageManager::defaultManager().getAllMessagesOrdered(_chatId).isEmpty()) {
        return;
    }
    setLoadingOlder(true);
    // The new number marks this request as the current one.
    startDetached(fetchOlder(++_pageRequest), QStringLiteral("fetching older messages"));
}

QCoro::Task<> MessageListModel::fetchOlder(int request) {
    // The model may be destroyed or switched to another chat during the fetch, so the chat id is
    // copied and self is checked before any member is used again.
    const QPointer<MessageListModel> self(this);
    const qint64 chatId = _chatId;
    MessageManager &store = MessageManager::defaultManager();
    // The store's list is newest first, so its last message is the oldest one held and the page is
    // requested from there.
    const MessagePtr oldest = store.getAllMessagesOrdered(chatId).last();
    bool allLoaded = true;
    try {
        QCoro::Task<Response> page =
            store.fetchMessages(chatId, std::nullopt, std::nullopt, oldest->id(), timestampText(oldest));
        co_await std::move(page);
        const QList<MessagePtr> after = store.getAllMessagesOrdered(chatId);
        // The same oldest message before and after means that the page brought nothing older. When
        // the fetch throws, the starting value true remains, and paging stops until setChatId
        // resets it.
        allLoaded = after.isEmpty() || after.last()->id() == oldest->id();
    } catch (const std::exception &error) {
        qCWarning(lcUi).noquote() << error.what();
    }
    // self is tested first, since the comparison reads a member. An outdated request must not
    // change flags that now belong to another chat.
    if (!self || request != self->_pageRequest) {
        co_return;
    }
    // Set before loading ends, so whoever reacts to loadingOlderChanged by scrolling on finds it
    // up to date.
    self->setAllOlderLoaded(allLoaded);
    self->setLoadingOlder(false);
}

void MessageListModel::openFile(int row, int index) const {
    const MessagePtr message = messageAt(row);
    if (!message) {
        return;
    }
    // The index counts only files that are not images, in the same order as filesOf lists them for
    // the view.
    const QList<FileAttachment> files = message->nonImageAttachments();
    if (index >= 0 && index < files.size()) {
        EntityManager::defaultManager().openFileUrl(files.at(index));
    }
}

void MessageListModel::setLoadingOlder(bool loading) {
    if (loading != _loadingOlder) {
        _loadingOlder = loading;
        emit loadingOlderChanged();
    }
}

void MessageListModel::setAllOlderLoaded(bool loaded) {
    if (loaded != _allOlderLoaded) {
        _allOlderLoaded = loaded;
        emit allOlderLoadedChanged();
    }
}
