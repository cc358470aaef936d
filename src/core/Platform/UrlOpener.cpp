/*
 * Turns a link text into a URL that may be opened and hands it to the installed opener. openLink()
 * runs safeUrl() first, so the platform call gets only what passed the scheme check; a refusal and
 * a failed hand-over both give false.
 */
#include "Platform/UrlOpener.h"

#include "Logging/LogCategories.h"

#include <QDesktopServices>

namespace {
class DesktopUrlOpener : public UrlOpener {
protected:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

std::unique_ptr<UrlOpener> &installedOpener() {
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}
} // namespace

UrlOpener &UrlOpener::current() {
    auto &opener = installedOpener();
    if (!opener) {
        opener = std::make_unique<DesktopUrlOpener>();
    }
    return *opener;
}

std::unique_ptr<UrlOpener> UrlOpener::install(std::unique_ptr<UrlOpener> opener) {
    // The caller now owns the previous opener, null if there was none; references from earlier
    // current() calls live only as long as it does.
    return std::exchange(installedOpener(), std::move(opener));
}

std::optional<QUrl> UrlOpener::safeUrl(const QString &link) {
    QString text = link.trimmed();
    if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
        text.prepend(QStringLiteral("https://"));
    }
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    // QUrl keeps schemes in lower case.
    const QString scheme = url.scheme();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
        return url.host().isEmpty() ? std::nullopt : std::optional<QUrl>(url);
    }
    if (scheme == QStringLiteral("mailto")) {
        // The recipient is the path of a mailto URL, so "mailto:?subject=x" is refused.
        return url.path().isEmpty() ? std::nullopt : std::optional<QUrl>(url);
    }
    return std::nullopt;
}

bool UrlOpener::openLink(const QString &link) {
    const std::optional<QUrl> url = safeUrl(link);
    if (!url) {
        // The link itself may carry a session id or private text: only its scheme is logged.
        const QString scheme = QUrl(link.trimmed()).scheme();
        qCWarning(lcUi).noquote() << "refused to open a link with the scheme"
                                  << (scheme.isEmpty() ? QStringLiteral("(none)") : scheme);
        return false;
    }
    if (!openUrl(*url)) {
        qCWarning(lcUi).noquote() << "the desktop could not open a" << url->scheme() << "link";
        return false;
    }
    return true;
}
