#pragma once

#include "Entities/Message.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QQmlEngine>

// The results of a search in one chat, or in all of them (allChats): the messages whose text holds
// every typed word (case and accents ignored), newest first, from the messages loaded in this run
// and from the local store's text index. Older messages that neither holds are reached by `searchOlder` (page
// by page from the service until one matches or the chat's start), and a result that is not loaded yet by
// `reach`; both land in the message store, where the open conversation shows them.
//
// Roles (QML names):
//   messageId   the message's id
//   chatId, chatName   the chat it was written in (the name only in all chats)
//   messageText its text
//   dateText    when it was sent, as the lists write it
class MessageSearchModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double chatId READ chatIdValue WRITE setChatIdValue NOTIFY chatIdChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // Every chat instead of chatId's.
    Q_PROPERTY(bool allChats READ allChats WRITE setAllChats NOTIFY allChatsChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Pages of older messages are being fetched (searchOlder or reach).
    Q_PROPERTY(bool fetching READ fetching NOTIFY fetchingChanged)
    // The chat's first message has been fetched: there is nothing older to search.
    Q_PROPERTY(bool reachedStart READ reachedStart NOTIFY reachedStartChanged)

public:
    enum Role { MessageIdRole = Qt::UserRole + 1, TextRole, DateTextRole, ChatIdRole, ChatNameRole };

    // At most this many results are listed.
    static constexpr int maxResults = 200;
    // One searchOlder fetches at most this many pages.
    static constexpr int maxPagesPerSearch = 500;

    explicit MessageSearchModel(QObject *parent = nullptr);

    double chatIdValue() const { return double(_chatId); }
    void setChatIdValue(double chatId);
    const QString &query() const { return _query; }
    void setQuery(const QString &query);
    bool allChats() const { return _allChats; }
    void setAllChats(bool allChats);
    bool fetching() const { return _fetching; }
    bool reachedStart() const { return _reachedStart; }

    // Searches again over what is loaded now and the index.
    Q_INVOKABLE void refresh();
    // Fetches older pages until a message that matches arrives or the chat's start.
    Q_INVOKABLE void searchOlder();
    // Makes sure the message (a result) is loaded, fetching older pages of its chat down to it,
    // then emits reached.
    Q_INVOKABLE void reach(double messageId);
    Q_INVOKABLE double messageIdAt(int row) const;

    // The full-text query for the typed words (the first 12 of the first 256 characters): each word
    // as a prefix, all of them required.
    static QString indexQuery(const QString &typed);
    // Whether the text holds every typed word (NameMatch folding).
    static bool textMatches(const QString &text, const QStringList &foldedWords);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void chatIdChanged();
    void queryChanged();
    void allChatsChanged();
    void countChanged();
    void fetchingChanged();
    void reachedStartChanged();
    // The message is loaded and can be shown; a message that cannot be reached is not announced.
    void reached(double messageId, double chatId);

private:
    QCoro::Task<> search(int generation);
    QCoro::Task<> fetchOlderUntil(int generation, qint64 chatId, qint64 wantedId);
    // One page older than the oldest loaded message; false at the chat's start or on a failure.
    QCoro::Task<bool> fetchOlderPage(qint64 chatId);
    struct Result {
        qint64 chatId = 0;
        MessagePtr message;
    };
    void showResults(QList<Result> results);
    void setFetching(bool fetching);
    void setReachedStart(bool reached);
    QStringList foldedWords() const;

    qint64 _chatId = 0;
    QString _query;
    bool _allChats = false;
    QList<Result> _results;
    bool _fetching = false;
    bool _reachedStart = false;
    // Numbers the searches: a late answer for an earlier query or chat changes nothing.
    int _generation = 0;
};
