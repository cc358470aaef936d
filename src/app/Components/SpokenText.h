#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

// The name a screen reader says for a row made of several texts: the non-empty ones in reading
// order, joined with commas so that the reader pauses between them.
class SpokenText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SpokenText(QObject *parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE static QString join(const QStringList &parts);
    // What a message carries besides its text, by file name: its pictures (maps with "filename")
    // and its other files (maps with "name"); empty when it carries nothing.
    Q_INVOKABLE static QString attachments(const QVariantList &pictures, const QVariantList &files);
};
