/*
 * Checks the list of settings rows against the settings behind it: order, kinds, texts in two
 * languages, slider positions, and what a user's change writes. The tests find rows by setting
 * key, not by number, and change values either straight in settings() or through the model. A
 * change made through the model shows in settings() at once, while the preference file follows
 * later and has to be polled. Texts depend on the one installed AppLocalizations, which tests swap
 * while the model lives and the fixture sets back to English.
 */
#include "SettingsRowsModel.h"
#include "SettingsFixture.h"

#include "Localization/AppLocalizations.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {
class SettingsRowsModelTest : public SettingsFixture {
protected:
    // The installed language outlives a test. TearDown also runs after a failed ASSERT, so a test
    // that stopped while German was installed does not spoil the English texts the next one
    // expects.
    void TearDown() override {
        AppLocalizations::install(std::make_unique<AppLocalizationsEn>());
        SettingsFixture::TearDown();
    }

    QVariant role(const QString &key, SettingsRowsModel::Role role) const {
        return model.data(model.index(model.rowOf(key)), role);
    }
    int row(const char *key) const { return model.rowOf(QString::fromLatin1(key)); }

    SettingsRowsModel model;
    // Declared after the model so that it is built later and destroyed first, while the model it
    // watches still exists. Fatal ends the whole test program as soon as the model breaks the item
    // model rules, in whichever test that happens.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Only the German texts hold characters beyond ASCII, as UTF-8, which is why they are decoded with
// fromUtf8 before comparing.
struct RowCase {
    const char *key;
    const char *type;
    const char *english;
    const char *german;
};
} // namespace

// Entry i of the table must match row i of the model, so adding, moving or removing a row means
// changing this table too.
TEST_F(SettingsRowsModelTest, RowsInOrderWithKindsAndTitlesInBothLanguages) {
    const std::vector<RowCase> rows{
        {"logout", "action", "Logout", "Abmelden"},
        {"checkForUpdates", "action", "Check for updates", "Auf Aktualisierungen prüfen"},
        {"pnChats", "toggle", "Chat notifications", "Chatbenachrichtigungen"},
        {"pnEvents", "toggle", "Event notifications", "Terminbenachrichtigungen"},
        {"pnNotifications", "toggle", "Message notifications", "Beitragsbenachrichtigungen"},
        {"eventReminder", "slider", "Event reminder", "Terminerinnerung"},
        {"notificationTimeLimit", "slider", "Notifications", "Benachrichtigungen"},
        {"unreadNotificationsFirst", "toggle", "Sort unread messages first",
         "Sortierung: ungel. Beiträge zuerst"},
        {"groupNotifications", "toggle", "Group messages", "Beiträge gruppieren"},
        {"sendOnEnter", "toggle", "Send on enter", "Mit Enter absenden"},
        {"groupChatNames", "toggle", "Show names in group chats", "Namen in Gruppenchats anzeigen"},
        {"keepRunningInTray", "toggle", "Keep running in the tray", "Im Infobereich weiterlaufen"},
        {"backgroundCheck", "toggle", "Check for news while closed", "Auch geschlossen nach Neuem sehen"},
        {"startAtLogin", "toggle", "Start at login", "Beim Anmelden starten"},
        {"theme", "select", "Theme", "Theme"},
        {"uiScaling", "slider", "UI scaling", "UI Skalierung"},
        {"showAboutDialog", "action", "About tavuna", "Über tavuna"},
    };
    // Stops the test on a different count, because the loops below index the table by the model's
    // row number and could run past its end.
    ASSERT_EQ(model.rowCount(), int(rows.size()));
    for (int i = 0; i < model.rowCount(); ++i) {
        SCOPED_TRACE(rows[i].key);
        const QModelIndex index = model.index(i);
        EXPECT_EQ(model.data(index, SettingsRowsModel::KeyRole).toString(), rows[i].key);
        EXPECT_EQ(model.data(index, SettingsRowsModel::SettingTypeRole).toString(), rows[i].type);
        EXPECT_EQ(model.data(index, SettingsRowsModel::TitleRole).toString(), rows[i].english);
    }

    // The same model must answer in German from here on; titles kept from its construction would
    // fail.
    AppLocalizations::install(std::make_unique<AppLocalizationsDe>());
    for (int i = 0; i < model.rowCount(); ++i) {
        EXPECT_EQ(model.data(model.index(i), SettingsRowsModel::TitleRole).toString(),
                  QString::fromUtf8(rows[i].german));
    }
}

