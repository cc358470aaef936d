#include <QGuiApplication>
#include <gtest/gtest.h>

// Screens need a GUI application; the platform comes from QT_QPA_PLATFORM (offscreen or xcb).
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
