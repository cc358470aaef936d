/*
 * Carries a message from the composer to the service through one queue, held in memory and, while
 * a store is open, on disk as well. enqueue, retry, resume and the settle timer all start drain,
 * which works through one chat's entries in a row while other chats have a drain of their own. An
 * entry goes from pending to sending, then leaves the list through finish or stays as failed until
 * retry or remove. drain and enqueue compare _generation after their waits, because clear may have
 * run in between.
 */
#include "EntityManagers/OutboxManager.h"

#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/OutboxReconcile.h"
#include "EntityManagers/UserManager.h"
#include "Files/FileSelectManager.h"
#include "Logging/LogCategories.h"
#include "Net/ApiSession.h"
#include "Store/LocalStore.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <QUuid>

namespace {
// Counts from the first call in this process, so the values can be compared only within one run. A
// change of the system time does not move them.
qint64 monotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// Answers that may have come after the message was stored: the outcome is unknown.
bool outcomeUnknown(const Response &response) {
    switch (response.errorCode()) {
    case Response::noAnswerCode:
    case Response::genericFailureCode:
    case Response::sessionNotAcceptedCode:
    case 1429: // busy: the service asks to be asked again
    case 1500: // an internal error, or a gateway's
        return true;
    // Any other code counts as a refusal: the entry turns failed and waits for the user instead of
    // being settled.
    default:
        return false;
    }
}

QString refusalText(const Response &response) {
    // A missing or empty status message falls through to the code, so 1400 without a text reads
    // "refused with code 1400".
    if (const auto status = response.getElement(QStringLiteral("status"))) {
        QString message = status->toObject().value(QStringLiteral("message")).toString();
        if (!message.isEmpty())
            return message;
    }
    return QStringLiteral("refused with code %1").arg(response.errorCode());
}
} // namespace

OutboxManager &OutboxManager::defaultManager() {
    static OutboxManager manager;
    return manager;
}

QCoro::Task<bool> OutboxManager::enqueue(qint64 chatId, QString text, std::optional<qint64> quoteId,
                                         std::optional<qint64> replyToId, QList<SelectedFile> files) {
    OutboxEntry entry;
    entry.localId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.chatId = chatId;
    entry.text = text;
    entry.quoteId = quoteId;
    entry.replyToId = replyToId;
    entry.createdMs = QDateTime::currentMSecsSinceEpoch();
    // Taken before the first wait, so that a clear during the file read or the store write is
    // noticed below.
    const quint64 generation = _generation;
    // Read here, so that a file that cannot be read stops the send while the composer still has it.
    QList<SelectedFile> copies;
    if (!files.isEmpty()) {
        QCoro::Task<QList<QByteArray>> reading = FileSelectManager::readFileData(files);
        const QList<QByteArray> data = co_await std::move(reading);
        for (qsizetype index = 0; index < files.size() && index < data.size(); ++index)
            copies.append(SelectedFile{FileSelectManager::fileNameOf(files.at(index).path), data.at(index)});
    }
    LocalStore &store = LocalStore::defaultStore();
    if (store.isOpen()) {
        QCoro::Task<std::optional<OutboxEntry>> adding = store.addOutboxEntry(entry, copies);
        const std::optional<OutboxEntry> kept = co_await std::move(adding);
        if (!kept) {
            qCWarning(lcStore) << "the message of chat" << chatId << "could not be written to the outbox";
            co_return false;
        }
        // entry.files was still empty up to here; the entry that comes back from the store takes
        // over, and post reads its file names and paths from it.
        entry = *kept;
    } else {
        // Without a store the bare name serves as both name and path, and the bytes wait in
        // _memoryFiles under the local id, where post looks first.
        for (const SelectedFile &copy : std::as_const(copies))
            entry.files.append({copy.path, copy.path});
        _memoryFiles.insert(entry.localId, copies);
    }
    if (generation != _generation)
        co_return false; // signed out meanwhile
    // The entry must be in the list before drain is called, since drain finds its work there. If a
    // drain of this chat is already running, the new call returns at once and the running loop
    // reaches the entry.
    _entries.append(entry);
    emit entriesChanged(chatId);
    startDetached(drain(chatId), QStringLiteral("sending the outbox"));
    // True means kept, not sent: the sending runs on its own and reports through the signals.
    co_return true;
}

QList<OutboxEntry> OutboxManager::entries(qint64 chatId) const {
    QList<OutboxEntry> result;
    for (const OutboxEntry &entry : _entries) {
        if (entry.chatId == chatId)
            result.append(entry);
    }
    return result;
}

