#include "PictureBudget.h"

#include "Files/ImagePixelBudget.h"

#include <QDebug>
#include <QFileInfo>

PictureBudget::PictureBudget(QObject *parent)
    : QObject(parent) {}

QUrl PictureBudget::withinBudget(const QUrl &localFile) {
    if (!localFile.isLocalFile())
        return localFile;
    const QString path = localFile.toLocalFile();
    if (const auto refusal = ImagePixelBudget::refusal(path)) {
        qDebug().noquote() << QStringLiteral("%1: %2").arg(*refusal, QFileInfo(path).fileName());
        return {};
    }
    return localFile;
}
