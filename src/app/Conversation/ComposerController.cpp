/*
 * Holds the text, quote and files of the message being written, and sends them. Edits arrive
 * through setText, which mirrors the field and restarts the draft timer; replaceText goes the
 * other way and pushes text into the field. _keyFlag, set by key presses, keeps setText from
 * sending on a line feed typed with Shift. A send copies what it needs, creates the chat if there
 * is none yet, writes to the outbox and only then takes the sent parts away, so a failed write
 * leaves them in place.
 */
#include "ComposerController.h"

#include "ClipboardAttachments.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/OutboxManager.h"
#include "EntityManagers/UserManager.h"
#include "Logging/LogCategories.h"
#include "Settings/SettingsManager.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>
#include <stdexcept>

namespace {
// The main Enter key reports Key_Return and the keypad's reports Key_Enter; both count.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

ComposerController::ComposerController(QObject *parent)
    : QObject(parent) {
    // A choice that keeps every file says nothing; one that left files out says which and why
    // (its error follows its success).
    _files.setSuccessCallback([this] {
        _filesError.clear();
        emit filesChanged();
    });
    _files.setErrorCallback([this] {
        _filesError = _files.errorText().value_or(QString());
        qCWarning(lcUi).noquote() << "error:" << _filesError;
        emit filesChanged();
    });
    _draftTimer.setSingleShot(true);
    _draftTimer.setInterval(draftSaveDelayMs);
    connect(&_draftTimer, &QTimer::timeout, this, &ComposerController::saveDraft);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &ComposerController::saveDraft);
}

void ComposerController::scheduleDraftSave() {
    // Starting a running timer restarts it, so a save comes 300 ms after the last change, however
    // many came before.
    _draftTimer.start();
}

void ComposerController::saveDraft() {
    // A pending timer would only save the same draft again, so a direct call cancels it.
    _draftTimer.stop();
    // A chat that is still to be created has id 0 and nothing to keep a draft under.
    if (_chatId != 0) {
        MessageManager::defaultManager().setDraft(_chatId, _text, _quotedMessageId);
    }
}

// With sendOnEnter on, Enter sends and Shift+Enter breaks the line; with it off, Enter breaks the
// line. Ctrl or Meta with Enter sends in both cases, even with Shift held.
bool ComposerController::keyPressed(int key, int modifiers) {
    const bool sendOnEnter = SettingsManager::defaultManager().sendOnEnter();
    const bool shift = modifiers & Qt::ShiftModifier;
    if (shift) {
        _keyFlag = true;
    }
    if (!isEnter(key)) {
        return false;
    }
    const bool command = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    if (!command && (!sendOnEnter || shift)) {
        return false; // the field inserts a line feed
    }
    // Set before send(), so that text changes reaching setText before the key is released cannot
    // start another send.
    _keyFlag = true;
    send();
    return true;
}

void ComposerController::keyReleased() {
    _keyFlag = false;
}

// A line feed that arrives as text (pasted, or from an input method) sends like Enter would.
void ComposerController::setText(const QString &text) {
    // After replaceText the field may write the same text back; it stops here, without a second
    // signal or a draft save.
    if (text == _text) {
        return;
    }
    const QString last = _text;
    _text = text;
    emit textChanged();
    scheduleDraftSave();
    if (!SettingsManager::defaultManager().sendOnEnter() || _keyFlag) {
        return;
    }
    // "hi" becoming "hi\n" grows by one and sends "hi". A pasted "a\nb\n" grows by four and stays
    // as text. The count of line feeds must rise too: typing x in front of "a\n" also grows by one
    // and ends in a line feed, but adds none.
    const qsizetype grown = text.size() - last.size();
    if ((grown == 1 || grown == 2) && text.endsWith(QLatin1Char('\n')) &&
        text.count(QLatin1Char('\n')) > last.count(QLatin1Char('\n'))) {
        // Must come before send(), which takes its text from _text.
        replaceText(text.trimmed());
        send();
    }
}