void OutboxManager::restore(const QList<OutboxEntry> &entries) {
    QSet<qint64> chats;
    for (const OutboxEntry &entry : entries) {
        // An entry already in memory wins over the stored one, so restoring twice neither doubles
        // it nor sets its state back.
        if (find(entry.localId))
            continue;
        _entries.append(entry);
        chats.insert(entry.chatId);
        // An attempt of the last run may still be under way at the service: it gets the same time
        // to finish as one of this run before the chat is read to settle it.
        if (entry.state == OutboxState::sending)
            _attemptStarted.insert(entry.localId, monotonicMs());
    }
    // Restored entries can be older than ones enqueued before them, and nextToSend takes the first
    // match in the list, so the whole list is put in order of creation. Entries of the same
    // millisecond keep their relative order.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const OutboxEntry &a, const OutboxEntry &b) { return a.createdMs < b.createdMs; });
    for (const qint64 chatId : std::as_const(chats))
        emit entriesChanged(chatId);
}

void OutboxManager::resume() {
    QSet<qint64> chats;
    // The chats are gathered first because a drain starts running as soon as it is called and may
    // change _entries, which this loop is still walking. A chat with nothing but failed entries is
    // left alone.
    for (const OutboxEntry &entry : std::as_const(_entries)) {
        if (entry.state != OutboxState::failed)
            chats.insert(entry.chatId);
    }
    for (const qint64 chatId : std::as_const(chats))
        startDetached(drain(chatId), QStringLiteral("sending the outbox"));
}

void OutboxManager::retry(const QString &localId) {
    const OutboxEntry *found = find(localId);
    if (!found || found->state != OutboxState::failed)
        return;
    // A copy, because found points into the list that the calls below change.
    OutboxEntry entry = *found;
    // Pending has to be in memory before drain is called, as nextToSend passes over failed
    // entries. The watermark of the first attempt stays as it is.
    entry.state = OutboxState::pending;
    entry.lastError.clear();
    replace(entry);
    startDetached(save(entry), QStringLiteral("saving an outbox entry"));
    startDetached(drain(entry.chatId), QStringLiteral("sending the outbox"));
}

void OutboxManager::remove(const QString &localId) {
    const OutboxEntry *found = find(localId);
    // One being sent may be on the service already: only a refused one can be given up.
    if (!found || found->state != OutboxState::failed)
        return;
    // Copied out first: removeIf leaves found dangling, and the signal still needs the chat.
    const qint64 chatId = found->chatId;
    _entries.removeIf([&localId](const OutboxEntry &entry) { return entry.localId == localId; });
    _memoryFiles.remove(localId);
    LocalStore::defaultStore().removeOutboxEntry(localId);
    emit entriesChanged(chatId);
}

void OutboxManager::clear() {
    // Drains, enqueues and settle timers of the old session hold the earlier number and compare it
    // when they wake.
    ++_generation;
    QSet<qint64> chats;
    for (const OutboxEntry &entry : std::as_const(_entries))
        chats.insert(entry.chatId);
    _entries.clear();
    _memoryFiles.clear();
    _attemptStarted.clear();
    _settledIds.clear();
    // A drain stopped by the new generation does not take its own mark away, so the marks are
    // dropped here; a mark left behind would keep the next session from sending in that chat.
    _draining.clear();
    for (const qint64 chatId : std::as_const(chats))
        emit entriesChanged(chatId);
}

// The pointer goes into _entries and holds only until that list changes, so callers copy what they
// need before they change it.
const OutboxEntry *OutboxManager::find(const QString &localId) const {
    for (const OutboxEntry &entry : _entries) {
        if (entry.localId == localId)
            return &entry;
    }
    return nullptr;
}

// A sending entry is returned too, so one whose outcome is open holds back the later messages of
// its chat. A failed one is passed over and the later ones go on.
const OutboxEntry *OutboxManager::nextToSend(qint64 chatId) const {
    for (const OutboxEntry &entry : _entries) {
        if (entry.chatId == chatId && entry.state != OutboxState::failed)
            return &entry;
    }
    return nullptr;
}

// An entry that has left the list meanwhile is not brought back: without a match nothing changes
// and no signal goes out.
void OutboxManager::replace(const OutboxEntry &entry) {
    for (OutboxEntry &kept : _entries) {
        if (kept.localId == entry.localId) {
            kept = entry;
            emit entriesChanged(entry.chatId);
            return;
        }
    }
}

void OutboxManager::settleLater(qint64 chatId, const QString &localId) {
    // With a delay of 5000 ms and an attempt begun 1800 ms ago, 3200 ms are left and the timer is
    // set to 3201. The extra millisecond puts the wake-up past the strict comparison in
    // attemptedRecently; a time already over is raised to 0 and gives 1 ms. A timer that fires
    // early only leads back here through drain.
    const qint64 left = _settleDelay.count() - (monotonicMs() - _attemptStarted.value(localId));
    const quint64 generation = _generation;
    QTimer::singleShot(std::max<qint64>(left, 0) + 1, this, [this, chatId, generation] {
        if (generation == _generation)
            startDetached(drain(chatId), QStringLiteral("sending the outbox"));
    });
}

