// The system appearance from the desktop's settings portal, served here by a fake portal on the
// private session bus.
#include "Platform/PortalSystemAppearance.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusVariant>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// QDBusContext lets a slot answer the current call with an error. Declaring a Q_OBJECT class in a
// source file is what makes the moc include at the end necessary.
class FakePortalSettings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    FakePortalSettings(QVariant scheme, bool hasReadOne)
        : _scheme(std::move(scheme))
        , _hasReadOne(hasReadOne) {}

public slots:
    QDBusVariant ReadOne(const QString &space, const QString &key) {
        if (!_hasReadOne) {
            // Once an error reply is sent, Qt ignores the slot's return value, so the empty
            // variant never reaches the caller.
            sendErrorReply(QDBusError::UnknownMethod, "portal version 1 has no ReadOne");
            return {};
        }
        return lookup(space, key);
    }
    // Version 1 wraps the value in one more variant.
    QDBusVariant Read(const QString &space, const QString &key) {
        // For scheme 1, ReadOne answers with a variant holding 1, while this answers with a
        // variant holding a variant holding 1. The client has to unwrap both layers.
        return QDBusVariant(QVariant::fromValue(lookup(space, key)));
    }

private:
    QDBusVariant lookup(const QString &space, const QString &key) {
        if (space != "org.freedesktop.appearance" || key != "color-scheme") {
            sendErrorReply("org.freedesktop.portal.Error.NotFound", "Requested setting not found");
            return {};
        }
        return QDBusVariant(_scheme);
    }

    QVariant _scheme;
    bool _hasReadOne;
};

// Serves the portal from a thread of its own: the appearance waits for the answer on this thread.
class FakePortal {
public:
    FakePortal(QVariant scheme, bool hasReadOne)
        : _settings(std::move(scheme), hasReadOne)
        , _connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal")) {
        // Qt delivers calls to the thread the object lives in. Were it still in the test's thread,
        // a client blocking there would wait for an answer that thread could not give.
        _settings.moveToThread(&_thread);
        _thread.start();
        EXPECT_TRUE(_connection.registerObject("/org/freedesktop/portal/desktop", &_settings,
                                               QDBusConnection::ExportAllSlots));
        EXPECT_TRUE(_connection.registerService("org.freedesktop.portal.Desktop"));
    }
    ~FakePortal() {
        // Names go first so that no new calls come in; then the thread is stopped and joined,
        // because the settings object must not be destroyed while a slot may be running. Dropping
        // the named connection lets the next case open a new one under the same name.
        _connection.unregisterService("org.freedesktop.portal.Desktop");
        _connection.unregisterObject("/org/freedesktop/portal/desktop");
        _thread.quit();
        _thread.wait();
        QDBusConnection::disconnectFromBus("fake-portal");
    }

private:
    QThread _thread;
    FakePortalSettings _settings;
    QDBusConnection _connection;
};

struct Case {
    const char *name;
    QVariant scheme;
    bool hasReadOne;
    Brightness expected;
};

// Has to stand in the same namespace as Case for GoogleTest to find it.
void PrintTo(const Case &c, std::ostream *out) {
    *out << c.name;
}
} // namespace

class PortalAppearance : public ::testing::TestWithParam<Case> {};

TEST_P(PortalAppearance, ColorSchemeOneMeansDark) {
    const auto &c = GetParam();
    // The portal must be serving before the appearance is created, and it outlives the appearance
    // because it is declared first.
    FakePortal portal(c.scheme, c.hasReadOne);
    PortalSystemAppearance appearance;
    EXPECT_EQ(appearance.brightness(), c.expected);
}

// Of the schemes tried, 1 gives dark while 0 and 2 give light. The string "1" gives light as well,
// so the value's type matters and not just its text. The old portal cases answer ReadOne with an
// error, which leaves Read as the source of the value.
INSTANTIATE_TEST_SUITE_P(
    Schemes, PortalAppearance,
    ::testing::Values(Case{"PreferDark", QVariant::fromValue(1u), true, Brightness::dark},
                      Case{"NoPreference", QVariant::fromValue(0u), true, Brightness::light},
                      Case{"PreferLight", QVariant::fromValue(2u), true, Brightness::light},
                      Case{"OldPortalPreferDark", QVariant::fromValue(1u), false, Brightness::dark},
                      Case{"OldPortalNoPreference", QVariant::fromValue(0u), false, Brightness::light},
                      Case{"NotANumber", QVariant::fromValue(QStringLiteral("1")), true, Brightness::light}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PortalAppearanceWithoutPortal, NoAnswerMeansLight) {
    EXPECT_EQ(PortalSystemAppearance().brightness(), Brightness::light);
}

TEST(PortalAppearanceWithoutPortal, NoBusMeansLight) {
    // Nothing listens at this path, so the connection is never established and the appearance has
    // to fall back without an answer.
    const auto noBus = QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), "no-bus");
    EXPECT_EQ(PortalSystemAppearance(noBus).brightness(), Brightness::light);
}

#include "PortalSystemAppearanceTest.moc"
