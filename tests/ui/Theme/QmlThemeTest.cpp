/*
 * Checks the path from the settings to QML: a setting is changed, the settings manager updates its
 * theme, and QML reads the result through the Theme singleton. Small QML objects serve as probes,
 * their bindings holding what a view would get. Other tests compare the C++ side key by key with
 * the current theme, and run qmllint on a file with a wrong key.
 */
#include "QmlTheme.h"
#include "QmlTestEngine.h"

#include "EventBus/NotifierManager.h"
#include "Settings/SettingsManager.h"

#include <QFile>
#include <QFont>
#include <QMetaEnum>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void setScaling(const char *percent) {
    auto &settings = SettingsManager::defaultManager();
    // Storing the percentage is not enough; the call below makes the manager take it over as its
    // scaling factor.
    settings.setValue(QStringLiteral("uiScaling"), QString::fromLatin1(percent));
    settings.updateUIScalingFactor();
}
} // namespace

// Views read every length through the singleton, so this is where scaling has to reach QML.
TEST(QmlTheme, lengthsAndFontsFollowTheScalingFactor) {
    // Set before the engine exists, so the bindings already see the scaled lengths when they are
    // first evaluated.
    setScaling("110");
    QmlTestEngine qml;
    auto probe = qml.create("import QtQuick\nimport Tavuna\nQtObject {\n"
                            "  property real row: Theme.element.listItemRow\n"
                            "  property real padding: Theme.boxPadding.medium\n"
                            "  property font main: Theme.text.listMain.font\n"
                            "  property color sub: Theme.text.listSub.color\n}");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->property("row").toReal(), 76);
    EXPECT_EQ(probe->property("padding").toReal(), 9);
    const auto font = probe->property("main").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 17);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(probe->property("sub").value<QColor>(), QColor(0xFF444444));
}

namespace {
// The QML property named like each key of the theme's enumeration must answer for that key: a
// property wired to the wrong key would give a plausible but wrong size or style.
template <typename Enum, typename Check> void forEveryKey(const QObject &group, Check check) {
    // Works on enumerations registered with Qt's meta-object system, which supplies the key names
    // that are looked up as property names.
    const QMetaEnum keys = QMetaEnum::fromType<Enum>();
    for (int i = 0; i < keys.keyCount(); ++i) {
        SCOPED_TRACE(keys.key(i));
        const QVariant value = group.property(keys.key(i));
        // Leaves this function at the first key without a property, so later keys are not checked.
        // A failed assertion inside check leaves only check, and the loop goes on.
        ASSERT_TRUE(value.isValid()) << "no property for this key";
        // The value is taken from the enumeration, as the index i need not equal it.
        check(static_cast<Enum>(keys.value(i)), value);
    }
}
} // namespace

TEST(QmlTheme, everyKeyOfTheThemeIsATypedPropertyOfItsOwnValue) {
    setScaling("130");
    QmlTheme theme;
    const auto current = SettingsManager::theme();
    forEveryKey<ATheme::Sizes>(*theme.boxPadding(), [&](ATheme::Sizes key, const QVariant &value) {
        EXPECT_EQ(value.toReal(), current->getBoxPadding(key));
    });
    forEveryKey<ATheme::Sizes>(*theme.textPadding(), [&](ATheme::Sizes key, const QVariant &value) {
        EXPECT_EQ(value.toReal(), current->getTextPadding(key));
    });
    forEveryKey<ATheme::Elements>(*theme.element(), [&](ATheme::Elements key, const QVariant &value) {
        EXPECT_EQ(value.toReal(), current->getElementSize(key));
    });
    forEveryKey<ATheme::TextStyles>(*theme.text(), [](ATheme::TextStyles key, const QVariant &value) {
        const auto *style = value.value<ThemeTextStyle *>();
        ASSERT_NE(style, nullptr);
        // Compares the key the style stands for, not its font or colour, because two keys may look
        // alike and hide a mix-up.
        EXPECT_EQ(style->style(), key);
    });
}

// A misspelt key must be caught before the program runs: qmllint knows the groups' types.
TEST(QmlTheme, qmllintRejectsAMisspeltKey) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("Probe.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick\nimport Tavuna\nItem {\n  width: Theme.boxPadding.medum\n}\n");
    // Writes the buffered text out, so that qmllint, a separate process, finds the whole file.
    file.close();
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral(QMLLINT_PATH),
               {QStringLiteral("-I"), QStringLiteral(TAVUNA_QML_IMPORT_DIR), file.fileName()});
    ASSERT_TRUE(lint.waitForFinished(60000));
    const QString output = QString::fromUtf8(lint.readAll());
    EXPECT_NE(lint.exitCode(), 0) << output.toStdString();
    // The exit code alone could also come from an import that is not found, so the message has to
    // name the key.
    EXPECT_TRUE(output.contains(QStringLiteral("medum"))) << output.toStdString();
}

TEST(QmlTheme, darkThemeAnnouncesItsColoursOnThemeChanged) {
    QmlTestEngine qml;
    auto probe = qml.create("import QtQuick\nimport Tavuna\nQtObject {\n"
                            "  property bool dark: Theme.dark\n"
                            "  property color page: Theme.pageBackground\n"
                            "  property color thumbOff: Theme.switchThumbOff\n}");
    ASSERT_TRUE(probe);
    // Read before the switch, to show that the values below come from a change.
    EXPECT_FALSE(probe->property("dark").toBool());
    EXPECT_FALSE(probe->property("thumbOff").value<QColor>().isValid()); // the toolkit's own

    auto &settings = SettingsManager::defaultManager();
    settings.setValue(QStringLiteral("theme"), QStringLiteral("tavunaDark"));
    settings.updateTheme();
    // The probe is not created again: its bindings must be evaluated anew on this notification,
    // sent after updateTheme() so that they read the dark theme.
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::themeChanged);

    EXPECT_TRUE(probe->property("dark").toBool());
    EXPECT_EQ(probe->property("page").value<QColor>(), QColor(0xFF0E2028));
    EXPECT_EQ(probe->property("thumbOff").value<QColor>(), QColor(0xFFAAAAAA));
}
