#pragma once

#include <QString>
#include <QStringList>

// The ways into the program, chosen from its argument list (without the program name):
//   (nothing or options)              the main window
//   multi_window ID PATH              the image viewer window showing the file at PATH
//   multi_window with fewer than 3    nothing: the process ends at once without an error
//   --background-check [options]      one check for news, without a window
class EntryPoint {
public:
    enum class Kind { mainWindow, imageViewer, nothing, backgroundCheck };

    static inline const QString imageViewerArgument = QStringLiteral("multi_window");
    static inline const QString backgroundCheckOption = QStringLiteral("background-check");

    static Kind choose(const QStringList &arguments);
    // The arguments of a process as text, for the developer log.
    static QString describe(const QStringList &arguments);
};
