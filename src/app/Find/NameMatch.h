#pragma once

#include <QString>

// How the quick switcher and the chat-list filter find a name by a few typed letters: the letters
// may stand anywhere in the name, and neither case nor accents count ("prod" finds "Product team",
// "zoe" finds "Zoë", "ZOË" finds "zoe").
namespace NameMatch {
// The name as it is compared: case-folded, accents and other combining marks removed. Fold every
// name once and compare the folded forms when many names meet the same query.
QString folded(const QString &text);
// Whether the folded query stands somewhere in the folded name; an empty query matches every name.
bool foldedContains(const QString &foldedName, const QString &foldedQuery);
bool matches(const QString &name, const QString &query);
} // namespace NameMatch
