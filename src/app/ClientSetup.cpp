/*
 * Turns the command line into settings for the service, start-up options, renderer and desktop
 * notifications. One option table, filled by addOptions, serves two passes: answerWithoutDisplay
 * reads the raw arguments before an application object exists, and parse reads them again through
 * the application. The functions that take a const parser only read it, so parse must have filled
 * it first. Those that can reject a value report it on standard error and return false, leaving
 * the decision to stop to the caller.
 */
#include "ClientSetup.h"
#include "WindowRenderer.h"

#include "Logging/LogCategories.h"
#include "Net/ServiceConfigurationLoader.h"
#include "Net/ServiceSetup.h"
#include "Platform/DesktopIdentity.h"
#include "Platform/FreedesktopNotifications.h"
#include "Session/StartupOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {
// Registration and lookup share these constants, because the parser finds a value by option name
// alone and a name that differs would yield an empty value.
const auto screenshotOption = QStringLiteral("screenshot");
const auto rendererOption = QStringLiteral("renderer");
} // namespace

namespace {
// The toolkit's own options, which the window application takes out of the command line before
// anything else reads it; with their values where they take one.
const QStringList toolkitOptionsWithValue = {"platform",
                                             "platformpluginpath",
                                             "platformtheme",
                                             "plugin",
                                             "qwindowgeometry",
                                             "geometry",
                                             "qwindowtitle",
                                             "title",
                                             "qwindowicon",
                                             "icon",
                                             "session",
                                             "display",
                                             "name"};
const QStringList toolkitFlags = {"reverse", "nograb", "dograb", "sync"};

// Copies the arguments without the toolkit's options, which the parser would otherwise reject as
// unknown in the pass that runs before the toolkit has removed them. One and two leading dashes
// are treated alike: "tavuna --platform xcb --screenshot out" becomes "tavuna --screenshot out".
// The program name at index 0 is always kept, since the parser expects it there.
QStringList withoutToolkitOptions(int argc, char **argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        const QString argument = QString::fromLocal8Bit(argv[index]);
        QString name = argument;
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 1);
        if (index > 0 && name.startsWith(QLatin1Char('-'))) {
            name.remove(0, 1);
            if (toolkitOptionsWithValue.contains(name)) {
                // Skips the option's value too, or it would be left behind as a positional
                // argument. When the option comes last, the index merely passes argc and the loop
                // ends.
                ++index;
                continue;
            }
            // The debugger option carries its value after the equals sign in the same argument, so
            // a prefix match is enough and no following argument is skipped.
            if (toolkitFlags.contains(name) || name.startsWith(QLatin1String("qmljsdebugger=")))
                continue;
        }
        arguments.append(argument);
    }
    return arguments;
}
} // namespace

// Call this once for each parser. The name and version setters are static, so it also works before
// an application object exists.
void ClientSetup::addOptions(QCommandLineParser &parser) {
    QCoreApplication::setApplicationName(QStringLiteral("tavuna"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVUNA_VERSION));
    parser.addHelpOption();
    parser.addVersionOption();
    ServiceConfigurationLoader::addOptions(parser);
    StartupOptions::addOptions(parser);
    parser.addOption(QCommandLineOption(
        screenshotOption,
        QStringLiteral("Render the login screen and every tab in the light and the dark theme as PNG "
                       "files into DIR, then exit."),
        QStringLiteral("DIR")));
    parser.addOption(QCommandLineOption(
        rendererOption,
        QStringLiteral(
            "Draw with the software renderer or OpenGL instead of the one chosen for this machine."),
        QStringLiteral("software|gl")));
}

// Adds the options itself, so it expects a parser that does not have them yet.
void ClientSetup::parse(QCoreApplication &application, QCommandLineParser &parser) {
    addOptions(parser);
    parser.process(application);
}

void ClientSetup::answerWithoutDisplay(int &argc, char **argv) {
    const QStringList arguments = withoutToolkitOptions(argc, argv);
    QCommandLineParser parser;
    addOptions(parser);
    // Unlike process(), parse() only reports a failure and needs no application object, so the
    // message and the exit code can be chosen here.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "tavuna: %s\nTry tavuna --help.\n", qPrintable(parser.errorText()));
        std::exit(usageErrorExitCode);
    }
    // parse() records the help and version options without acting on them, so they are looked up
    // by name. The help option registers both "help" and "help-all".
    if (!parser.isSet(QStringLiteral("help")) && !parser.isSet(QStringLiteral("help-all")) &&
        !parser.isSet(QStringLiteral("version")))
        return;
    // Answered the way the window's start would answer it, from an application object that needs
    // no window system: over ssh, in a package check or in a terminal without a desktop.
    QCoreApplication application(argc, argv);
    // With help or version set, process() prints the answer and ends the program, so control does
    // not come back from here.
    parser.process(arguments);
}

QString ClientSetup::screenshotDirectory(const QCommandLineParser &parser) {
    return parser.value(screenshotOption);
}

// An empty string means success. The start-up options are applied only once the service
// configuration was accepted, so the first error is the one reported.
bool ClientSetup::apply(const QCommandLineParser &parser) {
    QString error = ServiceSetup::applyFrom(parser);
    if (error.isEmpty())
        error = StartupOptions::apply(parser);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "tavuna: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// Without the option the value is an empty string, which is handed on like any other; only a
// result without a choice counts as an error.
bool ClientSetup::chooseRenderer(const QCommandLineParser &parser) {
    const std::optional<RendererChoice> choice = WindowRenderer::apply(parser.value(rendererOption));
    if (!choice) {
        std::fprintf(stderr, "tavuna: --renderer takes software or gl, not %s\n",
                     qPrintable(parser.value(rendererOption)));
        return false;
    }
    qCInfo(lcSession).noquote() << choice->describe();
    return true;
}

std::shared_ptr<FreedesktopNotifications> ClientSetup::installDesktopNotifications() {
    // The localized action label is handed over by the notification manager's init.
    auto notifications = FreedesktopNotifications::create();
    // Servers show the launcher entry's icon and name and group the notifications under it.
    notifications->setDesktopEntry(DesktopIdentity::applicationId);
    // The desktop entry is set before either service is installed, so the client already carries
    // it when others can reach it.
    ToastService::install(notifications->toastService());
    NotificationService::install(notifications->notificationService());
    return notifications;
}
