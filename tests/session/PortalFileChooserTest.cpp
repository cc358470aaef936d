// Choosing files through the desktop's file chooser portal, served here by a portal of the test's
// own on the private session bus: what the client asks for, how an answer, a cancel and a bad
// answer become the selection, and when the window's own dialog opens instead.
#include "Files/FileSelectManager.h"
#include "Localization/AppLocalizations.h"
#include "Platform/PlatformOverride.h"
#include "Platform/PortalFileFilter.h"
#include "Platform/PortalFileOpenDialog.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
const auto portalName = QStringLiteral("org.freedesktop.portal.Desktop");
const auto portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// How the test's portal answers OpenFile.
enum class Behaviour {
    answer,      // takes the request, then sends a Response with `response` and `results`
    refuse,      // an error reply: the request is not taken
    leaveTheBus, // takes the request, then drops its name without a Response
    ownPath,     // names the request itself, as older portals do, and answers on that path until the
                 // choice is over: the client can only listen there once it has the reply
};

class FakeFileChooser : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    Behaviour behaviour = Behaviour::answer;
    uint response = 0;
    QVariantMap results;

    QTimer repeat;
    int calls = 0;
    QString title;
    QVariantMap options;
    QString requestPath;

public slots:
    QDBusObjectPath OpenFile(const QString &, const QString &askedTitle, const QVariantMap &askedOptions) {
        ++calls;
        title = askedTitle;
        options = askedOptions;
        if (behaviour == Behaviour::refuse) {
            sendErrorReply("org.freedesktop.portal.Error.Failed", "no backend for the file chooser");
            return {};
        }
        // The path a portal gives a request: the caller's unique name and its token.
        QString sender = message().service().mid(1).replace('.', '_');
        requestPath =
            QStringLiteral("%1/request/%2/%3")
                .arg(portalPath, sender,
                     behaviour == Behaviour::ownPath ? QStringLiteral("own_name")
                                                     : askedOptions.value("handle_token").toString());
        setDelayedReply(true);
        connection().send(message().createReply(QVariant::fromValue(QDBusObjectPath(requestPath))));
        if (behaviour == Behaviour::leaveTheBus) {
            connection().unregisterService(portalName);
            return {};
        }
        auto signal = QDBusMessage::createSignal(requestPath, "org.freedesktop.portal.Request", "Response");
        signal << response << results;
        connection().send(signal);
        if (behaviour == Behaviour::ownPath) {
            QDBusConnection sending = connection();
            connect(&repeat, &QTimer::timeout, this, [sending, signal]() mutable { sending.send(signal); });
            repeat.start(10);
        }
        return {};
    }
};

// The portal on a connection of its own, as another program on the bus would be.
class FakePortal {
public:
    FakePortal()
        : _connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-file-chooser")) {
        EXPECT_TRUE(_connection.registerObject(portalPath, &chooser, QDBusConnection::ExportAllSlots));
        EXPECT_TRUE(_connection.registerService(portalName));
    }
    ~FakePortal() {
        _connection.unregisterService(portalName);
        _connection.unregisterObject(portalPath);
        QDBusConnection::disconnectFromBus("fake-file-chooser");
    }

    FakeFileChooser chooser;

private:
    QDBusConnection _connection;
};

// The window's own dialog, standing in for it here.
class FallbackDialog : public FileOpenDialog {
public:
    QStringList paths;
    int opened = 0;
    std::optional<Kind> kind;

    QCoro::Task<QStringList> chooseFiles(Kind asked) override {
        ++opened;
        kind = asked;
        co_return paths;
    }
};

class PortalFileChooser : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(files.isValid());
        PortalFileFilter::registerTypes();
        manager.setSuccessCallback([this] { ++successes; });
        manager.setErrorCallback([this] { ++errors; });
    }

    // A file of the given size in the test's folder, as the file:// URI a portal sends: encoded.
    QString file(const QString &name, qint64 size = 3) {
        QFile created(files.filePath(name));
        EXPECT_TRUE(created.open(QIODevice::WriteOnly));
        EXPECT_TRUE(created.resize(size));
        return QString::fromLatin1(QUrl::fromLocalFile(created.fileName()).toEncoded());
    }
    QString path(const QString &name) const { return files.filePath(name); }

    // Runs the selection to its end; a choice that never ends fails the test instead of hanging it.
    void choose(FileOpenDialog::Kind kind = FileOpenDialog::Kind::anyFile) {
        bool done = false;
        auto run = [](FileSelectManager &manager, FileOpenDialog::Kind kind, bool &done) -> QCoro::Task<> {
            co_await manager.showFileSelect(kind);
            done = true;
        };
        auto running = run(manager, kind, done);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000)) << "the choice never ended";
    }

    QTemporaryDir files;
    std::unique_ptr<FallbackDialog> fallbackOwner = std::make_unique<FallbackDialog>();
    FallbackDialog &fallback = *fallbackOwner;
    PlatformOverride<FileOpenDialog> dialog{
        std::make_unique<PortalFileOpenDialog>(QDBusConnection::sessionBus(), std::move(fallbackOwner))};
    FileSelectManager manager;
    int successes = 0;
    int errors = 0;
};
} // namespace

