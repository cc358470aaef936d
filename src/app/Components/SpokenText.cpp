/*
 * Builds the strings that a screen reader speaks for a row and for a message's attachments. Both
 * functions trim the texts they get, drop blank ones and join the rest, and they keep no state
 * between calls.
 */
#include "SpokenText.h"

#include <QVariantMap>

QString SpokenText::join(const QStringList &parts) {
    QStringList spoken;
    for (const QString &part : parts) {
        if (const QString trimmed = part.trimmed(); !trimmed.isEmpty()) {
            spoken.append(trimmed);
        }
    }
    return spoken.join(QStringLiteral(", "));
}

namespace {
// The result can be shorter than the list: an entry without the key yields an empty string and is
// skipped.
QStringList namesOf(const QVariantList &attachments, const QString &key) {
    QStringList names;
    for (const QVariant &attachment : attachments) {
        // A file's shown name starts with a paper clip, which a reader would spell out.
        QString name = attachment.toMap().value(key).toString();
        name.remove(QStringLiteral("📎"));
        if (!name.trimmed().isEmpty()) {
            names.append(name.trimmed());
        }
    }
    return names;
}
} // namespace

QString SpokenText::attachments(const QVariantList &pictures, const QVariantList &files) {
    const QStringList pictureNames = namesOf(pictures, QStringLiteral("filename"));
    const QStringList fileNames = namesOf(files, QStringLiteral("name"));
    QStringList parts;
    if (!pictures.isEmpty()) {
        if (!pictureNames.isEmpty()) {
            parts.append(tr("pictures: %1").arg(pictureNames.join(QStringLiteral(", "))));
        } else {
            // Reached when no picture has a name: one gives "a picture", three give "3 pictures".
            parts.append(pictures.size() == 1 ? tr("a picture") : tr("%1 pictures").arg(pictures.size()));
        }
    }
    if (!fileNames.isEmpty()) {
        parts.append(tr("files: %1").arg(fileNames.join(QStringLiteral(", "))));
    }
    // Names already use commas, so a semicolon parts the groups: "pictures: a.png, b.png; files:
    // c.pdf".
    return parts.join(QStringLiteral("; "));
}
