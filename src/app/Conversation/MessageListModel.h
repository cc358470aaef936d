#pragma once

#include "Entities/LocalDays.h"
#include "Entities/Message.h"
#include "KeyedRowsModel.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QHash>
#include <QQmlEngine>

// The rows of one conversation, newest first (row 0 is drawn at the bottom): the chat's messages
// and above each day's messages a label with the day. It follows the message store by id: a new
// message is one inserted row (and a label when it starts a day), an older page rows added at the
// top end, a changed message (a reaction given, a deletion) one changed or removed row. Texts are
// formatted only for the rows a view shows.
//
// It also pages: near the top, or while the rows do not fill the view, it fetches the page of
// older messages, one at a time, until a page brings nothing older or a fetch fails.
//
// Roles (QML names):
//   messageId        the message's id; 0 for a day label
//   isSeparator      the row is a day label; its label is `text`
//   text, hasText    the bubble's text (a membership notice as a sentence); richText: the same as
//                    escaped rich text with its links as anchors
//   special          a membership notice (drawn in the special style)
//   own              sent by the signed-in user
//   timeText         the time of day it was sent
//   senderThumbnailUrl, senderThumbnailText   the sender's picture or initials
//   hasQuote, quoteText   the quoted message's text; quoteRichText: styled with " - " and its
//                    author's name, shortQuoteRichText: the same cut to its first 80 code points
//   images           per image: index, thumbnailUrl, imageUrl, filename, fileHash, and its cell in
//                    the grid: left and widthFactor (shares of the grid's width), top and height
//                    (unscaled); imagesHeight: the grid's unscaled height
//   files            per other file: name (with the clip)
//   reactions        the reaction chips' texts
//   senderName       the sender's name above the first of a run of messages from them (others'
//                    messages only, when names are shown); "" elsewhere; senderColor: its colour
class MessageListModel : public KeyedRowsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 chatId READ chatId WRITE setChatId NOTIFY chatIdChanged)
    Q_PROPERTY(bool loadingOlder READ loadingOlder NOTIFY loadingOlderChanged)
    Q_PROPERTY(bool allOlderLoaded READ allOlderLoaded NOTIFY allOlderLoadedChanged)

public:
    enum Role {
        MessageIdRole = Qt::UserRole + 1,
        IsSeparatorRole,
        TextRole,
        RichTextRole,
        HasTextRole,
        SpecialRole,
        OwnRole,
        TimeTextRole,
        SenderThumbnailUrlRole,
        SenderThumbnailTextRole,
        HasQuoteRole,
        QuoteTextRole,
        QuoteRichTextRole,
        ShortQuoteRichTextRole,
        ImagesRole,
        ImagesHeightRole,
        FilesRole,
        ReactionsRole,
        SenderNameRole,
        SenderColorRole,
    };
    Q_ENUM(Role)

    // Older messages are fetched when the view is less than this many logical pixels from the top.
    static constexpr qreal pagingDistance = 400;

    explicit MessageListModel(QObject *parent = nullptr);

    qint64 chatId() const { return _chatId; }
    // Shows another chat: its stored messages at once; paging starts afresh.
    void setChatId(qint64 chatId);
    bool loadingOlder() const { return _loadingOlder; }
    bool allOlderLoaded() const { return _allOlderLoaded; }

    QHash<int, QByteArray> roleNames() const override;

    // Called on every scroll with the distance from the visible part to the top of the content.
    Q_INVOKABLE void scrolled(qreal distanceToTop);
    // The rows do not fill the view: fetch the page of older messages, if any is left.
    Q_INVOKABLE void loadOlder();
    // A tap on file `index` of the row's message: opens it through the service's file link.
    Q_INVOKABLE void openFile(int row, int index) const;
    // The row of a shown message; -1 when it is not shown.
    Q_INVOKABLE int rowOfMessageId(double messageId) const;
    // The newest message shown; 0 when there is none.
    Q_INVOKABLE double newestMessageId() const;
    // How many messages from others are shown newer than that one (all of them when it is not shown).
    Q_INVOKABLE int othersNewerThan(double messageId) const;
    // The message shown in a row; null for a day label.
    MessagePtr messageAt(int row) const;

    // The day label rows have negative keys, so that they never meet a message id.
    static qint64 dayKey(const QDate &day) { return -day.toJulianDay(); }

signals:
    void chatIdChanged();
    void loadingOlderChanged();
    void allOlderLoadedChanged();

protected:
    QVector<QVariant> formatRow(const Row &row) const override;

private:
    void reload();
    void onMessagesChanged(qint64 chatId, const QList<qint64> &messageIds);
    void updateMessage(qint64 messageId);
    void insertMessage(const MessagePtr &message);
    void removeMessage(const MessagePtr &shown);
    // The row that a row with this sort position would take: the first row that sorts after it.
    int lowerBound(qint64 timestamp, qint64 id) const;
    int rowOfMessage(const Message &message) const;
    int rowOfDay(const QDate &day) const;
    // Whether the message row starts a run of messages from one person (read from the top).
    bool startsRun(int row) const;
    // A message row's neighbour changed: the start of a run may have moved.
    void refreshMessageRow(int row);
    QDate dayOf(const Message &message);
    QCoro::Task<> fetchOlder(int request);
    void setLoadingOlder(bool loading);
    void setAllOlderLoaded(bool loaded);

    qint64 _chatId = 0;
    // The record each message row shows, by id: where a changed message's row is found.
    QHash<qint64, MessagePtr> _shown;
    // Messages shown per day (Julian day): a day's label goes with its last message.
    QHash<qint64, int> _messagesPerDay;
    LocalDays _days;
    bool _loadingOlder = false;
    bool _allOlderLoaded = false;
    // Numbers the page requests: an answer for an earlier chat or paging run changes nothing here.
    int _pageRequest = 0;
};
