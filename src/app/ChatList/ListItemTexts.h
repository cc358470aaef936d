#pragma once

#include <QCoreApplication>
#include <QString>

class IListEntity;

// The second line of a list row: its text and whether it is drawn in the emphasised style (drafts,
// group notices, reactions).
struct ListSubLine {
    QString text;
    bool special = false;

    bool operator==(const ListSubLine &) const = default;
};

// The texts a list row shows for an entity, computed from the stores as they are now. They are plain
// functions so that the rows stay free of logic and the rules can be checked without a window.
class ListItemTexts {
    Q_DECLARE_TR_FUNCTIONS(ListItemView)

public:
    // The sub line: a chat's draft, creation, membership notice or reaction, a user's last-online
    // time, else the entity's own sub text (empty when it has none).
    static ListSubLine subLine(const IListEntity &entity);
    // The date at the right of the main line; empty when the entity has no time.
    static QString dateText(const IListEntity &entity);
    // The end of an event ("until 6:00 PM") shown after the sub text; empty for anything else.
    static QString untilText(const IListEntity &entity);
    // A chat that does not notify about new messages.
    static bool isMuted(const IListEntity &entity);

    // Up to two upper-case initials of a name: "-" for an empty name, empty when the name has no
    // letters or digits at all.
    static QString _getImageText(const QString &text);
    // The first code point of a word (a surrogate pair stays whole); empty for an empty word.
    static QString _firstCharacter(const QString &word);
};
