/*
 * Keeps the login entry as a single file whose presence is the only record here of autostart being
 * on. The other methods find it through path(), and write passes the program path through
 * execValue before placing it in the entry.
 */
#include "Platform/AutostartEntry.h"

#include "Logging/LogCategories.h"
#include "Platform/DesktopIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

QString AutostartEntry::path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + DesktopIdentity::desktopFileName;
}

bool AutostartEntry::exists() {
    return QFileInfo::exists(path());
}

bool AutostartEntry::write(const QString &program) {
    const QString file = path();
    if (!QDir().mkpath(QFileInfo(file).path())) {
        qCWarning(lcDesktop).noquote() << "autostart: cannot create the folder of" << file;
        return false;
    }
    // Both values go into one arg call, which substitutes them in a single pass; with chained
    // calls a "%1" or "%2" inside a value could be taken for a placeholder.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=tavuna\n"
                                         "Comment=Chat with your team on Tavuna\n"
                                         "Icon=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(DesktopIdentity::applicationId, execValue(program));
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier entry
    // intact.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(entry.toUtf8()) < 0 || !out.commit()) {
        qCWarning(lcDesktop).noquote() << "autostart: cannot write" << file << ":" << out.errorString();
        return false;
    }
    qCDebug(lcDesktop).noquote() << "autostart: on";
    return true;
}

bool AutostartEntry::remove() {
    QFile file(path());
    // A missing file counts as success, so removing twice is fine.
    if (file.exists() && !file.remove()) {
        qCWarning(lcDesktop).noquote()
            << "autostart: cannot remove" << file.fileName() << ":" << file.errorString();
        return false;
    }
    qCDebug(lcDesktop).noquote() << "autostart: off";
    return true;
}

QString AutostartEntry::execValue(const QString &program) {
    // A program path with characters the launcher would split or expand goes in double quotes, with
    // the characters that stay special inside them escaped.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString value = program;
    // For /opt/a$b this step gives "/opt/a\$b" with the quotes included, and the backslash
    // doubling below makes it "/opt/a\\$b". A percent sign alone does not cause quoting.
    if (std::any_of(program.begin(), program.end(), [](QChar c) { return reserved.contains(c); })) {
        value.clear();
        for (QChar c : program) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                value += QLatin1Char('\\');
            value += c;
        }
        value = QLatin1Char('"') + value + QLatin1Char('"');
    }
    // A percent sign starts a field code; the key file itself escapes backslashes once more.
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Has to follow the quoting, because the backslashes added there need doubling as well.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return value;
}
