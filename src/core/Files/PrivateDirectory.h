#pragma once

#include <QString>
#include <optional>

// A directory only its owner may enter: the download cache keeps private pictures and files, and
// another local user must neither read them nor plant files under the names the cache will trust.
namespace PrivateDirectory {

// Makes `path` (its parents with the usual rights) and leaves it a real directory, not a link,
// owned by `owner` and closed to everyone else (0700; wider rights of our own directory are
// narrowed). Gives the reason when that cannot be had; the directory must not be used then.
std::optional<QString> ensure(const QString &path, unsigned owner);

// The same for the effective user of this process.
std::optional<QString> ensure(const QString &path);

} // namespace PrivateDirectory
