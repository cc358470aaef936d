/*
 * Reports the first problem found in the settings as text, empty if there is none; the address
 * check relies on the URL builder returning an invalid URL.
 */
#include "Net/ServiceConfiguration.h"

QString ServiceConfiguration::validationError() const {
    if (serviceAddress.isEmpty())
        return QStringLiteral("no service host given: use --service HOST[:PORT], TAVUNA_SERVICE or the "
                              "\"service\" key of the config file");
    if (!serviceUrl().isValid())
        return QStringLiteral("the service address \"%1\" is not a host with an optional port")
            .arg(serviceAddress);
    if (apiKey.isEmpty())
        return QStringLiteral("no API key given: use --api-key KEY, TAVUNA_API_KEY or the \"apiKey\" key "
                              "of the config file");
    return {};
}

QUrl ServiceConfiguration::serviceUrl() const {
    QUrl url(QStringLiteral("https://") + serviceAddress, QUrl::StrictMode);
    // "host:8443/v3" has the path "/v3" and is refused; even a lone trailing slash counts as a
    // path.
    const bool onlyHostAndPort = url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
                                 url.path().isEmpty() && !url.hasQuery() && !url.hasFragment();
    // Without a port, port() is -1 and passes; an explicit 0 is refused.
    if (!onlyHostAndPort || (url.port() == 0))
        return {};
    return url;
}
