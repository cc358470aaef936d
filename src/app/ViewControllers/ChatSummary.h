#pragma once

#include <QObject>
#include <QQmlEngine>

// Name and picture of one chat of the chat store, for the title of a chat's page.
class ChatSummary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int chatId READ chatId WRITE setChatId NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString thumbnailUrl READ thumbnailUrl NOTIFY changed)

public:
    using QObject::QObject;

    int chatId() const { return _chatId; }
    void setChatId(int chatId);
    QString name() const;
    QString thumbnailUrl() const;

signals:
    void changed();

private:
    int _chatId = 0;
};
