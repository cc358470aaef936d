// A signed-in start with 2,000 cached chats, from exec to the first frame that shows chat rows,
// beside the login screen's first frame and a signed-in start without a store (its rows wait for
// the login and the full fetch), all in one run against the local demo service. Each start is a
// process of its own (this program started again); the figures are medians of RUNS starts, and
// the ratios are what to compare on a noisy machine. The peak memory of each start is its own.
// Run it under a display (xvfb-run -a -s "-screen 0 1600x1000x24").
// The starts draw with the renderer the program would choose on this machine, or the one named.
// With SIGNED_IN_START_STEPS=1 each start also prints when its QML was loaded and when each of its
// first frames went through its steps (ms since exec), to see where a start's time goes.
//   bench-signed_in_start [RUNS] [software|gl]   (default 7, the machine's choice)
#include "AwaitTask.h"
#include "ClientConnection.h"
#include "ServiceProcess.h"
#include "WindowMeasures.h"

#include "TextFonts.h"
#include "WindowRenderer.h"

#include "EntityManagers/DetachedTask.h"
#include "Files/FileManager.h"
#include "Localization/AppLocalizations.h"
#include "Platform/CredentialStore.h"
#include "Platform/PlatformOverride.h"
#include "Platform/RendererChoice.h"
#include "Session/Application.h"
#include "Settings/RunOnlyCredentialStore.h"
#include "Settings/SettingsManager.h"
#include "Store/AccountFiles.h"
#include "Store/CacheDatabase.h"
#include "Store/LocalStore.h"
#include "Store/PendingWrites.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int cachedChats = 2000;
// The renderer the starts draw with ("software" or "gl"); unset, the machine decides as for the
// program.
constexpr auto rendererVariable = "SIGNED_IN_START_RENDERER";
constexpr auto stepsVariable = "SIGNED_IN_START_STEPS";

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The peak resident memory of this process so far, in MiB.
double peakMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// One start in this process: "login" (no credentials), "signed-in" (the store as it is), or
// "prime" (signed in, the full fetch kept in the store, then quit). Prints "drawn NS MIB".
int runStart(const QString &mode, const QString &state, const QStringList &service) {
    QGuiApplication application(
        *new int(1), new char *[1] { const_cast<char *>("start") });
    // Drawn as the program draws: its renderer for this machine, its text rendering and fonts.
    if (!WindowRenderer::apply(qEnvironmentVariable(rendererVariable)))
        return 2;
    TextFonts::install();
    AppLocalizations::installForSystem();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    connectClientTo(service.at(0), service.at(1), service.at(2));
    std::unique_ptr<CredentialStore> credentials =
        mode == QLatin1String("login")
            ? std::unique_ptr<CredentialStore>(new RunOnlyCredentialStore(QString(), QString()))
            : std::unique_ptr<CredentialStore>(new RunOnlyCredentialStore(service.at(3), service.at(4)));
    const PlatformOverride<CredentialStore> credentialStore(std::move(credentials));
    auto &settings = SettingsManager::defaultManager();
    settings.setPreferenceFile(state + QStringLiteral("/settings.ini"));
    awaitTask(settings.load());
    FileManager::defaultManager().setCacheRoot(state);
    awaitTask(FileManager::defaultManager().init());
    LocalStore::defaultStore().setRoot(state + QStringLiteral("/accounts"));

    // As the window does: the store is read while QML loads.
    if (mode != QLatin1String("login"))
        Application::startReadingStore();
    // The child's steps go to its standard error; the parent prints them.
    const bool steps = qEnvironmentVariableIsSet(stepsVariable);
    auto step = [steps](const char *what) {
        if (steps)
            std::fprintf(stderr, "step %s %lld\n", what, static_cast<long long>(monotonicNs()));
    };
    step("qml-begin");
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Tavuna/Shell/Main.qml")));
    step("qml-end");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    // Where the window's thread or the render thread is at: polished, synchronizing, rendering, shown.
    const std::pair<void (QQuickWindow::*)(), const char *> frameSteps[] = {
        {&QQuickWindow::afterAnimating, "animated"},
        {&QQuickWindow::beforeSynchronizing, "sync"},
        {&QQuickWindow::beforeRendering, "render"},
        {&QQuickWindow::frameSwapped, "swapped"}};
    for (const auto &[signal, name] : frameSteps) {
        const char *what = name;
        QObject::connect(
            window, signal, window, [step, what] { step(what); }, Qt::DirectConnection);
    }
    bool drawn = false;
    bool firstFrame = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!firstFrame) {
            firstFrame = true;
            std::printf("first %lld\n", static_cast<long long>(monotonicNs()));
        }
        if (drawn)
            return;
        QQuickItem *row = findByName(window->contentItem(), QStringLiteral("mainText"));
        if (mode != QLatin1String("login") && !(row && row->isVisible()))
            return;
        drawn = true;
        std::printf("drawn %lld %.1f\n", static_cast<long long>(monotonicNs()), peakMiB());
        std::fflush(stdout);
        // The prime run waits for the full fetch to reach the store; the others end here.
        QTimer::singleShot(mode == QLatin1String("prime") ? 3000 : 0, &application,
                           [] { QCoreApplication::exit(0); });
    });
    if (mode != QLatin1String("login"))
        startDetached(Application::init(), QStringLiteral("start-up"));
    const int code = QGuiApplication::exec();
    LocalStore::defaultStore().shutdown();
    return code;
}