void ComposerController::replaceText(const QString &text) {
    if (text != _text) {
        _text = text;
        emit textChanged();
    }
    // Emitted even when _text is unchanged, because the field may show something else.
    emit textReplaced(text);
}

// Changes only the target. Text, quote and files stay, as sendMessage relies on when it calls this
// halfway through a send.
void ComposerController::setChat(qint64 chatId, const ChatPtr &unsavedChat) {
    _chatId = chatId;
    _unsavedChat = unsavedChat;
}

// Schedules no draft save, since what is shown here is the draft already kept.
void ComposerController::showDraft(const QString &draft, std::optional<qint64> quoteId) {
    replaceText(draft);
    if (quoteId != _quotedMessageId) {
        _quotedMessageId = quoteId;
        emit quoteChanged();
    }
}

void ComposerController::send() {
    startDetached(sendMessage(), QStringLiteral("sending a message"));
}

// The message goes to the outbox, which sends it; the composer lets go of it once it is written
// there. The chat of a new person is created first, and that goes on when the screen closes
// meanwhile: the message is written ahead all the same.
QCoro::Task<> ComposerController::sendMessage() {
    // One send at a time: _sending is set before the first co_await, so a second call cannot slip
    // in between.
    if (_sending) {
        co_return;
    }
    // The controller may be destroyed during a co_await. Everything needed afterwards is copied
    // into locals now, and members are touched later only after checking self.
    const QPointer<ComposerController> self(this);
    // The untrimmed text is kept as well, because removeSentText has to find exactly what stood in
    // the field.
    const QString sentText = _text;
    const QString trimmed = sentText.trimmed();
    qint64 chatId = _chatId;
    const QList<SelectedFile> selection = _files.selectedFiles();
    const std::optional<qint64> quoteId = _quotedMessageId;
    const ChatPtr unsavedChat = _unsavedChat;
    if (trimmed.isEmpty() && selection.isEmpty()) {
        co_return;
    }
    setSending(true, !selection.isEmpty());
    try {
        if (chatId == 0) {
            if (const UserPtr other = unsavedChat ? unsavedChat->getOtherUser() : nullptr) {
                QCoro::Task<ChatPtr> creating = ChatManager::defaultManager().createChat(other);
                const ChatPtr created = co_await std::move(creating);
                if (created) {
                    chatId = created->id();
                    // The local chatId carries the new id on even when the controller is gone.
                    // While it lives, setChat runs before the signal, so listeners find the new
                    // chat in place, and a retry after a failed write does not create a second
                    // chat.
                    if (self) {
                        setChat(chatId, created);
                        emit chatCreated(created);
                    }
                    // Not awaited: writing the message does not wait for the updates.
                    startDetached(EntityManager::defaultManager().fetchAll(true),
                                  QStringLiteral("fetching updates"));
                }
            }
        }
        // Reached when there is no other user to create a chat with, or creation gave no chat. The
        // catch below logs it and the composer keeps its content.
        if (chatId == 0) {
            throw std::runtime_error("Could not create chat!");
        }
        QCoro::Task<bool> writing =
            OutboxManager::defaultManager().enqueue(chatId, trimmed, quoteId, std::nullopt, selection);
        const bool written = co_await std::move(writing);
        if (written && self) {
            removeSentText(sentText);
            clearQuote();
            clearFiles();
            // Whatever was typed during the send is the draft now; the sent text is not.
            saveDraft();
            emit messageSent();
        }
    } catch (const std::exception &error) {
        qCWarning(lcUi).noquote() << error.what();
    }
    // Runs after success and failure alike; otherwise _sending would block every later send.
    if (self) {
        setSending(false, false);
    }
}

