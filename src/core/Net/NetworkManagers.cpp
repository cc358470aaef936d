#include "Net/NetworkManagers.h"

#include <QCoreApplication>

namespace {

void deleteNetworkManagers() {
    if (QCoreApplication *application = QCoreApplication::instance()) {
        qDeleteAll(application->findChildren<QNetworkAccessManager *>(Qt::FindDirectChildrenOnly));
    }
}

} // namespace

QNetworkAccessManager *newNetworkManager(QNetworkRequest::RedirectPolicy redirects) {
    QCoreApplication *application = QCoreApplication::instance();
    auto *manager = new QNetworkAccessManager(application);
    manager->setRedirectPolicy(redirects);
    // Clean-up routines run once, when the application object is destroyed, and are then
    // forgotten; adding one per manager also covers a later application object.
    qAddPostRoutine(deleteNetworkManagers);
    return manager;
}
