/*
 * Derives the display texts of a list row from its entity: second line, dates, mute state and
 * initials. The functions keep no state of their own; they find the entity's concrete type by
 * dynamic_cast and fall back to its general texts. Missing dates and sub texts become empty
 * strings, so callers need not handle absent values.
 */
#include "ListItemTexts.h"

#include "Entities/Chat.h"
#include "Entities/Event.h"
#include "Entities/User.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "Localization/DateFormatter.h"

#include <QRegularExpression>

namespace {
// The first match wins: an unsent draft, then a chat without messages, a membership change, a
// reaction, and last the chat's own text. The flag in the result asks for the emphasised style.
ListSubLine chatSubLine(const Chat &chat) {
    const QString draft = MessageManager::defaultManager().getMessageDraft(chat.id());
    if (!draft.isEmpty()) {
        return {ListItemTexts::tr("Draft") + QStringLiteral(": ") + draft, true};
    }
    const MessagePtr latest = chat.getLatestContent();
    if (!latest) {
        if (chat.isGroup()) {
            return {ListItemTexts::tr("The group was created"), true};
        }
        return {chat.subText().value_or(QString()), false};
    }
    // Other action types fall through to the reaction test and the plain text below.
    if (const auto action = latest->actionType()) {
        const QString name = latest->actionUserName().value_or(QString());
        if (*action == Message::actionAdd) {
            return {name + ListItemTexts::tr(" was added to the group"), true};
        }
        if (*action == Message::actionRemove) {
            return {name + ListItemTexts::tr(" was removed from the group"), true};
        }
    }
    // An absent id and 0 both mean that the message is not a reply.
    if (latest->replyToID().value_or(0) >= 1) {
        const UserPtr sender = UserManager::defaultManager().getById(latest->senderID());
        const QString name = sender ? sender->displayName() : QString();
        // The reaction itself is the emoji text of the reply.
        return {name + QLatin1Char(' ') + ListItemTexts::tr("has reacted with %1").arg(latest->text()), true};
    }
    return {chat.subText().value_or(QString()), false};
}
} // namespace

ListSubLine ListItemTexts::subLine(const IListEntity &entity) {
    if (const auto *chat = dynamic_cast<const Chat *>(&entity)) {
        return chatSubLine(*chat);
    }
    if (const auto *user = dynamic_cast<const User *>(&entity)) {
        // Without a last online time the user gets the general sub text at the end.
        if (user->lastOnline()) {
            const QString when = DateFormatter::formatDate(user->lastOnline()).value_or(QString());
            return {tr("last online:") + QLatin1Char(' ') + when, false};
        }
    }
    return {entity.subText().value_or(QString()), false};
}

QString ListItemTexts::dateText(const IListEntity &entity) {
    DateFormatter::Options options;
    options.item = &entity;
    return DateFormatter::formatDate(entity.mainTime(), options).value_or(QString());
}

QString ListItemTexts::untilText(const IListEntity &entity) {
    const auto *event = dynamic_cast<const Event *>(&entity);
    if (!event || !event->endDate()) {
        return {};
    }
    DateFormatter::Options options;
    options.item = &entity;
    // Passing the end as well is what sets this text apart from dateText(), which formats the main
    // time alone.
    options.endDateTime = event->endDate();
    return DateFormatter::formatDate(event->startDate(), options).value_or(QString());
}

// False for anything that is not a chat.
bool ListItemTexts::isMuted(const IListEntity &entity) {
    const auto *chat = dynamic_cast<const Chat *>(&entity);
    return chat && !chat->notificationsEnabled();
}

// Gives the first characters of the first two words in upper case: "anna-maria berg" becomes
// "annamaria berg" and then "AB". One word gives one initial. The dash stands for empty text only;
// text of nothing but spaces gives an empty result.
QString ListItemTexts::_getImageText(const QString &text) {
    if (text.isEmpty()) {
        return QStringLiteral("-");
    }
    // Qt's engine does not know \p{Decimal_Number}; \p{Nd} is the same class.
    static const QRegularExpression signs(QStringLiteral("[^\\p{Alpha}\\p{Nd}\\s]+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression spaces(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QString cleaned = text;
    // Signs go before spaces are merged: "Tom & Ann" leaves two spaces, which would otherwise
    // split into an empty second word and lose the "A".
    cleaned.remove(signs);
    cleaned.replace(spaces, QStringLiteral(" "));
    const QStringList words = cleaned.trimmed().split(QLatin1Char(' '));
    QString initials = _firstCharacter(words.value(0)).toUpper();
    if (words.size() >= 2) {
        initials += _firstCharacter(words.value(1)).toUpper();
    }
    return initials;
}

QString ListItemTexts::_firstCharacter(const QString &word) {
    if (word.isEmpty()) {
        return {};
    }
    // A character beyond U+FFFF takes two QChars in UTF-16; cutting between them would leave half
    // a character.
    const int length = word.at(0).isHighSurrogate() && word.size() > 1 && word.at(1).isLowSurrogate() ? 2 : 1;
    return word.left(length);
}