// 2,000 more chats in the account's cache, copies of one the service sent, newest first.
bool addCachedChats(const QString &state) {
    const QDir accounts(state + QStringLiteral("/accounts"));
    const QStringList directories = accounts.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (directories.size() != 1) {
        std::fprintf(stderr, "%lld account directories in %s\n", static_cast<long long>(directories.size()),
                     qPrintable(accounts.path()));
        return false;
    }
    CacheDatabase cache;
    // True means the file could not be read and was started anew.
    if (cache.open(AccountFiles::cachePath(accounts.filePath(directories.first())))) {
        std::fprintf(stderr, "the primed cache could not be read\n");
        return false;
    }
    const QList<CachedRecord> chats = cache.chats();
    if (chats.isEmpty()) {
        std::fprintf(stderr, "no chat in the primed cache\n");
        return false;
    }
    const QJsonObject model = QJsonDocument::fromJson(chats.first().json).object();
    PendingCacheWrites writes;
    for (int index = 0; index < cachedChats; ++index) {
        QJsonObject chat = model;
        const qint64 id = 1000000 + index;
        chat.insert(QStringLiteral("id"), id);
        chat.insert(QStringLiteral("name"), QStringLiteral("Cached chat %1").arg(index));
        writes.records[CachedKind::chat].insert(
            id, CachedRecord{id, QJsonDocument(chat).toJson(QJsonDocument::Compact),
                             chats.first().sortKey + index});
    }
    cache.write(writes);
    cache.close();
    return true;
}

struct Figure {
    std::vector<double> ms;
    std::vector<double> mib;
    // The window's first frame, with rows or not.
    std::vector<double> firstMs;
    double medianMs() const { return median(ms); }
    double medianMiB() const { return median(mib); }
    static double median(std::vector<double> values) {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
};

// Starts this program for one start, timed from just before exec to its drawn frame.
bool timeStart(const QString &mode, const QString &state, const QStringList &service, Figure *figure) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 before = monotonicNs();
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--start"), mode, state} + service);
    if (!child.waitForFinished(120000)) {
        std::fprintf(stderr, "start %s did not end: %s\n", qPrintable(mode), qPrintable(child.errorString()));
        return false;
    }
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    if (qEnvironmentVariableIsSet(stepsVariable)) {
        std::printf("  steps of a %s start (ms since exec):", qPrintable(mode));
        for (const QByteArray &each : child.readAllStandardError().split('\n')) {
            const QList<QByteArray> parts = each.split(' ');
            if (parts.size() == 3 && parts.at(0) == "step")
                std::printf(" %s %.1f", parts.at(1).constData(),
                            double(parts.at(2).toLongLong() - before) / 1e6);
        }
        std::printf("\n");
    }
    const QList<QByteArray> line = lines.last().split(' ');
    for (const QByteArray &each : lines) {
        if (figure && each.startsWith("first "))
            figure->firstMs.push_back(double(each.mid(6).toLongLong() - before) / 1e6);
    }
    if (line.size() != 3 || line.at(0) != "drawn") {
        std::fprintf(stderr, "start %s ended without a drawn frame:\n%s\n", qPrintable(mode),
                     child.readAllStandardError().right(2000).constData());
        return false;
    }
    if (figure) {
        figure->ms.push_back(double(line.at(1).toLongLong() - before) / 1e6);
        figure->mib.push_back(line.at(2).toDouble());
    }
    return true;
}

