#include "SpokenText.h"

QString SpokenText::join(const QStringList &parts) {
    QStringList spoken;
    for (const QString &part : parts) {
        if (const QString trimmed = part.trimmed(); !trimmed.isEmpty()) {
            spoken.append(trimmed);
        }
    }
    return spoken.join(QStringLiteral(", "));
}