// A position is the index of the value in the row's list, counted from 0. "8-17" comes sixth among
// the time limits, after "", "6-20", "7-19", "8-19" and "8-18", so its slider stands at 5.
TEST_F(SettingsRowsModelTest, SliderSubtitlesAndPositionsFollowTheStoredValue) {
    struct Case {
        const char *key;
        // Having no value and having an empty one are separate cases; for the time limit both must
        // read as all day.
        std::optional<QString> value;
        const char *english;
        const char *german;
        int position;
    };
    const std::vector<Case> cases{
        {"eventReminder", "15", "15 minutes before", "15 Minuten vorher", 2},
        {"eventReminder", "120", "120 minutes before", "120 Minuten vorher", 8},
        // A value the slider does not offer is still named, but the slider stands at its start.
        {"eventReminder", "7", "7 minutes before", "7 Minuten vorher", 0},
        {"notificationTimeLimit", "", "All day", "Ganztags", 0},
        {"notificationTimeLimit", std::nullopt, "All day", "Ganztags", 0},
        {"notificationTimeLimit", "8-17", "On workingdays 8-17", "Werktags 8-17", 5},
        {"uiScaling", "110", "110%", "110%", 3},
        {"uiScaling", "80", "80%", "80%", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.value_or("(none)").toStdString());
        // Writes past the model, so the reads below show that it follows a change it did not make
        // itself.
        settings().setValue(c.key, c.value);
        // Needed in each round, since the round before ended in German.
        AppLocalizations::install(std::make_unique<AppLocalizationsEn>());
        EXPECT_EQ(role(c.key, SettingsRowsModel::SubtitleRole).toString(), c.english);
        EXPECT_EQ(role(c.key, SettingsRowsModel::SliderPositionRole).toReal(), c.position);
        AppLocalizations::install(std::make_unique<AppLocalizationsDe>());
        EXPECT_EQ(role(c.key, SettingsRowsModel::SubtitleRole).toString(), c.german);
    }
}

TEST_F(SettingsRowsModelTest, ValuesAndTextsOfSlidersAndTheThemeDropDown) {
    // Nine values give the positions 0 to 8, with "120" at the last one.
    EXPECT_EQ(role("eventReminder", SettingsRowsModel::ValueCountRole).toInt(), 9);
    EXPECT_EQ(role("notificationTimeLimit", SettingsRowsModel::ValuesRole).toStringList(),
              (QStringList{"", "6-20", "7-19", "8-19", "8-18", "8-17", "9-17"}));
    EXPECT_EQ(role("uiScaling", SettingsRowsModel::ValueCountRole).toInt(), 5);

    EXPECT_EQ(role("theme", SettingsRowsModel::ValuesRole).toStringList(),
              (QStringList{"tavunaLight", "tavunaDark", "tavunaAuto"}));
    // The theme the store chose at load stands for a missing setting.
    EXPECT_EQ(role("theme", SettingsRowsModel::SelectedValueRole).toString(), "tavunaLight");
    EXPECT_EQ(role("theme", SettingsRowsModel::ValueTextsRole).toMap(),
              (QVariantMap{{"tavunaLight", "tavuna (light)"},
                           {"tavunaDark", "tavuna (dark)"},
                           {"tavunaAuto", "tavuna (system)"}}));
    AppLocalizations::install(std::make_unique<AppLocalizationsDe>());
    // Only the texts change with the language; the keys are the values that get stored and must
    // stay the same.
    EXPECT_EQ(role("theme", SettingsRowsModel::ValueTextsRole).toMap(),
              (QVariantMap{{"tavunaLight", "tavuna (hell)"},
                           {"tavunaDark", "tavuna (dunkel)"},
                           {"tavunaAuto", "tavuna (System)"}}));
}

