#pragma once

#include "Store/AccountFiles.h"
#include "Store/CacheDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

// An account's cache in a temporary directory, filled once with the chats and messages a benchmark
// makes: `chats` chats (numbered from 1), each with `messagesPerChat` messages.
struct CachedAccount {
    QTemporaryDir root;
    QString directory;

    CachedAccount(const QString &host, qint64 userId, int chats, int messagesPerChat,
                  const std::function<QByteArray(int chatId)> &chatJson,
                  const std::function<CachedMessage(int chatId, int index)> &message) {
        directory = root.filePath(AccountFiles::directoryName(host, userId));
        QDir().mkpath(directory);
        CacheDatabase cache;
        cache.open(AccountFiles::cachePath(directory));
        PendingCacheWrites writes;
        for (int chat = 1; chat <= chats; ++chat) {
            writes.records[CachedKind::chat].insert(chat,
                                                    CachedRecord{chat, chatJson(chat), 1765800000 + chat});
            for (int index = 1; index <= messagesPerChat; ++index) {
                const CachedMessage one = message(chat, index);
                writes.messages[chat].insert(one.id, one);
            }
        }
        cache.write(writes);
        cache.close();
    }
};
