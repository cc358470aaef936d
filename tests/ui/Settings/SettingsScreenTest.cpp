/*
 * Drives the settings screen in a real QML window with mouse events and checks what the controls
 * show, what settings() holds, and what reaches the preference file or the loopback server. Rows
 * are found by an object name built from the setting key, and controls by a name looked up inside
 * their row. Theme, language and starting values are set before the window is built, since the
 * window takes them up from there. Saving, logging out and dialogs go on after the click has
 * returned, so their results are polled. The last test does without the screen and feeds a single
 * row item its properties directly.
 */
#include "AwaitTask.h"
#include "QmlTestEngine.h"
#include "QuickWindowHelpers.h"
#include "SettingsFixture.h"

#include "EntityManagers/OutboxManager.h"
#include "Localization/AppLocalizations.h"

#include <QQuickWindow>
#include <algorithm>

namespace {
// Going by the heights checked below, the 17 rows take 14 × 49 + 3 × 59 = 863 pixels. A row has to
// lie inside the window for a click to reach it, the last one included, so more or taller rows may
// need more than 900.
const QByteArray screenSource = "import QtQuick\nimport QtQuick.Controls\nimport Tavuna\n"
                                "ApplicationWindow { width: 420; height: 900; visible: true\n"
                                "  SettingsViewController {}\n}";

class SettingsScreenTest : public SettingsFixture {
protected:
    // Builds the window under the theme the settings choose now.
    QQuickWindow *show() {
        // The new window is built first, then the assignment deletes the one from an earlier call,
        // so a test may call this once per round.
        window = qml.create(screenSource);
        auto *quickWindow = qobject_cast<QQuickWindow *>(window.get());
        // ASSERT works only in functions that return void, so a failure is recorded here and the
        // caller has to stop on a null result. A window that is not exposed in time is still
        // returned.
        EXPECT_TRUE(quickWindow && QTest::qWaitForWindowExposed(quickWindow));
        return quickWindow;
    }
    // Returns null after recording the failure, so callers check the result before they use it.
    QQuickItem *rowItem(const char *key) const {
        QQuickItem *item = findItem(window.get(), QStringLiteral("settingsRow_") + QLatin1String(key));
        EXPECT_TRUE(item) << key;
        return item;
    }
    // Searches inside the one row, because the rows share their control names and a search of the
    // whole window could find another row's control.
    QQuickItem *control(const char *key, const char *name) const {
        QQuickItem *row = rowItem(key);
        QQuickItem *item = row ? findItem(row, QLatin1String(name)) : nullptr;
        EXPECT_TRUE(item) << key << " " << name;
        return item;
    }
    // Empty when the text item is missing; control() has recorded that failure by then.
    QString subText(const char *key) const {
        QQuickItem *text = control(key, "settingSubText");
        return text ? text->property("text").toString() : QString();
    }

    QmlTestEngine qml;
    // Declared after the engine, so it is destroyed first and its QML objects are gone before the
    // engine that made them.
    std::unique_ptr<QObject> window;
};
} // namespace

TEST_F(SettingsScreenTest, ShowsEveryRowWithItsControl) {
    ASSERT_TRUE(show());
    auto *list = findItem(window.get(), "settingsList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("count").toInt(), 17);

    struct Case {
        const char *key;
        const char *visibleControl;
        qreal height;
    };
    // Slider rows are taller for their sub text; only one control shows per row.
    const std::vector<Case> cases{{"logout", nullptr, 49},
                                  {"pnChats", "settingSwitch", 49},
                                  {"eventReminder", "settingSlider", 59},
                                  {"theme", "settingSelect", 49}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        QQuickItem *row = rowItem(c.key);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->height(), c.height);
        for (const char *name : {"settingSwitch", "settingSlider", "settingSelect"}) {
            // "logout" names no control, so for that row all three must be hidden.
            const bool expected = c.visibleControl && qstrcmp(name, c.visibleControl) == 0;
            // Each row is expected to contain all three controls and to hide those it does not
            // use; a row that left one out would give a null item here.
            EXPECT_EQ(findItem(row, name)->isVisible(), expected) << name;
        }
    }
    EXPECT_EQ(subText("eventReminder"), "15 minutes before");
    EXPECT_EQ(control("theme", "settingSelect")->property("displayText").toString(), "tavuna (light)");
}