TEST_F(PortalFileChooser, TheChosenFilesBecomeTheSelection) {
    FakePortal portal;
    portal.chooser.results = {{"uris", QStringList{file("a.png"), file("Blätter & Zweige.pdf")}}};
    manager.droppedFiles({SelectedFile{path("old.txt"), std::nullopt}});
    choose();

    EXPECT_EQ(manager.getSelectedFilenames(), (QStringList{"a.png", "Blätter & Zweige.pdf"}));
    EXPECT_EQ(manager.selectedFiles().first().path, path("a.png"));
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(fallback.opened, 0);

    const QVariantMap &asked = portal.chooser.options;
    EXPECT_EQ(portal.chooser.title, "Choose files");
    EXPECT_TRUE(asked.value("multiple").toBool());
    EXPECT_FALSE(asked.value("handle_token").toString().isEmpty());
    EXPECT_EQ(asked.value("current_folder").toByteArray(), QFile::encodeName(QDir::homePath()) + '\0');
    EXPECT_FALSE(asked.contains("filters")) << "attachments may be any file";
}

TEST_F(PortalFileChooser, APictureIsAskedForInThePicturesFolderWithAnImageFilter) {
    ASSERT_TRUE(QDir::home().mkpath("Pictures"));
    FakePortal portal;
    portal.chooser.results = {{"uris", QStringList{file("group.jpg")}}};
    choose(FileOpenDialog::Kind::picture);
    EXPECT_EQ(manager.getSelectedFilenames(), QStringList{"group.jpg"});

    const QVariantMap &asked = portal.chooser.options;
    EXPECT_EQ(portal.chooser.title, "Choose a picture");
    EXPECT_EQ(asked.value("current_folder").toByteArray(),
              QFile::encodeName(QDir::home().filePath("Pictures")) + '\0');
    const auto filters = qdbus_cast<QList<PortalFileFilter>>(asked.value("filters"));
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(
        filters.first().rules.contains(PortalFileFilter::Rule{PortalFileFilter::mediaType, "image/png"}));
    EXPECT_TRUE(
        filters.first().rules.contains(PortalFileFilter::Rule{PortalFileFilter::mediaType, "image/jpeg"}));
    EXPECT_EQ(filters.last().rules, (QList<PortalFileFilter::Rule>{{PortalFileFilter::glob, "*"}}))
        << "any file can still be chosen";
    EXPECT_EQ(qdbus_cast<PortalFileFilter>(asked.value("current_filter")), filters.first());
}

TEST_F(PortalFileChooser, ACancelEmptiesTheSelectionAndOpensNoOtherDialog) {
    FakePortal portal;
    portal.chooser.response = 1;
    manager.droppedFiles({SelectedFile{path("old.txt"), std::nullopt}});
    choose();
    EXPECT_FALSE(manager.hasSelectedFiles());
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(fallback.opened, 0);
}

TEST_F(PortalFileChooser, AnOlderPortalThatNamesItsOwnRequestIsHeardToo) {
    FakePortal portal;
    portal.chooser.behaviour = Behaviour::ownPath;
    portal.chooser.results = {{"uris", QStringList{file("a.png")}}};
    choose();
    EXPECT_EQ(manager.getSelectedFilenames(), QStringList{"a.png"});
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(fallback.opened, 0);
}

// The existing checks of a selection apply to what the portal gives: a file over the cap stays out.
TEST_F(PortalFileChooser, AFileOverTheCapIsRefusedAndTheOthersAreKept) {
    FakePortal portal;
    portal.chooser.results = {
        {"uris", QStringList{file("huge.bin", FileSelectManager::maxFileBytes + 1), file("small.txt")}}};
    choose();
    EXPECT_EQ(manager.getSelectedFilenames(), QStringList{"small.txt"});
    EXPECT_EQ(errors, 1);
    ASSERT_TRUE(manager.errorText());
    EXPECT_TRUE(manager.errorText()->startsWith("huge.bin is too large to send"))
        << manager.errorText()->toStdString();
}

// The chooser's texts are the user's language, as the rest of the window.
TEST_F(PortalFileChooser, ItsTextsAreGermanInGerman) {
    AppLocalizations::install(std::make_unique<AppLocalizationsDe>());
    FakePortal portal;
    choose(FileOpenDialog::Kind::picture);
    AppLocalizations::install(std::make_unique<AppLocalizationsEn>());
    EXPECT_EQ(portal.chooser.title, "Bild auswählen");
    const auto filters = qdbus_cast<QList<PortalFileFilter>>(portal.chooser.options.value("filters"));
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters.first().label, "Bilder");
    EXPECT_EQ(filters.last().label, "Alle Dateien");
    portal.chooser.options.clear();
    choose();
    EXPECT_EQ(portal.chooser.title, "Choose files");
}

