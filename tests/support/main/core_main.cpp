#include <QCoreApplication>
#include <gtest/gtest.h>

// The application object must exist before any test touches Qt's event loop or networking.
int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
