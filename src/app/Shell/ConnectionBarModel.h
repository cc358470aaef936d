#pragma once

#include <QObject>
#include <QQmlEngine>

// The slim bar above the list and the conversation while the service cannot be reached: what it
// says, and "Retry now". It shows nothing during the first attempt of a start, so a start that
// reaches the service does not flash it.
class ConnectionBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool connecting READ connecting NOTIFY changed)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    explicit ConnectionBarModel(QObject *parent = nullptr);

    bool shown() const;
    bool connecting() const;
    // A refused session needs the user to sign in again; retrying would meet the same refusal.
    bool canRetry() const;
    QString text() const;

    Q_INVOKABLE void retryNow();

signals:
    void changed();
};
