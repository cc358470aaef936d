#include "LinkifiedText.h"

#include "Platform/UrlOpener.h"

#include <QRegularExpression>

namespace {
// A link runs to the next white space or character that cannot stand in a URL unescaped.
const QRegularExpression &linkPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"((?:\b(?:https?://|mailto:)|\bwww\.)[^\s<>"]+)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Punctuation that ends a sentence is not part of the link before it.
qsizetype trimmedLinkLength(QStringView link) {
    static const QString trailing = QStringLiteral(".,;:!?'()[]{}");
    qsizetype length = link.size();
    while (length > 0 && trailing.contains(link.at(length - 1))) {
        // A closing parenthesis belongs to the link when the link opened one (as in wiki URLs).
        if (link.at(length - 1) == QLatin1Char(')') &&
            link.left(length).count(QLatin1Char('(')) >= link.left(length).count(QLatin1Char(')'))) {
            break;
        }
        --length;
    }
    return length;
}

QString escaped(QStringView text) {
    return text.toString().toHtmlEscaped();
}
} // namespace

LinkifiedText::LinkifiedText(QObject *parent)
    : QObject(parent) {}

QString LinkifiedText::toRichText(const QString &plainText, const QColor &linkColor) {
    const QString anchorStyle =
        linkColor.isValid() ? QStringLiteral(" style=\"color: %1\"").arg(linkColor.name(QColor::HexRgb))
                            : QString();
    // pre-wrap keeps line breaks and runs of spaces as the author typed them.
    QString html = QStringLiteral("<span style=\"white-space: pre-wrap\">");
    qsizetype done = 0;
    auto matches = linkPattern().globalMatch(plainText);
    while (matches.hasNext()) {
        const auto match = matches.next();
        const qsizetype start = match.capturedStart();
        const qsizetype length = trimmedLinkLength(match.capturedView());
        if (start < done || length == 0) {
            continue;
        }
        const QStringView link = QStringView(plainText).mid(start, length);
        html += escaped(QStringView(plainText).mid(done, start - done));
        html += QStringLiteral("<a href=\"%1\"%2>%3</a>").arg(escaped(link), anchorStyle, escaped(link));
        done = start + length;
    }
    html += escaped(QStringView(plainText).mid(done));
    html += QStringLiteral("</span>");
    return html;
}

bool LinkifiedText::openLink(const QString &link) {
    return UrlOpener::current().openLink(link);
}
