/*
 * Checks the list of keyboard shortcuts in the window and as a model. The window tests open it
 * with its keys, read the rows from the item tree and close it again, both signed in and on the
 * login form. The model tests go through the rows without a window and compare them with the
 * static entries, in English and in German.
 */
#include "../Shell/MainWindowFixture.h"

#include "../ChatList/ListRowFixtures.h"
#include "KeyboardShortcutsModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {
class KeyboardShortcutsDialogTest : public MainWindowTest {
protected:
    // The list item may be absent or merely hidden while the dialog is closed; both count as not
    // shown.
    bool dialogShown() const {
        QQuickItem *list = find("keyboardShortcutsList");
        return list && list->isVisible();
    }
    QStringList shownKeys() const {
        QStringList keys;
        // Returning false keeps the walk going, so keys are gathered from all items instead of
        // stopping at the first.
        findWhere(window()->contentItem(), [&](QQuickItem *item) {
            if (item->objectName() == QStringLiteral("shortcutKeys"))
                keys.append(item->property("text").toString());
            return false;
        });
        return keys;
    }
    // The texts of the rows that are cut short (elided or lines dropped).
    QStringList truncatedTexts() const {
        QStringList texts;
        findWhere(window()->contentItem(), [&](QQuickItem *item) {
            const QString name = item->objectName();
            // Only the two texts of a shortcut row are looked at; an elided text elsewhere in the
            // window does not fail the test.
            if ((name == QStringLiteral("shortcutKeys") || name == QStringLiteral("shortcutAction")) &&
                item->property("truncated").toBool())
                texts.append(item->property("text").toString());
            return false;
        });
        return texts;
    }
};

TEST_F(KeyboardShortcutsDialogTest, controlSlashAndF1OpenTheListAndEscapeOrEnterClosesIt) {
    openWindow();
    // A narrow window: the longest keys and actions wrap instead of being cut.
    window()->resize(440, 760);
    signInThroughForm(0);
    // Pairs a way to open the dialog with a way to close it, so two rounds cover both opening keys
    // and both closing keys. The second round also shows that the dialog can be opened again after
    // closing.
    struct Opening {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Qt::Key closingKey;
    };
    for (const Opening &opening : {Opening{Qt::Key_Slash, Qt::ControlModifier, Qt::Key_Escape},
                                   Opening{Qt::Key_F1, Qt::NoModifier, Qt::Key_Return}}) {
        QTest::keyClick(window(), opening.key, opening.modifiers);
        ASSERT_TRUE(waitFor([this] { return dialogShown(); })) << "key " << opening.key;
        const QStringList keys = shownKeys();
        for (const char *expected :
             {"Ctrl+K", "Ctrl+F", "Ctrl+Shift+F", "Ctrl+N", "Ctrl+End", "Esc", "Ctrl+/ or F1"})
            EXPECT_TRUE(keys.contains(QString::fromUtf8(expected))) << expected;
        // Compared as one joined string, so a failure prints the very texts that were cut.
        EXPECT_EQ(truncatedTexts().join(", ").toStdString(), "");
        QTest::keyClick(window(), opening.closingKey);
        ASSERT_TRUE(waitFor([this] { return !dialogShown(); })) << "key " << opening.closingKey;
    }
}

TEST_F(KeyboardShortcutsDialogTest, opensOnTheLoginFormTooAndTakesTheKeysFromATextField) {
    openWindow();
    QQuickItem *field = find("userField");
    ASSERT_TRUE(field);
    // With the focus in a text field, F1 has to reach the window's shortcut instead of being used
    // up by the field.
    field->forceActiveFocus();
    QTest::keyClick(window(), Qt::Key_F1);
    ASSERT_TRUE(waitFor([this] { return dialogShown(); }));
    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([this] { return !dialogShown(); }));
    // Ctrl+K needs someone signed in: the login form keeps it.
    QTest::keyClick(window(), Qt::Key_K, Qt::ControlModifier);
    // There is no event to wait for when nothing should happen, so the test gives the switcher a
    // fixed time in which it could wrongly appear.
    QTest::qWait(200);
    // Passes whether the switcher was never created or exists but is hidden.
    EXPECT_FALSE(find("quickSwitcherField") && find("quickSwitcherField")->isVisible());
}

TEST(KeyboardShortcutsModelTest, everyRowHasKeysAndAnAction) {
    KeyboardShortcutsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), KeyboardShortcutsModel::entries().size());
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        keys.append(model.data(index, KeyboardShortcutsModel::KeysRole).toString());
        EXPECT_FALSE(keys.last().isEmpty()) << row;
        EXPECT_FALSE(model.data(index, KeyboardShortcutsModel::ActionRole).toString().isEmpty()) << row;
    }
    // A set drops repeats, so a key text listed twice would make it smaller than the list.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << "no keys listed twice";
}
TEST(KeyboardShortcutsModelTest, inGermanEveryRowIsTranslated) {
    // The language applies beyond this test, so it is set before the model is read and put back to
    // English at the end.
    useLanguage(QStringLiteral("de_DE"));
    KeyboardShortcutsModel model;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        // Row and entry share an index, which lets the translated text be compared with its
        // English source.
        const KeyboardShortcutsModel::Entry &entry = KeyboardShortcutsModel::entries().at(row);
        // Keys without a modifier name ("Esc", "Alt+↑") read the same in both languages.
        if (QString::fromUtf8(entry.keys).contains(QStringLiteral("Ctrl"))) {
            EXPECT_NE(model.data(index, KeyboardShortcutsModel::KeysRole).toString(),
                      QString::fromUtf8(entry.keys));
        }
        // Qt hands back the source text when a translation is missing, so equal texts mean an
        // untranslated row.
        EXPECT_NE(model.data(index, KeyboardShortcutsModel::ActionRole).toString(),
                  QString::fromUtf8(entry.action))
            << entry.action;
    }
    // One exact value, "Ctrl+K" becoming "Strg+K", since the loop only proves that the texts
    // differ.
    EXPECT_EQ(model.data(model.index(0, 0), KeyboardShortcutsModel::KeysRole).toString(), "Strg+K");
    useLanguage(QStringLiteral("en_US"));
}
} // namespace
