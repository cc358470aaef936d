#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// Plain text made clickable: every character is escaped, so markup in the text shows as written,
// and only the links found in the text itself (http, https, mailto and "www.") become anchors.
// Links are opened through the platform's URL opener, which refuses unsafe schemes.
//
//     Text {
//         textFormat: Text.RichText
//         text: LinkifiedText.toRichText(message, Theme.textColor("chatMessageLink"))
//         onLinkActivated: link => LinkifiedText.openLink(link)
//     }
class LinkifiedText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LinkifiedText(QObject *parent = nullptr);

    // HTML for a rich text view: escaped text, line breaks and spaces kept, links as <a href="...">
    // in the link colour (a rich text view ignores its linkColor).
    Q_INVOKABLE static QString toRichText(const QString &plainText, const QColor &linkColor = QColor());
    // True when the link was safe and handed to the desktop.
    Q_INVOKABLE static bool openLink(const QString &link);
};
