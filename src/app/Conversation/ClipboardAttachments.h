#pragma once

#include "Files/SelectedFile.h"

#include <QList>
#include <QString>
#include <optional>

class QMimeData;

// What pasting into the composer attaches: the local files the clipboard names (a file manager's
// "copy"), else a picture on the clipboard (a screenshot) written as a PNG file. Anything else is
// text and is pasted by the text field itself.
namespace ClipboardAttachments {

struct Pasted {
    QList<SelectedFile> files;
    // Why the picture could not be kept; the files are empty then.
    QString error;
};

// Nothing when the clipboard holds neither files nor a picture. A picture is written into
// `directory` (made private to the user if it is not yet) under a name of its own; pictures pasted
// there more than `keptDays` ago go then, long sent or dropped.
std::optional<Pasted> take(const QMimeData &clipboard, const QString &directory);
constexpr int keptDays = 7;

// Where pasted pictures are kept: below the signed-in account's own directory, or the download
// cache's when no account is open.
QString pictureDirectory();

} // namespace ClipboardAttachments
