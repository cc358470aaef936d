#pragma once

#include "Themes/TextStyle.h"

#include <QColor>
#include <QList>
#include <QRegularExpression>
#include <QString>

// Message text with its web links found: the text is cut into plain runs and link runs, and shown as
// rich text in which only the link runs are anchors. Everything else is escaped, so markup typed by
// someone shows as written. A link opens only through the safe opener (LinkifiedText.openLink).
class TextWithLinks {
public:
    struct Run {
        QString text;
        bool isLink = false;

        bool operator==(const Run &) const = default;
    };

    // A link has a scheme separator ("://") or begins with "www."; a full stop, comma, exclamation
    // or question mark at its end belongs to the sentence, not to the link.
    static const QRegularExpression &urlRegex();
    static QList<Run> runs(const QString &text);
    // HTML for a selectable rich text view; line breaks and runs of spaces are kept.
    static QString toRichText(const QString &text, const QColor &linkColor);
    // One escaped run of rich text in a text style of the theme.
    static QString styledSpan(const QString &text, const TextStyle &style);
};
