/*
 * Passes a local picture's URL through unless the pixel budget refuses the file, in which case it
 * logs the reason and returns an empty URL.
 */
#include "PictureBudget.h"

#include "Files/ImagePixelBudget.h"
#include "Logging/LogCategories.h"

#include <QFileInfo>

PictureBudget::PictureBudget(QObject *parent)
    : QObject(parent) {}

QUrl PictureBudget::withinBudget(const QUrl &localFile) {
    // Other addresses, the empty one included, come back unchanged.
    if (!localFile.isLocalFile())
        return localFile;
    const QString path = localFile.toLocalFile();
    if (const auto refusal = ImagePixelBudget::refusal(path)) {
        qCWarning(lcUi).noquote() << QStringLiteral("%1: %2").arg(*refusal, QFileInfo(path).fileName());
        return {};
    }
    return localFile;
}