bool copyTree(const QString &from, const QString &to) {
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}) == 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 9 && QByteArray(argv[1]) == "--start") {
        QStringList service;
        for (int index = 4; index < 9; ++index)
            service.append(QString::fromLocal8Bit(argv[index]));
        return runStart(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), service);
    }
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    if (argc > 2)
        qputenv(rendererVariable, argv[2]);
    ServiceProcess service({"--seed", "demo"});
    const auto &demo = service.demoLogins().at(0);
    const QStringList serviceArgs{
        QString::fromStdString(service.address()), QString::fromStdString(service.apiKey()),
        QString::fromStdString(service.caFile()), QString::fromStdString(demo.username),
        QString::fromStdString(demo.password)};
    QTemporaryDir scratch;
    const QString primed = scratch.filePath(QStringLiteral("primed"));
    QDir().mkpath(primed);
    if (!timeStart(QStringLiteral("prime"), primed, serviceArgs, nullptr) || !addCachedChats(primed)) {
        std::fprintf(stderr, "could not prepare the store of 2,000 chats\n");
        return 1;
    }
    Figure login, cached, uncached;
    for (int run = 0; run < runs; ++run) {
        const QString base = scratch.filePath(QStringLiteral("run%1").arg(run));
        const QString withStore = base + QStringLiteral("-cached");
        const QString empty = base + QStringLiteral("-empty");
        const QString loginState = base + QStringLiteral("-login");
        QDir().mkpath(empty);
        QDir().mkpath(loginState);
        // A fresh copy each time: the full fetch of a start replaces the cached chat list.
        if (!copyTree(primed, withStore) ||
            !timeStart(QStringLiteral("login"), loginState, serviceArgs, &login) ||
            !timeStart(QStringLiteral("signed-in"), withStore, serviceArgs, &cached) ||
            !timeStart(QStringLiteral("signed-in"), empty, serviceArgs, &uncached)) {
            std::fprintf(stderr, "a start failed\n");
            return 1;
        }
    }
    const std::optional<RendererChoice> renderer = RendererChoice::decide(
        qEnvironmentVariable(rendererVariable), qEnvironmentVariable("QT_QUICK_BACKEND"),
        qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE"), RendererChoice::renderNodeDrivers());
    std::printf("%s\n", renderer ? qPrintable(renderer->describe()) : "no renderer");
    std::printf("exec -> first frame, median of %d starts (peak RSS at that frame)\n", runs);
    std::printf("  login screen                      %7.1f ms  %6.1f MiB\n", login.medianMs(),
                login.medianMiB());
    std::printf("  signed in, 2,000 cached chats     %7.1f ms  %6.1f MiB  (first rows)\n", cached.medianMs(),
                cached.medianMiB());
    std::printf("  signed in, no store               %7.1f ms  %6.1f MiB  (rows after login and fetch)\n",
                uncached.medianMs(), uncached.medianMiB());
    std::printf("  first frame of the signed-in starts: %.1f ms with a store, %.1f ms without\n",
                Figure::median(cached.firstMs), Figure::median(uncached.firstMs));
    std::printf("  cached / login screen             %7.2fx\n", cached.medianMs() / login.medianMs());
    std::printf("  cached / no store                 %7.2fx\n", cached.medianMs() / uncached.medianMs());
    return 0;
}