// If "hello" was sent and the field now holds "hello and more", "and more" remains. Text typed in
// front of the sent words is kept too, by the search further on.
void ComposerController::removeSentText(const QString &sent) {
    QString remaining = _text;
    if (remaining.startsWith(sent)) {
        remaining.remove(0, sent.size());
    } else if (const qsizetype at = remaining.indexOf(sent); at >= 0) {
        remaining.remove(at, sent.size());
    } else {
        return; // the sent words were edited meanwhile: nothing is taken away
    }
    // What was typed during the send starts the next message.
    qsizetype start = 0;
    while (start < remaining.size() && remaining.at(start).isSpace()) {
        ++start;
    }
    replaceText(remaining.mid(start));
}

void ComposerController::setSending(bool sending, bool showProgress) {
    _sending = sending;
    // Progress is never shown without a send, whatever the caller passes.
    _showProgress = sending && showProgress;
    emit sendingChanged();
}

void ComposerController::quote(qint64 messageId) {
    _quotedMessageId = messageId;
    emit quoteChanged();
    scheduleDraftSave();
}

// Without a quote nothing happens, so no needless draft save is scheduled.
void ComposerController::clearQuote() {
    if (_quotedMessageId) {
        _quotedMessageId.reset();
        emit quoteChanged();
        scheduleDraftSave();
    }
}

QString ComposerController::quoteAuthor() const {
    const MessagePtr quoted = MessageManager::defaultManager().getMessage(_chatId, _quotedMessageId);
    const UserPtr author = quoted ? UserManager::defaultManager().getById(quoted->senderID()) : nullptr;
    return author ? author->displayName() : QString();
}

QString ComposerController::quoteText() const {
    const MessagePtr quoted = MessageManager::defaultManager().getMessage(_chatId, _quotedMessageId);
    return quoted ? quoted->text() : QString();
}

QString ComposerController::filesLabel() const {
    // One file shows its name; three show "3 file attachments".
    const QStringList names = _files.getSelectedFilenames();
    return names.size() == 1 ? names.first() : tr("%1 file attachments").arg(names.size());
}

// Ignored during a send, because its clearFiles() would also drop files chosen meanwhile.
void ComposerController::chooseFiles() {
    if (!_sending) {
        startDetached(_files.showFileSelect(), QStringLiteral("choosing files"));
    }
}

void ComposerController::clearFiles() {
    _files.clearSelection();
    _filesError.clear();
    emit filesChanged();
}

void ComposerController::dropFiles(const QList<QUrl> &urls) {
    // A drop ends the drag, so the flag is cleared here.
    setDragging(false);
    QList<SelectedFile> dropped;
    for (const QUrl &url : urls) {
        // Web addresses and other non-local URLs are skipped, as they have no path on disk.
        if (url.isLocalFile()) {
            dropped.append(SelectedFile{url.toLocalFile(), std::nullopt});
        }
    }
    _files.droppedFiles(dropped);
}

bool ComposerController::pasteFromClipboard() {
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    // False leaves the paste to the text field.
    if (_sending || !clipboard) {
        return false;
    }
    std::optional<ClipboardAttachments::Pasted> pasted =
        ClipboardAttachments::take(*clipboard, ClipboardAttachments::pictureDirectory());
    if (!pasted) {
        return false;
    }
    // An error still counts as handled: the reason is shown through filesError and the field
    // pastes nothing.
    if (!pasted->error.isEmpty()) {
        _filesError = pasted->error;
        qCWarning(lcUi).noquote() << "error:" << _filesError;
        emit filesChanged();
    } else {
        _files.droppedFiles(pasted->files);
    }
    return true;
}

QUrl ComposerController::filesPreview() const {
    // Must come first: first() may not be called on an empty list.
    if (!hasFiles()) {
        return {};
    }
    const QString path = _files.selectedFiles().first().path;
    // The format is empty when Qt cannot read the file as an image, and then there is no preview.
    const bool picture = !QImageReader::imageFormat(path).isEmpty();
    return picture ? QUrl::fromLocalFile(path) : QUrl();
}

void ComposerController::setDragging(bool dragging) {
    if (dragging != _dragging) {
        _dragging = dragging;
        emit draggingChanged();
    }
}