TEST_F(SettingsScreenTest, TheSwitchFlipsTheSettingButTheRestOfTheRowDoesNot) {
    ASSERT_TRUE(show());
    QQuickItem *toggle = control("pnChats", "settingSwitch");
    ASSERT_TRUE(toggle);

    clickAt(toggle);
    EXPECT_EQ(settings().getValue("pnChats"), "0");
    EXPECT_FALSE(toggle->property("checked").toBool());

    clickAt(rowItem("pnChats"), 0.2); // on the title
    // Still "0" from the first click: if the title passed the tap on to the switch, the value
    // would be back at "1".
    EXPECT_EQ(settings().getValue("pnChats"), "0");

    clickAt(toggle);
    EXPECT_EQ(settings().getValue("pnChats"), "1");
    EXPECT_TRUE(toggle->property("checked").toBool());
    // The first click started a save of "0", so this also shows that the later value is the one
    // left in the file.
    EXPECT_EQ(waitForStored("pnChats", "1"), "1");
}

TEST_F(SettingsScreenTest, DraggingTheReminderSliderToItsEndSavesTheLastValueWhenLetGo) {
    QQuickWindow *quickWindow = show();
    ASSERT_TRUE(quickWindow);
    QQuickItem *slider = control("eventReminder", "settingSlider");
    ASSERT_TRUE(slider);
    // The reminder offers nine values, so the slider runs from 0 to 8.
    EXPECT_EQ(slider->property("to").toReal(), 8);

    QTest::mousePress(quickWindow, Qt::LeftButton, Qt::NoModifier, pointIn(slider, 0.3));
    for (qreal x = 0.4; x <= 1.0; x += 0.1) {
        QTest::mouseMove(quickWindow, pointIn(slider, x));
    }
    // Goes five pixels past the end, so the result does not hang on where rounding leaves the
    // loop's last step; the slider must stop at its last value.
    QTest::mouseMove(quickWindow, pointIn(slider, 1.0) + QPoint(5, 0));
    EXPECT_EQ(subText("eventReminder"), "120 minutes before");
    // Looks once, without waiting: the sub text already shows the new value while the file has no
    // entry for it.
    EXPECT_FALSE(storedNow("eventReminder").isValid());

    QTest::mouseRelease(quickWindow, Qt::LeftButton, Qt::NoModifier, pointIn(slider, 1.0) + QPoint(5, 0));
    EXPECT_EQ(settings().getValue("eventReminder"), "120");
    EXPECT_EQ(waitForStored("eventReminder", "120"), "120");
    // The handle must stay at the end after the release and not jump back to the old value.
    EXPECT_EQ(slider->property("value").toReal(), 8);
}

TEST_F(SettingsScreenTest, ChoosingAThemeEntryWritesItsValue) {
    ASSERT_TRUE(show());
    QQuickItem *select = control("theme", "settingSelect");
    ASSERT_TRUE(select);
    // Choosing an entry of the open list is what emits activated.
    ASSERT_TRUE(QMetaObject::invokeMethod(select, "activated", Q_ARG(int, 1)));
    // Index 1 is the second of "tavunaLight", "tavunaDark" and "tavunaAuto".
    EXPECT_EQ(settings().getValue("theme"), "tavunaDark");
    // The running theme must change with the choice, not just the stored name.
    EXPECT_TRUE(SettingsManager::theme()->isDark());
}

TEST_F(SettingsScreenTest, TappingTheAboutRowOpensTheAboutDialog) {
    ASSERT_TRUE(show());
    QObject *dialog = findByName(window.get(), "aboutDialog");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->property("visible").toBool());

    clickAt(rowItem("showAboutDialog"));

    // A popup reports opened only once its opening transition has ended, so this is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
    QObject *version = findByName(dialog, "aboutVersion");
    ASSERT_TRUE(version);
    // A fixed text, so a new version number has to be entered here as well.
    EXPECT_EQ(version->property("text").toString(), "v0.9.7");
}

