#include "CliCommands.h"
#include "ExitCode.h"
#include "JsonLines.h"

#include "EntityManagers/MessageManager.h"
#include "Session/LoginManager.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Not a coroutine on purpose: the call is made outside any coroutine frame, since g++ 12 destroys a
// lambda that is turned into a std::function inside a co_await expression twice.
QCoro::Task<Response> postWithRelogin(qint64 chatId, QString text, std::optional<QStringList> filenames,
                                      std::optional<QList<QByteArray>> filesData,
                                      std::optional<qint64> quoteId, std::optional<qint64> replyToId) {
    return LoginManager::defaultManager().loginIfFailed(
        [chatId, text = std::move(text), filenames = std::move(filenames), filesData = std::move(filesData),
         quoteId, replyToId] {
            return MessageManager::defaultManager().postMessage(chatId, text, filenames, filesData, quoteId,
                                                                replyToId);
        });
}

} // namespace

QCoro::Task<int> CliCommands::send(CliCommand command) {
    // Both lists stay unset without files. In the loop each file adds one entry to both, so a name
    // and its data share an index.
    std::optional<QStringList> filenames;
    std::optional<QList<QByteArray>> filesData;
    for (const QString &path : command.files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            co_return failed(QStringLiteral("cannot read the file %1: %2").arg(path, file.errorString()));
        }
        filenames = filenames.value_or(QStringList()) << QFileInfo(path).fileName();
        filesData = filesData.value_or(QList<QByteArray>()) << file.readAll();
    }

    // The chat id must already be set here, as it is dereferenced without a check.
    const qint64 chatId = *command.chatId;
    const Response response = co_await postWithRelogin(chatId, command.text, filenames, filesData,
                                                       command.quoteId, command.replyToId);
    if (!response.success()) {
        co_return failed(QStringLiteral("sending the message"), response);
    }
    const auto message = response.getElement(QStringLiteral("message"));
    const MessagePtr parsed = message && message->isObject()
                                  ? MessageManager::defaultManager().parseMessage(chatId, message->toObject())
                                  : nullptr;
    // The post has already succeeded at this point, so the error text says so; repeating the
    // command would send the message twice.
    if (!parsed) {
        co_return failed(QStringLiteral("the message was sent, but the answer does not show it"));
    }
    JsonLines::print(JsonLines::entityFields(QStringLiteral("message"), *parsed));
    co_return exitSuccess;
}
