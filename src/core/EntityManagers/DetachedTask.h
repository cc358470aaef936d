#pragma once

#include "Logging/LogCategories.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>

// Lets a started task run on without anyone waiting for it. Nobody is left to receive its error,
// so the error is written to the developer log here instead of vanishing.
template <typename T> void startDetached(QCoro::Task<T> task, QString what) {
    [](QCoro::Task<T> running, QString name) -> QCoro::Task<> {
        try {
            co_await running;
        } catch (const std::exception &error) {
            qCWarning(lcStore).noquote() << name << "failed:" << error.what();
        }
    }(std::move(task), std::move(what));
}