bool OutboxManager::attemptedRecently(const QString &localId) const {
    // An entry with no recorded start counts as not recent and is settled at once. With a delay of
    // 5000 ms, 4999 ms is still recent and 5000 ms is not.
    const auto started = _attemptStarted.constFind(localId);
    return started != _attemptStarted.cend() && monotonicMs() - *started < _settleDelay.count();
}

QCoro::Task<bool> OutboxManager::save(OutboxEntry entry) {
    // Memory changes before the first wait, so the new state shows at once and stays even when the
    // disk write fails.
    replace(entry);
    LocalStore &store = LocalStore::defaultStore();
    if (!store.isOpen())
        co_return true;
    QCoro::Task<bool> updating = store.updateOutboxEntry(entry);
    co_return co_await std::move(updating);
}

QCoro::Task<> OutboxManager::drain(qint64 chatId) {
    if (_draining.contains(chatId))
        co_return; // the running sender takes the new entry in its turn
    // No wait lies between the check and this insert, so two calls on the same thread cannot both
    // become the chat's sender.
    _draining.insert(chatId);
    const quint64 generation = _generation;
    while (generation == _generation) {
        // Looked up afresh on each pass, because entries may be added, retried or removed during
        // the waits. The entry is then copied, as the pointer would not outlive them.
        const OutboxEntry *next = nextToSend(chatId);
        if (!next)
            break;
        OutboxEntry entry = *next;
        if (entry.state == OutboxState::sending) {
            // An earlier attempt ended without a word: settle it before anything goes out again.
            if (attemptedRecently(entry.localId)) {
                settleLater(chatId, entry.localId);
                break;
            }
            QCoro::Task<Settled> settling = settle(entry);
            const Settled settled = co_await std::move(settling);
            // After a failed read the entry stays sending and this chat sends nothing more until
            // another drain starts, for instance from resume.
            if (generation != _generation || settled == Settled::unknown)
                break;
            // When sent, finish has already dropped the entry and the next one is taken. When
            // absent, the same entry goes on below and is posted again with its old watermark and
            // local id.
            if (settled == Settled::sent)
                continue;
        }
        // Filled before the first attempt and then kept. If the newest id was 40 then and the lost
        // attempt was stored as 41, a fresh watermark of 41 would make sentCopy pass over that
        // very message.
        if (!entry.watermark) {
            QCoro::Task<bool> filling = fillWatermark(entry);
            if (!co_await std::move(filling) || generation != _generation)
                break;
        }
        entry.state = OutboxState::sending;
        ++entry.attempts;
        _attemptStarted.insert(entry.localId, monotonicMs());
        // Marked before the post goes out: a kill during the post leaves an entry to settle.
        QCoro::Task<bool> saving = save(entry);
        // A mark that did not reach the disk stops the send: after a kill the entry would look as
        // if it had never been tried and would be posted without being settled.
        if (!co_await std::move(saving) || generation != _generation)
            break;
        QCoro::Task<Response> posting = ApiSession::sendWithRelogin([this, entry] { return post(entry); });
        const Response response = co_await std::move(posting);
        if (generation != _generation)
            break;
        // Success alone is not enough: the answer must hold a message with a positive id, since
        // finish stores that message and reports its id.
        const std::optional<QJsonValue> message = response.getElement(QStringLiteral("message"));
        if (response.success() && message &&
            message->toObject().value(QStringLiteral("id")).toInteger() > 0) {
            finish(entry, message->toObject());
            continue;
        }
        if (outcomeUnknown(response)) {
            // The state stays sending, which sends the next drain through the settle branch above.
            qCInfo(lcStore) << "the message" << entry.localId << "got no clear answer; it is settled later";
            break;
        }
        entry.state = OutboxState::failed;
        entry.lastError = refusalText(response);
        qCWarning(lcStore).noquote() << "the service refused message" << entry.localId << ":"
                                     << entry.lastError;
        // The result is not needed. Memory already says failed, and if the disk still says
        // sending, a later run settles the entry before posting it again.
        QCoro::Task<bool> failing = save(entry);
        co_await std::move(failing);
    }
    // After a clear the set belongs to the new session, which may have its own drain for this
    // chat; removing that mark would let a second sender in.
    if (generation == _generation)
        _draining.remove(chatId);
}

