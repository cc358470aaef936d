#pragma once

#include <QProcessEnvironment>
#include <QString>

// A window test that must run on a real window system: the test program starts itself again for
// the same test, on an X server of its own with the xcb platform, and the test passes when that
// run passes.
//
//     if (!onPrivateDisplay())
//         return runOnPrivateDisplay();

// True inside the run on the private display.
bool onPrivateDisplay();
// Runs the current test in a child on a private display of the given screen (width x height x
// depth), with `extra` added to its environment, and fails the test when the child fails.
void runOnPrivateDisplay(const QString &screen = QStringLiteral("1600x1000x24"),
                         const QProcessEnvironment &extra = {});
