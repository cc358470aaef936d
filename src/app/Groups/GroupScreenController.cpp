/*
 * Holds the record a group screen was given and the state of its request, signalling only real
 * changes. A new record reaches the subclass through showGroup before chatChanged is emitted.
 */
#include "GroupScreenController.h"

#include "ChatController.h"
#include "EntityManagers/ChatManager.h"

QVariant GroupScreenController::chatRecord() const {
    return QVariant::fromValue(_record);
}

void GroupScreenController::setChatRecord(const QVariant &chat) {
    // A variant that holds no ChatPtr gives null, which means a new group.
    const ChatPtr record = chat.value<ChatPtr>();
    if (record == _record) {
        return;
    }
    _record = record;
    if (_record) {
        showGroup(group());
    }
    emit chatChanged();
}

ChatPtr GroupScreenController::group() const {
    if (!_record) {
        return nullptr;
    }
    // Looked up on each call, so the result can be a different object from _record with the same
    // id.
    const ChatPtr stored = ChatManager::defaultManager().getById(_record->id());
    return stored ? stored : _record;
}

void GroupScreenController::setBusy(bool busy) {
    if (busy != _busy) {
        _busy = busy;
        emit busyChanged();
    }
}

void GroupScreenController::setErrorText(const QString &text) {
    if (text != _errorText) {
        _errorText = text;
        emit errorTextChanged();
    }
}

void GroupScreenController::showSaveFailed() {
    setErrorText(tr("Could not save the changes"));
}
