#pragma once

#include <QStringList>

// The three ways into the program; each creates the application object it needs and returns the
// exit code.

// "multi_window ID PATH": a window that shows the image file at PATH, nothing else.
int runImageViewer(int &argc, char **argv, const QStringList &arguments);
// The main window, after the shared start-up.
int runMainWindow(int &argc, char **argv);
// One check for news without a window: 0 when it completed, 1 when not, 2 for a bad configuration.
int runBackgroundCheck(int &argc, char **argv);
