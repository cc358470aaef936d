#pragma once

#include "Platform/FileOpenDialog.h"

#include <QDBusConnection>
#include <functional>
#include <memory>
#include <optional>

// The desktop's own file chooser, through the file chooser of the desktop portal on the session
// bus: it matches the rest of the desktop, speaks the user's language and knows the user's places.
// Where no portal takes the request (none on the bus, an error, a portal that ends the request
// without an answer or leaves the bus), the other dialog given opens instead.
//
// What the portal answers is outside input: only local, existing files are taken, and at most
// maxChosenFiles of them; anything else fails the choice with a message.
class PortalFileOpenDialog : public FileOpenDialog {
public:
    static constexpr qsizetype maxChosenFiles = 100;

    // `parentWindow` names the window the chooser belongs to in the portal's notation ("x11:…"),
    // "" when there is none.
    PortalFileOpenDialog(QDBusConnection connection, std::unique_ptr<FileOpenDialog> fallback,
                         std::function<QString()> parentWindow = {});

    QCoro::Task<QStringList> chooseFiles(Kind kind) override;

private:
    // The chosen paths, empty when cancelled; none when the portal did not take the request.
    QCoro::Task<std::optional<QStringList>> askPortal(Kind kind);

    QDBusConnection _connection;
    std::unique_ptr<FileOpenDialog> _fallback;
    std::function<QString()> _parentWindow;
};
