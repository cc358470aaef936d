#pragma once

#include "Entities/Chat.h"
#include "Files/FileSelectManager.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <QUrl>

// The lower part of a conversation: the text being written (a mirror of the text field), what Enter
// does, the quoted message, the chosen files and sending. Sending hands the message to the outbox:
// the field empties once the message is written there, and a message that could not be written
// (a file that cannot be read, a disk that refuses) keeps its text, quote and files in the field;
// text typed meanwhile stays. The text and the
// quote are kept as the chat's draft a moment after the last change, and at once when the
// application quits, so that they outlive a crash.
class ComposerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a ChatController")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    // Files are being sent: the progress ring replaces the buttons.
    Q_PROPERTY(bool showProgress READ showProgress NOTIFY sendingChanged)
    Q_PROPERTY(bool hasQuote READ hasQuote NOTIFY quoteChanged)
    Q_PROPERTY(QString quoteAuthor READ quoteAuthor NOTIFY quoteChanged)
    Q_PROPERTY(QString quoteText READ quoteText NOTIFY quoteChanged)
    Q_PROPERTY(bool hasFiles READ hasFiles NOTIFY filesChanged)
    Q_PROPERTY(QString filesLabel READ filesLabel NOTIFY filesChanged)
    // Why files of the last choice or drop were left out (too large); empty when none was.
    Q_PROPERTY(QString filesError READ filesError NOTIFY filesChanged)
    // A small picture of the first chosen file when it is one; empty otherwise.
    Q_PROPERTY(QUrl filesPreview READ filesPreview NOTIFY filesChanged)
    // Files are dragged over the screen.
    Q_PROPERTY(bool dragging READ dragging WRITE setDragging NOTIFY draggingChanged)

public:
    explicit ComposerController(QObject *parent = nullptr);

    // The chat the text goes to: its id, 0 while it is still to be created with the first message,
    // and the record shown meanwhile (it names the person the chat will be with).
    void setChat(qint64 chatId, const ChatPtr &unsavedChat);

    QString text() const { return _text; }
    // The field's text changed (typed, pasted or replaced).
    void setText(const QString &text);
    bool sending() const { return _sending; }
    bool showProgress() const { return _showProgress; }
    bool hasQuote() const { return _quotedMessageId.has_value(); }
    QString quoteAuthor() const;
    QString quoteText() const;
    bool hasFiles() const { return _files.hasSelectedFiles(); }
    QString filesLabel() const;
    QString filesError() const { return _filesError; }
    QUrl filesPreview() const;
    bool dragging() const { return _dragging; }
    void setDragging(bool dragging);
    FileSelectManager &files() { return _files; }
    std::optional<qint64> quotedMessageId() const { return _quotedMessageId; }

    // A key reached the text field; true when it was taken (Enter that sends: no line feed).
    Q_INVOKABLE bool keyPressed(int key, int modifiers);
    Q_INVOKABLE void keyReleased();
    Q_INVOKABLE void send();
    Q_INVOKABLE void quote(qint64 messageId);
    Q_INVOKABLE void clearQuote();
    Q_INVOKABLE void chooseFiles();
    Q_INVOKABLE void clearFiles();
    // Files dropped onto the screen join the selection.
    Q_INVOKABLE void dropFiles(const QList<QUrl> &urls);
    // Ctrl+V: files or a picture on the clipboard join the selection; false when it holds only
    // text, which the field pastes itself.
    Q_INVOKABLE bool pasteFromClipboard();

    // How long after the last change the draft is kept; with the store's own write that stays
    // within 400 ms of the last keystroke.
    static constexpr int draftSaveDelayMs = 300;

    // The chat's draft goes into the field when the screen opens.
    void showDraft(const QString &draft, std::optional<qint64> quoteId = std::nullopt);
    // Keeps the text and the quote as the chat's draft now.
    void saveDraft();
    // Writes the message to the outbox (creating the chat first for a new person) and completes
    // once it is there or could not be.
    QCoro::Task<> sendMessage();

signals:
    void textChanged();
    // The field must show this text, with the caret at its end.
    void textReplaced(const QString &text);
    void sendingChanged();
    void quoteChanged();
    void filesChanged();
    void draggingChanged();
    // A message is in the outbox: the conversation shows it as pending.
    void messageSent();
    // The first message created the chat: it now has this id and record.
    void chatCreated(const ChatPtr &chat);

private:
    void replaceText(const QString &text);
    void setSending(bool sending, bool showProgress);
    // After a successful send: the sent text leaves the field, whatever was typed meanwhile stays.
    void removeSentText(const QString &sent);
    void scheduleDraftSave();

    qint64 _chatId = 0;
    ChatPtr _unsavedChat;
    QString _text;
    // Set by Shift on key-down and by an Enter that sends, cleared on key-up: a line feed typed
    // meanwhile does not send.
    bool _keyFlag = false;
    bool _sending = false;
    bool _showProgress = false;
    bool _dragging = false;
    std::optional<qint64> _quotedMessageId;
    FileSelectManager _files;
    QTimer _draftTimer;
    QString _filesError;
};