TEST_F(SettingsRowsModelTest, ToggleWritesTheOppositeAndSavesIt) {
    struct Case {
        const char *key;
        std::optional<QString> before;
        const char *after;
    };
    const std::vector<Case> cases{
        {"pnChats", "1", "0"},
        {"pnNotifications", "0", "1"},
        // Anything but "1" is off, so the switch turns it on.
        {"sendOnEnter", std::nullopt, "1"},
        {"sendOnEnter", "yes", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        settings().setValue(c.key, c.before);
        const bool wasOn = role(c.key, SettingsRowsModel::SwitchValueRole).toBool();
        // Created after the setup write, so that a signal from that write is not counted as one
        // from the toggle.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.toggle(row(c.key));

        EXPECT_EQ(settings().getValue(c.key), QString::fromLatin1(c.after));
        EXPECT_EQ(role(c.key, SettingsRowsModel::SwitchValueRole).toBool(), !wasOn);
        // An ASSERT, because the next line reads the first signal and needs it to be there.
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed[0][0].toModelIndex().row(), row(c.key));
        EXPECT_EQ(waitForStored(c.key, c.after), c.after);
    }
}

TEST_F(SettingsRowsModelTest, SliderTakesTheNearestValueInMemoryAndSavesWhenLetGo) {
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const int reminder = row("eventReminder");

    model.sliderMoved(reminder, 2.3); // still "15"
    EXPECT_EQ(changed.size(), 0);
    // 7.6 is nearest to 8, the last position, which is "120"; cutting off the fraction would give
    // position 7 and another value.
    model.sliderMoved(reminder, 7.6);
    EXPECT_EQ(settings().getValue("eventReminder"), "120");
    EXPECT_EQ(role("eventReminder", SettingsRowsModel::SubtitleRole).toString(), "120 minutes before");
    EXPECT_EQ(changed.size(), 1);
    model.sliderMoved(reminder, 8.0); // the same value again
    EXPECT_EQ(changed.size(), 1);

    // Nothing is written while the slider is held.
    QTest::qWait(50);
    // That nothing happens cannot be waited for, so the fixed pause gives a save started too early
    // the time to show in the file.
    EXPECT_FALSE(QSettings(iniPath(), QSettings::IniFormat).contains("eventReminder"));

    // The release carries no position: it saves what the moves have left in memory.
    model.sliderReleased(reminder);
    EXPECT_EQ(waitForStored("eventReminder", "120"), "120");
}

TEST_F(SettingsRowsModelTest, SliderPositionsOutsideTheRangeStopAtItsEnds) {
    const int scaling = row("uiScaling");
    // Five values end at position 4, so 99 must stop there, at "120", and -4 at position 0, at
    // "80".
    model.sliderMoved(scaling, 99);
    EXPECT_EQ(settings().getValue("uiScaling"), "120");
    model.sliderMoved(scaling, -4);
    EXPECT_EQ(settings().getValue("uiScaling"), "80");
    // NaN is neither below nor above a limit, so a plain range check lets it through, and
    // converting it to an integer index is undefined.
    model.sliderMoved(scaling, std::numeric_limits<qreal>::quiet_NaN());
    EXPECT_EQ(settings().getValue("uiScaling"), "80");
}

// Each call breaks one rule: the wrong kind of row, a value that is not offered, or a row outside
// the list. "110" is a value uiScaling does offer, so that call must fail on the row's kind alone.
TEST_F(SettingsRowsModelTest, CallsThatDoNotFitTheRowChangeNothing) {
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.toggle(row("eventReminder"));
    model.sliderMoved(row("pnChats"), 1);
    model.select(row("uiScaling"), "110");
    model.select(row("theme"), "tavunaPink");
    model.toggle(-1);
    // The row count is one past the last valid row.
    model.toggle(model.rowCount());
    model.activate(row("pnChats"));

    EXPECT_EQ(changed.size(), 0);
    // The test has set none of these four, so they must still be what the settings started with.
    EXPECT_EQ(settings().getValue("eventReminder"), "15");
    EXPECT_EQ(settings().getValue("pnChats"), "1");
    EXPECT_EQ(settings().getValue("uiScaling"), "100");
    EXPECT_EQ(settings().getValue("theme"), "tavunaLight");
    // Gives a request started by one of the calls the time to reach the server before the check
    // that none came.
    QTest::qWait(50);
    EXPECT_TRUE(server->received().empty());
}
