#include "NameMatch.h"

#include <QHash>

namespace {
// Letters that people read as a base letter with a mark but that Unicode does not decompose.
const QHash<QChar, QString> &lettersWithoutDecomposition() {
    static const QHash<QChar, QString> letters{
        {QChar(0x00df), QStringLiteral("ss")}, // ß
        {QChar(0x00e6), QStringLiteral("ae")}, // æ
        {QChar(0x0153), QStringLiteral("oe")}, // œ
        {QChar(0x00f8), QStringLiteral("o")},  // ø
        {QChar(0x0142), QStringLiteral("l")},  // ł
        {QChar(0x0111), QStringLiteral("d")},  // đ
        {QChar(0x0131), QStringLiteral("i")},  // dotless ı
    };
    return letters;
}
} // namespace

namespace NameMatch {

QString folded(const QString &text) {
    // Decomposed, "ë" is "e" followed by a combining diaeresis, which is dropped.
    const QString decomposed = text.toCaseFolded().normalized(QString::NormalizationForm_KD);
    const auto &replaced = lettersWithoutDecomposition();
    QString result;
    result.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        switch (character.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            break;
        default:
            if (const auto found = replaced.constFind(character); found != replaced.constEnd()) {
                result.append(*found);
            } else {
                result.append(character);
            }
        }
    }
    // Folding once more: a compatibility form may have brought back an upper-case letter.
    return result.toCaseFolded();
}

bool foldedContains(const QString &foldedName, const QString &foldedQuery) {
    return foldedName.contains(foldedQuery);
}

bool matches(const QString &name, const QString &query) {
    return foldedContains(folded(name), folded(query.trimmed()));
}

} // namespace NameMatch
