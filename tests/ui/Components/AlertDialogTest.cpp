/*
 * Checks the alert dialog in a live window and the conversion of plain text to rich text with
 * links. The dialog tests go through open, which builds a window from QML and waits until the
 * dialog is fully open; after that they find its parts by object name and click them or read their
 * properties. A closed dialog is destroyed, so tests that close it hold it in a QPointer and wait
 * for that to become null. The LinkifiedText tests need no window and read the result back through
 * a QTextDocument.
 */
#include "QmlTestEngine.h"
#include "QuickWindowHelpers.h"

#include "FakeNotificationPlatform.h"
#include "LinkifiedText.h"
#include "Platform/PlatformOverride.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
// A window that builds one alert dialog with the given options and opens it.
std::unique_ptr<QObject> windowWithDialog(QmlTestEngine &qml, const QByteArray &options) {
    // The options are pasted in as a JavaScript object literal. They are evaluated inside the
    // window, so a function in them can reach the window as w and count its runs in okRuns.
    return qml.create("import QtQuick\nimport QtQuick.Controls\nimport Tavuna\n"
                      "ApplicationWindow { id: w; width: 400; height: 600; visible: true\n"
                      "  property int okRuns: 0\n"
                      "  property var dialog: null\n"
                      "  Component.onCompleted: {\n"
                      "    dialog = AlertDialogManager.getAlertDialog(contentItem, 'New version',\n"
                      "        'Get it at https://example.org/dl', " +
                      options +
                      ")\n"
                      "    dialog.open()\n"
                      "  }\n"
                      "}");
}

class AlertDialogTest : public ::testing::Test {
protected:
    // Returns null if the QML could not be created, which callers check with ASSERT_TRUE. The
    // window is kept in the member, because the dialog lives in its scene and would go with it.
    QObject *open(const QByteArray &options) {
        window = windowWithDialog(qml, options);
        if (!window) {
            return nullptr;
        }
        auto *dialog = window->property("dialog").value<QObject *>();
        EXPECT_TRUE(dialog);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog && dialog->property("opened").toBool(); }));
        return dialog;
    }
    // The buttons are numbered from 0 in the footer: 0 is OK and 1 is cancel. An index without a
    // button gives null.
    QQuickItem *button(QObject *dialog, int index) {
        return findItem(dialog->property("footer").value<QQuickItem *>(),
                        QStringLiteral("alertButton%1").arg(index));
    }
    // The texts of the buttons the user sees, left to right.
    QStringList visibleButtons(QObject *dialog) {
        std::vector<QQuickItem *> shown;
        // Ends at the first index that has no button. A hidden button is skipped but does not end
        // the search.
        for (int index = 0; QQuickItem *item = button(dialog, index); ++index) {
            if (item->isVisible()) {
                shown.push_back(item);
            }
        }
        // The numbering need not match the order on the screen, so the buttons are sorted by their
        // horizontal position.
        std::sort(shown.begin(), shown.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
        QStringList texts;
        for (QQuickItem *item : shown) {
            texts.append(item->property("text").toString());
        }
        return texts;
    }

    // The engine is declared before the window and so outlives it on destruction.
    QmlTestEngine qml;
    std::unique_ptr<QObject> window;
};
} // namespace

TEST_F(AlertDialogTest, WithoutCancelTextThereIsOnlyOkAndItCloses) {
    QPointer<QObject> dialog = open("{}");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(visibleButtons(dialog), QStringList{"OK"});
    QQuickItem *ok = button(dialog, 0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(dialog->property("title").toString(), "New version");

    clickAt(ok);

    // Closed, and gone once the closing transition is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog; }));
}

TEST_F(AlertDialogTest, OkRunsTheFunctionWithoutClosingAndCancelCloses) {
    QPointer<QObject> dialog = open("{ cancelButtonText: 'Later', okButtonFunction: () => w.okRuns++ }");
    ASSERT_TRUE(dialog);
    QQuickItem *ok = button(dialog, 0);
    QQuickItem *cancel = button(dialog, 1);
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(visibleButtons(dialog), (QStringList{"OK", "Later"}));

    clickAt(ok);
    // The second click can count only if the dialog is still open after the first.
    clickAt(ok);
    EXPECT_EQ(window->property("okRuns").toInt(), 2);
    // Closing would take a moment to show, so the event loop runs briefly before the dialog is
    // checked to be open still.
    QTest::qWait(50);
    EXPECT_TRUE(dialog && dialog->property("opened").toBool());

    clickAt(cancel);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog; }));
    // The count stays at 2, so cancelling does not run the OK function.
    EXPECT_EQ(window->property("okRuns").toInt(), 2);
}

