#include "QmlTestEngine.h"

#include "Service/NotifierManager.h"
#include "Service/SettingsManager.h"

#include <QFont>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
void setScaling(const char *percent) {
    auto &settings = SettingsManager::defaultManager();
    settings.setValue(QStringLiteral("uiScaling"), QString::fromLatin1(percent));
    settings.updateUIScalingFactor();
}
} // namespace

// Views read every length through the singleton, so this is where scaling has to reach QML.
TEST(QmlTheme, lengthsAndFontsFollowTheScalingFactor) {
    setScaling("110");
    QmlTestEngine qml;
    auto probe = qml.create("import QtQuick\nimport Tavuna\nQtObject {\n"
                            "  property real row: Theme.element('listItemRow')\n"
                            "  property real padding: Theme.boxPadding('medium')\n"
                            "  property font main: Theme.font('listMain')\n"
                            "  property color sub: Theme.textColor('listSub')\n"
                            "  property real unknown: Theme.element('noSuchElement')\n}");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->property("row").toReal(), 76);
    EXPECT_EQ(probe->property("padding").toReal(), 9);
    const auto font = probe->property("main").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 17);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(probe->property("sub").value<QColor>(), QColor(0xFF444444));
    EXPECT_EQ(probe->property("unknown").toReal(), 0);
}

TEST(QmlTheme, darkThemeAnnouncesItsColoursOnThemeChanged) {
    QmlTestEngine qml;
    auto probe = qml.create("import QtQuick\nimport Tavuna\nQtObject {\n"
                            "  property bool dark: Theme.dark\n"
                            "  property color page: Theme.pageBackground\n"
                            "  property color thumbOff: Theme.switchThumbOff\n}");
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->property("dark").toBool());
    EXPECT_FALSE(probe->property("thumbOff").value<QColor>().isValid()); // the toolkit's own

    auto &settings = SettingsManager::defaultManager();
    settings.setValue(QStringLiteral("theme"), QStringLiteral("tavunaDark"));
    settings.updateTheme();
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::themeChanged);

    EXPECT_TRUE(probe->property("dark").toBool());
    EXPECT_EQ(probe->property("page").value<QColor>(), QColor(0xFF0E2028));
    EXPECT_EQ(probe->property("thumbOff").value<QColor>(), QColor(0xFFAAAAAA));
}
