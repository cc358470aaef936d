#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A file chosen for upload: a local path, or bytes delivered with a name by the native host.
struct SelectedFile {
    QString path;
    std::optional<QByteArray> data;

    bool operator==(const SelectedFile &) const = default;
};
