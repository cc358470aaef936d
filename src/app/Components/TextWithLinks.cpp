/*
 * Cuts message text into plain and link runs and turns them into HTML. One shared pattern finds
 * the links, runs() walks its matches from left to right, and toRichText() wraps each run it gets.
 * Joined together, the runs give back the exact input text.
 */
#include "TextWithLinks.h"

// White space of every kind ends a link: a no-break space, an em space or a line separator pasted
// from elsewhere is no more part of a URL than a plain blank is.
const QRegularExpression &TextWithLinks::urlRegex() {
    static const QRegularExpression pattern(QStringLiteral(R"((?:\S*://|www\.)[^\s/$.?#]\S\S*[^.,!?\s])"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QList<TextWithLinks::Run> TextWithLinks::runs(const QString &text) {
    QList<Run> result;
    qsizetype done = 0;
    auto matches = urlRegex().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Skips the empty run that a link at the very start would otherwise leave.
        if (match.capturedStart() > done) {
            result.append({text.mid(done, match.capturedStart() - done), false});
        }
        result.append({match.captured(), true});
        done = match.capturedEnd();
    }
    if (done < text.size()) {
        result.append({text.mid(done), false});
    }
    return result;
}

QString TextWithLinks::toRichText(const QString &text, const QColor &linkColor) {
    const QString anchorStyle =
        linkColor.isValid() ? QStringLiteral(" style=\"color: %1\"").arg(linkColor.name(QColor::HexRgb))
                            : QString();
    QString html = QStringLiteral("<span style=\"white-space: pre-wrap\">");
    for (const Run &run : runs(text)) {
        // Escaping covers double quotes too, which would otherwise end the href attribute.
        const QString escaped = run.text.toHtmlEscaped();
        if (run.isLink) {
            // Both values go into one arg() call, so a "%20" within the link is not taken for a
            // place marker.
            html += QStringLiteral("<a href=\"%1\"%2>%1</a>").arg(escaped, anchorStyle);
        } else {
            html += escaped;
        }
    }
    html += QStringLiteral("</span>");
    return html;
}

QString TextWithLinks::styledSpan(const QString &text, const TextStyle &style) {
    // All five values are filled in at once, so a "%1" in the text stays as it is. The size is
    // rounded to whole pixels: 13.6 becomes 14.
    return QStringLiteral("<span style=\"font-size: %1px; font-weight: %2; font-style: %3; color: %4; "
                          "white-space: pre-wrap\">%5</span>")
        .arg(QString::number(qRound(style.pixelSize)),
             style.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
             style.italic ? QStringLiteral("italic") : QStringLiteral("normal"),
             style.color.name(QColor::HexArgb), text.toHtmlEscaped());
}
