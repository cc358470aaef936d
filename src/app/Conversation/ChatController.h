#pragma once

#include "ComposerController.h"
#include "Entities/Chat.h"
#include "EventBus/Notifier.h"
#include "MessageListModel.h"
#include "NewMessagesMarker.h"
#include "PendingMessagesModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariant>

// The state of one open conversation: which chat it shows (a chat the service does not know yet has
// the id 0 until its first message creates it), the app bar's texts, the message rows and the
// composer. While it lives, the chat counts as open (no desktop notification for it while the
// window is in front), the chat's draft is in the composer, and the chat is marked as read whenever
// new messages arrive while the window is in front.
//
//     ChatController { chatId: 12 }
class ChatController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // A QML number: ids fit into its 53 bits.
    Q_PROPERTY(double chatId READ chatIdNumber WRITE setChatIdNumber NOTIFY chatChanged)
    // The record to show while the store has none (a ChatPtr); set before the controller is complete.
    // Read, it is the chat shown: the store's record when it has one, for the pages that edit it.
    Q_PROPERTY(QVariant chat READ chatRecord WRITE setChatRecord NOTIFY chatChanged)
    Q_PROPERTY(MessageListModel *messages READ messages CONSTANT)
    Q_PROPERTY(PendingMessagesModel *pending READ pending CONSTANT)
    Q_PROPERTY(ComposerController *composer READ composer CONSTANT)
    Q_PROPERTY(NewMessagesMarker *newMessages READ newMessages CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY chatChanged)
    Q_PROPERTY(QString subText READ subText NOTIFY chatChanged)
    Q_PROPERTY(QString thumbnailUrl READ thumbnailUrl NOTIFY chatChanged)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY chatChanged)
    // The chat menu belongs to groups the service knows.
    Q_PROPERTY(bool hasMenu READ hasMenu NOTIFY chatChanged)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled NOTIFY chatChanged)
    // Nobody can answer a deleted user.
    Q_PROPERTY(bool composerHidden READ composerHidden NOTIFY chatChanged)

public:
    explicit ChatController(QObject *parent = nullptr);
    ~ChatController() override;

    void classBegin() override {}
    void componentComplete() override;

    qint64 chatId() const { return _chatId; }
    void setChatId(qint64 chatId);
    double chatIdNumber() const { return double(_chatId); }
    void setChatIdNumber(double chatId) { setChatId(qint64(chatId)); }
    QVariant chatRecord() const;
    void setChatRecord(const QVariant &chat);
    MessageListModel *messages() const { return _messages; }
    PendingMessagesModel *pending() const { return _pending; }
    ComposerController *composer() const { return _composer; }
    NewMessagesMarker *newMessages() const { return _newMessages; }

    // The store's chat, else the record handed over, else an empty chat.
    ChatPtr chat() const;
    QString name() const;
    QString subText() const;
    QString thumbnailUrl() const;
    bool isGroup() const;
    bool hasMenu() const;
    bool notificationsEnabled() const;
    bool composerHidden() const;

    // The chat menu: mute or unmute the group; leave or delete it (groupActionFinished tells how it
    // went).
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void leaveGroup();
    Q_INVOKABLE void deleteGroup();
    // The message menu: the message's main text to the clipboard; an emoji as a reaction to it.
    Q_INVOKABLE void copyMessage(double messageId) const;
    Q_INVOKABLE void sendReaction(const QString &emoji, double messageId);
    QCoro::Task<> react(QString emoji, qint64 messageId);

signals:
    void chatChanged();
    // A leave or delete ended; on success the chat is no longer the user's.
    void groupActionFinished(bool succeeded);

private:
    void open();
    // The composer created the chat with its first message.
    void adoptCreatedChat(const ChatPtr &chat);
    void registerForUpdates();
    void unregister();
    void onChatsUpdated();
    void onMessagesUpdated();
    QCoro::Task<> changeMembership(bool deleting);

    qint64 _chatId = 0;
    ChatPtr _record;
    bool _opened = false;
    MessageListModel *_messages;
    PendingMessagesModel *_pending;
    ComposerController *_composer;
    NewMessagesMarker *_newMessages;
    std::optional<qint64> _lastSeenChatTimestamp;
    // The draft shown when the chat opened: the chat list is told when leaving changed it.
    QString _draftAtOpen;
    NotifierCallback _onChatsUpdated;
    NotifierCallback _onMessagesUpdated;
};

Q_DECLARE_METATYPE(ChatPtr)
