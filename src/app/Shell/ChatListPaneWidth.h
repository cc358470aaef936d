#pragma once

#include <QObject>
#include <QQmlEngine>

// The width of the chat list beside the open conversation, dragged by its divider, kept within
// bounds and remembered in the settings for the next start.
class ChatListPaneWidth : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int minimum READ minimum CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)

public:
    static constexpr int minimumWidth = 280;
    static constexpr int maximumWidth = 480;
    static constexpr int defaultWidth = 360;
    static inline const QString settingsKey = QStringLiteral("chatListWidth");

    explicit ChatListPaneWidth(QObject *parent = nullptr);

    int width() const { return _width; }
    // Clamped to the bounds; written to the settings only by remember().
    void setWidth(int width);
    int minimum() const { return minimumWidth; }
    int maximum() const { return maximumWidth; }

    // Stores the width, at the end of a drag rather than on every pixel of it.
    Q_INVOKABLE void remember() const;

    // A stored text as a width: the default for none or for what is no number, else clamped.
    static int fromStored(const std::optional<QString> &stored);

signals:
    void widthChanged();

private:
    int _width;
};
