#include <QGuiApplication>
#include <gtest/gtest.h>

// Screens need a GUI application; the platform comes from QT_QPA_PLATFORM (offscreen or xcb). Without
// one (listing the tests while building) offscreen keeps the process from looking for a display.
int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
