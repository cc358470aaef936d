#include "QmlWarnings.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {
QMutex watchGuard;
QmlWarnings *installed = nullptr;

bool isQmlSource(const char *file) {
    const QByteArrayView path(file ? file : "");
    return path.endsWith(".qml") || path.endsWith(".js") || path.endsWith(".mjs");
}
} // namespace

QmlWarnings::QmlWarnings(Reaction reaction)
    : _reaction(std::move(reaction)) {
    const QMutexLocker lock(&watchGuard);
    // A watch inside another (a test of the watch itself) takes the warnings over until it ends.
    _outer = installed;
    installed = this;
    if (!_outer)
        _previous = qInstallMessageHandler(handle);
}

QmlWarnings::~QmlWarnings() {
    const QMutexLocker lock(&watchGuard);
    installed = _outer;
    if (!_outer)
        qInstallMessageHandler(_previous);
}

QStringList QmlWarnings::seen() const {
    const QMutexLocker lock(&watchGuard);
    return _seen;
}

bool QmlWarnings::isQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    const QByteArrayView category(context.category ? context.category : "");
    // The engine's own errors carry the file's URL (as context and at the start of the text);
    // console.warn and console.error log to "qml" and "js"; the engine's channels are "qt.qml.*".
    return category == "qml" || category == "js" || category.startsWith("qt.qml") ||
           isQmlSource(context.file) || text.contains(QLatin1String(".qml:"));
}

void QmlWarnings::handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    QtMessageHandler previous = nullptr;
    Reaction reaction;
    {
        const QMutexLocker lock(&watchGuard);
        if (!installed)
            return;
        const QmlWarnings *outermost = installed;
        while (outermost->_outer)
            outermost = outermost->_outer;
        previous = outermost->_previous;
        if (isQmlWarning(type, context, text)) {
            installed->_seen.append(text);
            reaction = installed->_reaction;
        }
    }
    if (previous)
        previous(type, context, text);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    if (reaction)
        reaction(text);
}