QCoro::Task<bool> OutboxManager::fillWatermark(OutboxEntry &entry) {
    MessageManager &messages = MessageManager::defaultManager();
    QList<MessagePtr> known = messages.getAllMessagesOrdered(entry.chatId);
    if (known.isEmpty()) {
        // A chat never opened in this run: its newest messages tell where this one will stand.
        QCoro::Task<Response> fetching = messages.fetchMessages(entry.chatId);
        const Response response = co_await std::move(fetching);
        // The watermark stays unset and drain stops with the entry still pending, so nothing is
        // posted that could not be settled later.
        if (!response.success())
            co_return false;
        known = messages.getAllMessagesOrdered(entry.chatId);
    }
    // Ids 12, 40 and 37 give 40. A chat that is empty even after the read gives 0, so any message
    // with a positive id counts as newer.
    qint64 newest = 0;
    for (const MessagePtr &message : std::as_const(known))
        newest = std::max(newest, message->id());
    entry.watermark = newest;
    co_return true;
}

QCoro::Task<OutboxManager::Settled> OutboxManager::settle(const OutboxEntry &entry) {
    MessageManager &messages = MessageManager::defaultManager();
    const MessagePtr mark = messages.getMessage(entry.chatId, entry.watermark);
    std::optional<QString> since;
    if (mark && mark->sentTimestamp())
        since = QString::number(*mark->sentTimestamp());
    // Everything after the watermark when it is known here, else the newest page.
    QCoro::Task<Response> fetching = since ? messages.fetchMessages(entry.chatId, mark->id(), since)
                                           : messages.fetchMessages(entry.chatId);
    const Response response = co_await std::move(fetching);
    if (!response.success())
        co_return Settled::unknown;
    QList<MessagePtr> candidates = messages.getAllMessagesOrdered(entry.chatId);
    // For a reply, what getReactions holds for its target is searched too. A message found in both
    // lists does no harm, because sentCopy picks by lowest id.
    if (entry.replyToId)
        candidates += messages.getReactions(*entry.replyToId).values();
    const MessagePtr copy = OutboxReconcile::sentCopy(
        entry, candidates, UserManager::defaultManager().ownUserId(), _settledIds.value(entry.chatId));
    if (!copy)
        co_return Settled::absent;
    qCInfo(lcStore) << "the message" << entry.localId << "had arrived as" << copy->id();
    // The empty object makes finish skip storing, marking and entrySent, so the mark and the
    // signal follow here with the id of the copy. The entry is drain's own copy and stays valid
    // after the list has dropped it.
    finish(entry, QJsonObject());
    _settledIds[entry.chatId].insert(copy->id());
    emit entrySent(entry.chatId, entry.localId, copy->id());
    co_return Settled::sent;
}

QCoro::Task<Response> OutboxManager::post(OutboxEntry entry) {
    std::optional<QStringList> names;
    std::optional<QList<QByteArray>> data;
    if (!entry.files.isEmpty()) {
        QList<SelectedFile> selection = _memoryFiles.value(entry.localId);
        // Nothing in memory means the files are read from the stored paths; an entry without files
        // leaves both names and data unset.
        if (selection.isEmpty()) {
            for (const OutboxFile &file : std::as_const(entry.files))
                selection.append(SelectedFile{file.path, std::nullopt});
        }
        names.emplace();
        for (const OutboxFile &file : std::as_const(entry.files))
            names->append(file.name);
        QCoro::Task<QList<QByteArray>> reading = FileSelectManager::readFileData(selection);
        data = co_await std::move(reading);
    }
    // Trimmed the same way as in sentCopy: " hi " goes out as "hi" and is looked for as "hi" when
    // it has to be settled.
    QCoro::Task<Response> posting = MessageManager::defaultManager().postMessage(
        entry.chatId, entry.text.trimmed(), names, data, entry.quoteId, entry.replyToId, entry.localId);
    co_return co_await std::move(posting);
}

// The message the service answered with (empty when a read found it) takes the entry's place.
void OutboxManager::finish(const OutboxEntry &entry, const QJsonObject &message) {
    qint64 messageId = 0;
    if (!message.isEmpty()) {
        messageId = message.value(QStringLiteral("id")).toInteger();
        MessageManager::defaultManager().storeSentMessage(entry.chatId, message);
        // Marked as used, so that a later entry with the same text is not matched to this message.
        _settledIds[entry.chatId].insert(messageId);
    }
    _entries.removeIf([&entry](const OutboxEntry &kept) { return kept.localId == entry.localId; });
    _memoryFiles.remove(entry.localId);
    _attemptStarted.remove(entry.localId);
    LocalStore::defaultStore().removeOutboxEntry(entry.localId);
    emit entriesChanged(entry.chatId);
    if (messageId > 0)
        emit entrySent(entry.chatId, entry.localId, messageId);
}
