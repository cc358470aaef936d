#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// Opens links in the default browser or mail program. Only http, https and mailto links are
// opened; a link that begins with "www." is taken as https. Anything else (file:, javascript:,
// custom schemes of other programs) is refused, because link texts come from other people.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // The opener start-up installed, or else the desktop's.
    static UrlOpener &current();
    // Installs the opener the process uses (nullptr: the desktop's) and returns the previous one.
    static std::unique_ptr<UrlOpener> install(std::unique_ptr<UrlOpener> opener);

    // The URL a link text stands for, when it may be opened.
    static std::optional<QUrl> safeUrl(const QString &link);

    // Opens the link when it is safe; false when it was refused or could not be opened.
    bool openLink(const QString &link);

protected:
    // Hands an already checked URL to the platform.
    virtual bool openUrl(const QUrl &url) = 0;
};
