#include "Session/AccountStore.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "Logging/LogCategories.h"
#include "Net/Request.h"
#include "Store/AccountFiles.h"
#include "Store/LocalStore.h"

QCoro::Task<> AccountStore::openForOwnUser() {
    const qint64 userId = UserManager::defaultManager().ownUserId();
    if (userId <= 0)
        co_return;
    LocalStore &store = LocalStore::defaultStore();
    if (store.root().isEmpty())
        co_return; // a program without a store of its own
    const QString host = Request::configuration().serviceAddress;
    const QString directory = store.root() + QLatin1Char('/') + AccountFiles::directoryName(host, userId);
    if (store.accountDirectory() == directory)
        co_return;
    if (store.isOpen()) {
        // Another user signed in without signing out first: nothing of the first may show.
        MessageManager::defaultManager().clearDrafts();
    }
    QCoro::Task<StartSnapshot> opening = store.openAccount(host, userId);
    const StartSnapshot snapshot = co_await std::move(opening);
    if (!snapshot.opened)
        co_return;
    const QList<qint64> restored = MessageManager::defaultManager().restoreDrafts(snapshot.drafts);
    if (restored.isEmpty())
        co_return;
    ChatManager &chats = ChatManager::defaultManager();
    for (const qint64 chatId : restored)
        chats.markChanged(chatId);
    chats.publishChanges();
}

QCoro::Task<> AccountStore::wipe() {
    MessageManager::defaultManager().clearDrafts();
    QCoro::Task<bool> wiping = LocalStore::defaultStore().wipeAccount();
    co_await std::move(wiping);
}