struct FallbackCase {
    const char *name;
    bool portalOnTheBus;
    Behaviour behaviour;
    uint response;
};

class WithoutAPortalAnswer : public PortalFileChooser, public ::testing::WithParamInterface<FallbackCase> {};

// Where the desktop gives no chooser, or takes the request and never answers, the window's own
// dialog opens instead, for the same purpose, and its files are the selection.
TEST_P(WithoutAPortalAnswer, TheWindowsOwnDialogOpens) {
    const FallbackCase &c = GetParam();
    std::optional<FakePortal> portal;
    if (c.portalOnTheBus) {
        portal.emplace();
        portal->chooser.behaviour = c.behaviour;
        portal->chooser.response = c.response;
        portal->chooser.results = {{"uris", QStringList{file("from-the-portal.txt")}}};
    }
    fallback.paths = {path("from-the-window.txt")};
    choose(FileOpenDialog::Kind::picture);
    EXPECT_EQ(fallback.opened, 1);
    EXPECT_EQ(fallback.kind, FileOpenDialog::Kind::picture);
    EXPECT_EQ(manager.getSelectedFilenames(), QStringList{"from-the-window.txt"});
    EXPECT_EQ(errors, 0);
    if (portal) {
        EXPECT_EQ(portal->chooser.calls, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WithoutAPortalAnswer,
                         ::testing::Values(FallbackCase{"NoPortal", false, Behaviour::answer, 0},
                                           FallbackCase{"PortalRefuses", true, Behaviour::refuse, 0},
                                           FallbackCase{"PortalEndsOtherwise", true, Behaviour::answer, 2},
                                           FallbackCase{"PortalLeavesTheBus", true, Behaviour::leaveTheBus,
                                                        0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PortalFileChooser, NoBusMeansTheWindowsOwnDialog) {
    const auto noBus = QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), "no-bus");
    auto fallbackOwner = std::make_unique<FallbackDialog>();
    FallbackDialog &noBusFallback = *fallbackOwner;
    PlatformOverride<FileOpenDialog> noBusDialog(
        std::make_unique<PortalFileOpenDialog>(noBus, std::move(fallbackOwner)));
    choose();
    EXPECT_EQ(noBusFallback.opened, 1);
}

struct BadAnswerCase {
    const char *name;
    std::function<QVariant(PortalFileChooser &)> uris;
    const char *errorHolds;
};

class ABadAnswer : public PortalFileChooser, public ::testing::WithParamInterface<BadAnswerCase> {};

// The portal is another program: an answer that is not a short list of local files fails the
// choice with a message, and nothing of it is taken.
TEST_P(ABadAnswer, FailsTheChoiceWithAMessage) {
    const BadAnswerCase &c = GetParam();
    FakePortal portal;
    portal.chooser.results = {{"uris", c.uris(*this)}};
    manager.droppedFiles({SelectedFile{path("old.txt"), std::nullopt}});
    choose();
    EXPECT_FALSE(manager.hasSelectedFiles());
    EXPECT_EQ(errors, 1);
    ASSERT_TRUE(manager.errorText());
    EXPECT_TRUE(manager.errorText()->contains(c.errorHolds)) << manager.errorText()->toStdString();
    EXPECT_EQ(fallback.opened, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ABadAnswer,
    ::testing::Values(
        BadAnswerCase{"WebAddress",
                      [](PortalFileChooser &t) {
                          return QStringList{t.file("a.txt"), "https://example.org/a.png"};
                      },
                      "not a local file: https://example.org/a.png"},
        BadAnswerCase{"OtherHost",
                      [](PortalFileChooser &) { return QStringList{"file://elsewhere/etc/hosts"}; },
                      "not a local file"},
        BadAnswerCase{"MissingFile",
                      [](PortalFileChooser &t) {
                          return QStringList{QUrl::fromLocalFile(t.path("gone.txt")).toString()};
                      },
                      "not a file: "},
        BadAnswerCase{
            "Folder",
            [](PortalFileChooser &t) { return QStringList{QUrl::fromLocalFile(t.path("")).toString()}; },
            "not a file: "},
        BadAnswerCase{"TooMany",
                      [](PortalFileChooser &t) {
                          const QString one = t.file("one.txt");
                          QStringList many;
                          for (qsizetype i = 0; i <= PortalFileOpenDialog::maxChosenFiles; ++i)
                              many.append(one);
                          return many;
                      },
                      "at most 100"},
        BadAnswerCase{"NotAList", [](PortalFileChooser &t) { return t.file("a.txt"); }, "without a list"}),
    [](const auto &info) { return std::string(info.param.name); });

#include "PortalFileChooserTest.moc"
