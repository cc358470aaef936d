/*
 * Opens the pages for a new chat, the group members and the group settings in the real window and
 * checks their layout, once per pair of language and UI scaling. Setup applies both values before
 * the window opens and then signs in, so the pages are built with them. The test goes through the
 * pages in turn by way of Navigation, finds the title in each app bar and compares its left edge
 * with the right edge of the back button. The picture circle is measured at the end, on the page
 * opened last.
 */
#include "../ChatList/ListRowFixtures.h"
#include "../Shell/MainWindowFixture.h"

#include "Settings/SettingsManager.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

namespace {

struct Look {
    const char *locale;
    int uiScaling;
};

// The new-chat and group pages of the real window, in a language and at a UI scaling.
class GroupPagesLayoutTest : public MainWindowTest, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        useLanguage(QString::fromLatin1(GetParam().locale));
        // The scaling is stored as text in percent, and the factor is worked out from it before
        // openWindow(), so the window already comes up at the scaling under test.
        SettingsManager::defaultManager().setValue(QStringLiteral("uiScaling"),
                                                   QString::number(GetParam().uiScaling));
        SettingsManager::defaultManager().updateUIScalingFactor();
        openWindow();
        signInThroughForm(0);
    }

    // Runs a function of Navigation, as the screens call it, and waits for the page to slide in.
    QQuickItem *navigate(const QByteArray &call, const char *pageName) {
        // The snippet is compiled in the window's own engine, so that Navigation in it is the one
        // the shown screens use.
        QQmlComponent caller(engine.get());
        caller.setData(
            "import QtQuick\nimport Tavuna\nQtObject { function go() { Navigation." + call + " } }", QUrl());
        std::unique_ptr<QObject> object(caller.create());
        EXPECT_TRUE(object) << caller.errorString().toStdString();
        if (!object) {
            return nullptr;
        }
        QMetaObject::invokeMethod(object.get(), "go");
        // While the page slides, its offset would be part of every position measured later, so a
        // scene x of exactly 0 is awaited. A timeout only records a failure; the result can then
        // be null and the caller has to check it.
        EXPECT_TRUE(waitFor([&] {
            QQuickItem *page = find(pageName);
            return page && page->isVisible() && page->mapToScene(QPointF(0, 0)).x() == 0;
        })) << pageName;
        return find(pageName);
    }
    static QQuickItem *inPage(QQuickItem *page, const char *objectName) {
        const QString wanted = QString::fromLatin1(objectName);
        // A null page gives null, so lookups can be chained and checked once at the end.
        return page ? findWhere(page, [&](QQuickItem *item) { return item->objectName() == wanted; })
                    : nullptr;
    }
    // The label of the page's app bar that shows this title.
    static QQuickItem *titleOf(QQuickItem *page, const QString &title) {
        auto *header = page ? page->property("header").value<QQuickItem *>() : nullptr;
        return header ? findWhere(header,
                                  [&](QQuickItem *item) {
                                      return item->isVisible() && item->property("text").toString() == title;
                                  })
                      : nullptr;
    }
    // The right edge in scene coordinates, the same ones the title's start is measured in, or -1
    // when the page has no back button.
    static qreal backButtonEnd(QQuickItem *page) {
        QQuickItem *back = inPage(page, "backButton");
        return back ? back->mapToScene(QPointF(back->width(), 0)).x() : -1;
    }
};

TEST_P(GroupPagesLayoutTest, titlesStartInLineWithTheRowsAndThePictureCircleIs100Pixels) {
    const bool german = QByteArray(GetParam().locale).startsWith("de");
    struct Screen {
        QByteArray call;
        const char *pageName;
        QString title;
    };
    // The group settings stay last in this list, because the circle is looked up on that page
    // after the loop.
    const Screen screens[] = {
        {"openCreateChat()", "createChatView", german ? "Neue Nachricht" : "New message"},
        {"openGroupMembers(null)", "groupMemberView", german ? "Mitglieder anpassen" : "Edit members"},
        {"openGroupSettings(null, [])", "groupSettingsView", german ? "Gruppe anlegen" : "Create group"},
    };
    for (const Screen &screen : screens) {
        SCOPED_TRACE(screen.pageName);
        QQuickItem *page = navigate(screen.call, screen.pageName);
        ASSERT_TRUE(page);
        QQuickItem *title = titleOf(page, screen.title);
        ASSERT_TRUE(title) << "no title " << screen.title.toStdString();
        EXPECT_FALSE(title->property("truncated").toBool());
        const qreal start = title->mapToScene(QPointF(0, 0)).x();
        // The exact start of 69 pixels is only expected unscaled. At 80 and 120 percent the title
        // just has to begin to the right of the back button.
        if (GetParam().uiScaling == 100) {
            EXPECT_NEAR(start, 69, 0.5);
        }
        EXPECT_GT(start, backButtonEnd(page)) << "the title runs into the back button";
    }
    QQuickItem *settings = find("groupSettingsView");
    QQuickItem *circle = inPage(settings, "imagePlaceholder");
    ASSERT_TRUE(circle);
    // Unlike the title's start, this size is expected at each scaling: 100 pixels at 80, 100 and
    // 120 percent alike.
    EXPECT_DOUBLE_EQ(circle->width(), 100);
    EXPECT_DOUBLE_EQ(circle->height(), 100);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScalings, GroupPagesLayoutTest,
                         ::testing::Values(Look{"en_US", 100}, Look{"de_DE", 100}, Look{"en_US", 120},
                                           Look{"de_DE", 80}),
                         [](const auto &info) {
                             // Gives the names en100, de100, en120 and de80. Test names must be
                             // unique, so another English locale at 100 percent would clash with
                             // the first.
                             return std::string(info.param.locale).substr(0, 2) +
                                    std::to_string(info.param.uiScaling);
                         });

} // namespace