// Logging out is the first row, under the pointer after signing in again: a tap asks first, and only
// the confirmation ends the session. In German too.
TEST_F(SettingsScreenTest, TappingLogoutAsksFirstAndOnlyTheConfirmationLogsOut) {
    struct Case {
        bool german;
        const char *question;
    };
    for (const Case &language : {Case{false, "Log out of tavuna?"}, Case{true, "Von tavuna abmelden?"}}) {
        SCOPED_TRACE(language.question);
        if (language.german)
            AppLocalizations::install(std::make_unique<AppLocalizationsDe>());
        // Each round ends logged out, without login credentials, so the password is set again for
        // the next.
        settings().setValue(SettingsManager::passwordKey, QStringLiteral("secret"));
        ASSERT_TRUE(show());
        // Looked up anew at each use, because the dialog comes with the tap and is gone after an
        // answer; a kept pointer would outlive it. Null means that no confirmation exists.
        const auto confirmation = [&] { return findByName(window.get(), "logoutConfirmation"); };
        const auto logouts = [&] {
            // Kept in a local variable so that both iterators below belong to the same list.
            const auto received = server->received();
            return std::count_if(received.begin(), received.end(),
                                 [](const auto &request) { return request.path == "/v3/logout"; });
        };
        // The list may still hold the logout of the English round, so each round counts from its
        // own start.
        const auto logoutsBefore = logouts();

        clickAt(rowItem("logout"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return confirmation() && confirmation()->property("opened").toBool(); }));
        EXPECT_EQ(findByName(confirmation(), "alertTitle")->property("text").toString(),
                  QString::fromUtf8(language.question));
        clickAt(findItem(confirmation(), "alertButton1")); // Cancel
        EXPECT_TRUE(QTest::qWaitFor([&] { return !confirmation(); }));
        // That no request is sent cannot be waited for, so the pause gives a wrong one the time to
        // arrive.
        QTest::qWait(200);
        EXPECT_EQ(logouts(), logoutsBefore);
        EXPECT_TRUE(settings().hasLoginCredentials());

        clickAt(rowItem("logout"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return confirmation() && confirmation()->property("opened").toBool(); }));
        clickAt(findItem(confirmation(), "alertButton0")); // OK
        // The request, the cleared credentials and the closed dialog may come at different
        // moments, so each is waited for by itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return logouts() == logoutsBefore + 1; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !settings().hasLoginCredentials(); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !confirmation(); }));
        // Removes the window before the language changes, so the next round builds its texts in
        // German from the start.
        window.reset();
    }
    // The language is shared by the whole test program, so the tests that follow need English
    // back.
    AppLocalizations::install(std::make_unique<AppLocalizationsEn>());
}

// Logging out deletes the outbox with the account's files: the question says first how many
// messages would be lost, and cancelling keeps them.
TEST_F(SettingsScreenTest, TheLogoutQuestionNamesTheMessagesNotSentYet) {
    OutboxManager &outbox = OutboxManager::defaultManager();
    // A status code other than 0 refuses the messages, so both stay in the outbox and count as
    // unsent.
    server->setAnswer(R"({"status":{"code":1100,"message":"refused"}})");
    ASSERT_TRUE(awaitTask(outbox.enqueue(11, QStringLiteral("still here"), std::nullopt, std::nullopt, {})));
    ASSERT_TRUE(awaitTask(outbox.enqueue(12, QStringLiteral("and here"), std::nullopt, std::nullopt, {})));
    settings().setValue(SettingsManager::passwordKey, QStringLiteral("secret"));
    ASSERT_TRUE(show());
    const auto confirmation = [&] { return findByName(window.get(), "logoutConfirmation"); };

    clickAt(rowItem("logout"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return confirmation() && confirmation()->property("opened").toBool(); }));
    // Checks just for the part about the unsent messages; the alert may say more around it.
    EXPECT_TRUE(findByName(confirmation(), "alertMessage")
                    ->property("text")
                    .toString()
                    .contains(QStringLiteral("Messages not sent yet: 2. Logging out now loses them.")));
    clickAt(findItem(confirmation(), "alertButton1")); // Cancel
    EXPECT_TRUE(QTest::qWaitFor([&] { return !confirmation(); }));
    EXPECT_EQ(outbox.unsentCount(), 2);

    clickAt(rowItem("logout"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return confirmation() && confirmation()->property("opened").toBool(); }));
    // Has to come before the confirmation, or the logout request would get the refusal set above.
    server->setAnswer(R"({"status":{"code":0}})");
    clickAt(findItem(confirmation(), "alertButton0")); // OK
    EXPECT_TRUE(QTest::qWaitFor([&] { return outbox.unsentCount() == 0; }));
    window.reset();
}

