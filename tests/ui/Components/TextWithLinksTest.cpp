/*
 * Pins down how plain text becomes clickable: runs cuts a text into pieces flagged as link or not,
 * and toRichText turns a text into HTML with anchors. The first test compares the pieces directly.
 * The second loads the HTML into a QTextDocument, so it judges what a reader would see rather than
 * the exact markup.
 */
#include "TextWithLinks.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using LinkRun = TextWithLinks::Run;
using namespace Qt::StringLiterals;

TEST(TextWithLinks, runsSplitTextAndLinks) {
    struct Case {
        QString text;
        QList<LinkRun> runs;
    };
    const Case cases[] = {
        {"no link here", {{"no link here", false}}},
        {"see https://example.org.", {{"see ", false}, {"https://example.org", true}, {".", false}}},
        {"Really? www.example.org/a?b=1!",
         {{"Really? ", false}, {"www.example.org/a?b=1", true}, {"!", false}}},
        {"a, https://x.org/p, b", {{"a, ", false}, {"https://x.org/p", true}, {", b", false}}},
        {"ftp://files.example.org/x", {{"ftp://files.example.org/x", true}}},
        // Neither a scheme separator nor "www.": not a link.
        {"example.org and mailto:a@b.org", {{"example.org and mailto:a@b.org", false}}},
        {"two: http://a.org http://b.org",
         {{"two: ", false}, {"http://a.org", true}, {" ", false}, {"http://b.org", true}}},
        {"", {}},
        // White space of every kind ends a link, also right after its first character.
        {u"go http://a.org\u00a0now"_s, {{"go ", false}, {"http://a.org", true}, {u"\u00a0now"_s, false}}},
        {u"http://a.org\u2003x"_s, {{"http://a.org", true}, {u"\u2003x"_s, false}}},
        {u"www.a.org\u3000\u3042"_s, {{"www.a.org", true}, {u"\u3000\u3042"_s, false}}},
        {u"http://a.org/p\u2028next"_s, {{"http://a.org/p", true}, {u"\u2028next"_s, false}}},
        {u"http://a.org\u2029\u0085x"_s, {{"http://a.org", true}, {u"\u2029\u0085x"_s, false}}},
        {"http://x yz", {{"http://x yz", false}}},
        {"http://x\nyz", {{"http://x\nyz", false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextWithLinks::runs(c.text), c.runs);
    }
}

// Whatever someone typed shows as written: only the links found become anchors.
TEST(TextWithLinks, richTextEscapesMarkupAndLinksOnlyTheLinks) {
    QTextDocument document;
    document.setHtml(TextWithLinks::toRichText(
        QStringLiteral("<b>bold?</b> <a href=\"javascript:x\">click</a> https://example.org/?a=1&b=2"),
        Qt::blue));
    // Unescaped, the typed tags would be parsed as HTML and vanish from the plain text, so an
    // equal text shows that they were escaped.
    EXPECT_EQ(document.toPlainText(),
              QStringLiteral("<b>bold?</b> <a href=\"javascript:x\">click</a> https://example.org/?a=1&b=2"));
    // Anchors are gathered fragment by fragment. The typed javascript link must not be among them,
    // and the href must read "&b=2" again once the document has decoded the HTML.
    QStringList anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor()) {
                anchors.append(fragment.fragment().charFormat().anchorHref());
            }
        }
    }
    EXPECT_EQ(anchors, (QStringList{"https://example.org/?a=1&b=2"}));
}

} // namespace
