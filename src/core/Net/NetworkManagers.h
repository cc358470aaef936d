#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>

// A network manager that lives as long as the application object and is deleted, with its
// connection thread, at the start of the application object's destruction. Its TLS connections
// close as that thread ends, and they need Qt's TLS backend, which is deleted when the
// application object announces its end; a manager deleted later, as one of its children, made
// Qt load a second backend that nobody freed, on a thread that could still run while the
// process exited.
QNetworkAccessManager *newNetworkManager(QNetworkRequest::RedirectPolicy redirects);
