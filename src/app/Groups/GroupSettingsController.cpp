/*
 * Saves a group's name and picture, for a new group as well as for an existing one. submit()
 * starts save(), which turns the picture selection into upload values through pictureUpload(),
 * then hands them with the name to ChatManager and reports the outcome by signal or error text.
 * Whether group() is null picks between creating and updating. save() suspends twice, so it looks
 * at a QPointer before touching the controller again.
 */
#include "GroupSettingsController.h"

#include "ChatController.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "Logging/LogCategories.h"

#include <QPointer>

namespace {
// The picture a save sends: a chosen file by name and content, or an empty content for a picture
// that was removed, or nothing at all for a picture left as it was.
struct PictureUpload {
    std::optional<QString> fileName;
    std::optional<QString> base64Data;
};

// The selection comes by value, so the coroutine keeps its own copy while it is suspended. A
// chosen file wins over the removed flag, which counts only when the selection is empty.
QCoro::Task<PictureUpload> pictureUpload(QList<SelectedFile> selection, bool removed) {
    PictureUpload upload;
    if (selection.isEmpty()) {
        if (removed) {
            // An engaged optional holding an empty string means removed; leaving it as nullopt
            // means unchanged.
            upload.base64Data = QString();
        }
        co_return upload;
    }
    upload.fileName = FileSelectManager::fileNameOf(selection.first().path);
    try {
        QCoro::Task<QList<QByteArray>> reading = FileSelectManager::readFileData({selection.first()});
        const QList<QByteArray> data = co_await std::move(reading);
        upload.base64Data = QString::fromLatin1(data.value(0).toBase64());
    } catch (const std::exception &error) {
        // The group is saved without the picture.
        qCWarning(lcUi).noquote() << "could not read the picture:" << error.what();
    }
    co_return upload;
}
} // namespace

GroupSettingsController::GroupSettingsController(QObject *parent)
    : GroupScreenController(parent)
    , _picture(new ImageSelection(this)) {
    // canSubmit() also depends on busy(), so a change of busy has to be passed on as a change of
    // canSubmit.
    connect(this, &GroupScreenController::busyChanged, this, &GroupSettingsController::canSubmitChanged);
}

void GroupSettingsController::setUsers(const QVariant &users) {
    _users = users.value<UserList>();
    emit usersChanged();
}

void GroupSettingsController::setName(const QString &name) {
    if (name == _name) {
        return;
    }
    // Taken before the name changes, so that the signal goes out only when the answer flips: from
    // "" to "A" it does, from "A" to "AB" it does not.
    const bool could = canSubmit();
    _name = name;
    emit nameChanged();
    if (could != canSubmit()) {
        emit canSubmitChanged();
    }
}

void GroupSettingsController::showGroup(const ChatPtr &group) {
    setName(group->name());
    _picture->setCurrentUrl(group->imageURL().value_or(QString()));
}

void GroupSettingsController::submit() {
    // The send key can call this at any time, so the condition is tested again here; it also keeps
    // a second save from starting while one is busy.
    if (canSubmit()) {
        startDetached(save(), QStringLiteral("saving the group"));
    }
}

QCoro::Task<> GroupSettingsController::save() {
    const QPointer<GroupSettingsController> self(this);
    setErrorText({});
    setBusy(true);
    FileSelectManager &files = _picture->files();
    ChatPtr result;
    // Held in a local for the whole save, so the choice between update and create and the handling
    // of the result agree.
    const ChatPtr edited = group();
    try {
        QCoro::Task<PictureUpload> preparing = pictureUpload(files.selectedFiles(), files.imageRemoved());
        const PictureUpload upload = co_await std::move(preparing);
        if (!self) {
            co_return;
        }
        ChatManager &chats = ChatManager::defaultManager();
        QCoro::Task<ChatPtr> saving =
            edited ? chats.updateGroupChat(edited, upload.base64Data, _name, upload.fileName)
                   : chats.createGroupChat(_name, _users, upload.base64Data, upload.fileName);
        result = co_await std::move(saving);
    } catch (const std::exception &error) {
        qCWarning(lcUi).noquote() << "could not save the group:" << error.what();
    }
    // Reached after success and after an exception alike, so this one test covers both before
    // members are used.
    if (!self) {
        co_return;
    }
    setBusy(false);
    // An exception leaves result null, so it ends here just like a null answer.
    if (!result) {
        if (edited) {
            showSaveFailed();
        } else {
            setErrorText(tr("Could not create the group"));
        }
    } else if (edited) {
        // The picture has been sent; without this the next save would upload it again.
        files.clearSelection();
        emit saved();
    } else {
        emit groupCreated(double(result->id()), QVariant::fromValue(result));
    }
}