TEST_F(AlertDialogTest, TitleAndButtonsUseTheirTextStyles) {
    QObject *dialog = open("{ cancelButtonText: 'Later' }");
    ASSERT_TRUE(dialog);
    auto *title = findItem(dialog->property("header").value<QQuickItem *>(), "alertTitle");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->property("font").value<QFont>().bold());
    EXPECT_EQ(title->property("font").value<QFont>().pixelSize(), 15);
    // Both buttons share one style. The label is the button's content item, and the cancel text in
    // the options is what brings up the second button.
    for (int index : {0, 1}) {
        auto *label = button(dialog, index)->property("contentItem").value<QQuickItem *>();
        EXPECT_EQ(label->property("color").value<QColor>(), QColor(0xFF048EE9));
        EXPECT_EQ(label->property("font").value<QFont>().pixelSize(), 14);
    }
}

TEST_F(AlertDialogTest, LinksOpenThroughTheSafeOpenerOnly) {
    // Records the URLs instead of opening them in a browser, and has to be in place before a link
    // is activated.
    PlatformOverride<UrlOpener> opener{std::make_unique<RecordingUrlOpener>()};
    QObject *dialog = open("{}");
    ASSERT_TRUE(dialog);
    QQuickItem *message = findItem(dialog, "alertMessage");
    ASSERT_TRUE(message);

    // Emits the signal directly, so the test needs no position of a link in the text and can also
    // pass a link the message does not contain. Both calls succeed, but only the https address may
    // reach the opener.
    ASSERT_TRUE(
        QMetaObject::invokeMethod(message, "linkActivated", Q_ARG(QString, "https://example.org/dl")));
    ASSERT_TRUE(QMetaObject::invokeMethod(message, "linkActivated", Q_ARG(QString, "javascript:alert(1)")));

    EXPECT_EQ(static_cast<RecordingUrlOpener &>(*opener).opened, QList<QUrl>{QUrl("https://example.org/dl")});
}

TEST(LinkifiedText, EscapesEverythingAndLinksOnlyWhatTheTextSays) {
    struct Case {
        QString text;
        QStringList links;
    };
    const std::vector<Case> cases{
        {"<b>bold</b> and https://example.org/a?x=1&y=2", {"https://example.org/a?x=1&y=2"}},
        {"see www.example.org.", {"www.example.org"}},
        {"write to mailto:team@example.org, or (http://example.org/x)",
         {"mailto:team@example.org", "http://example.org/x"}},
        {"https://en.example.org/wiki/Foo_(bar) ok", {"https://en.example.org/wiki/Foo_(bar)"}},
        {"<a href=\"javascript:alert(1)\">click</a>", {}},
        {"ftp://example.org and file:///etc/passwd stay text", {}},
        {"two  spaces\nand a second line", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QTextDocument document;
        // The document decodes the HTML again, so equality proves that markup was escaped and that
        // double spaces and the line break survived.
        document.setHtml(LinkifiedText::toRichText(c.text));
        // What the reader sees is exactly the text, markup included.
        EXPECT_EQ(document.toPlainText(), c.text);
        QStringList links;
        for (auto block = document.begin(); block != document.end(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const auto format = fragment.fragment().charFormat();
                // One link can be spread over several fragments, so a repeated target directly
                // after itself counts once.
                if (format.isAnchor() && (links.isEmpty() || links.last() != format.anchorHref())) {
                    links.append(format.anchorHref());
                }
            }
        }
        EXPECT_EQ(links, c.links);
    }
}

// A rich text view ignores its own link colour, so the theme's colour travels with each link.
TEST(LinkifiedText, LinksCarryTheLinkColour) {
    QTextDocument document;
    document.setHtml(LinkifiedText::toRichText("see https://example.org now", QColor(0xFFE7C4A2)));
    QColor linkColour;
    QColor textColour;
    // The text is a single line, so walking the first block is enough. It yields "see ", the link
    // and " now"; anchors set one colour and the remaining text the other.
    for (auto fragment = document.begin().begin(); !fragment.atEnd(); ++fragment) {
        const auto format = fragment.fragment().charFormat();
        (format.isAnchor() ? linkColour : textColour) = format.foreground().color();
    }
    EXPECT_EQ(linkColour, QColor(0xFFE7C4A2));
    EXPECT_NE(textColour, QColor(0xFFE7C4A2));
}