// The dark theme brings its own switch thumbs; the light one keeps the toolkit's.
TEST_F(SettingsScreenTest, SwitchThumbColoursFollowTheTheme) {
    struct Case {
        const char *theme;
        bool expectOwnColours;
    };
    for (const Case &c : {Case{"tavunaDark", true}, Case{"tavunaLight", false}}) {
        SCOPED_TRACE(c.theme);
        settings().setValue("theme", QString::fromLatin1(c.theme));
        // Applies the theme name just written; it has to happen before show(), which builds the
        // window under the theme in force at that moment.
        settings().updateTheme();
        // With pnChats left on, the screen now has one switch in each state.
        settings().setValue("pnNotifications", "0");
        ASSERT_TRUE(show());
        // Goes from the switch to its indicator and from there to the item in the indicator's
        // handle property, whose colour is the thumb's. Each step must exist, so a switch built in
        // another way needs another path here.
        auto handleOf = [&](const char *key) {
            auto *indicator = control(key, "settingSwitch")->property("indicator").value<QQuickItem *>();
            return indicator->property("handle").value<QQuickItem *>()->property("color").value<QColor>();
        };
        const QColor on = handleOf("pnChats");
        const QColor off = handleOf("pnNotifications");
        if (c.expectOwnColours) {
            EXPECT_EQ(on, QColor(0xFFFCFCFC));
            EXPECT_EQ(off, QColor(0xFFAAAAAA));
        } else {
            // The exact colours of the light theme belong to the toolkit, so the test asks only
            // that they are not the dark theme's own.
            EXPECT_NE(on, QColor(0xFFFCFCFC));
            EXPECT_NE(off, QColor(0xFFAAAAAA));
        }
    }
}

// Needs no user, settings or server: each case writes the row's properties as QML text, which is
// placed inside a new SettingsItemView, so nothing carries over from the case before.
TEST(SettingsItemView, ControlsFollowTheirValues) {
    QmlTestEngine qml;
    struct Case {
        QByteArray properties;
        const char *control;
        const char *property;
        QVariant expected;
    };
    const std::vector<Case> cases{
        // A slider over five values runs from 0 to 4.
        {"settingType: 'slider'; possibleValues: ['a','b','c','d','e']; sliderPosition: 3", "settingSlider",
         "to", 4},
        {"settingType: 'slider'; possibleValues: ['a','b','c','d','e']; sliderPosition: 3", "settingSlider",
         "value", 3},
        // A value without a display text is shown as itself.
        {"settingType: 'select'; possibleValues: ['x','y']; textsByValue: ({x: 'Ex'}); selectedValue: 'y'",
         "settingSelect", "displayText", "y"},
        {"settingType: 'select'; possibleValues: ['x','y']; textsByValue: ({x: 'Ex'}); selectedValue: 'x'",
         "settingSelect", "displayText", "Ex"},
        {"settingType: 'toggle'; switchValue: true", "settingSwitch", "checked", true},
        {"settingType: 'toggle'; switchValue: false", "settingSwitch", "checked", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.properties.toStdString());
        auto view =
            qml.create("import Tavuna\nSettingsItemView { width: 400; title: 'T'; " + c.properties + " }");
        ASSERT_TRUE(view);
        QObject *control = findByName(view.get(), QLatin1String(c.control));
        ASSERT_TRUE(control);
        // QVariant compares numbers by value, so the integer 4 in a case matches a slider end that
        // QML holds as a real.
        EXPECT_EQ(control->property(c.property), c.expected);
    }
}
