#include "QmlWarnings.h"

#include <gtest/gtest.h>
#include <memory>

// Every window test fails on a warning of the QML engine, whether or not it checks the log: a
// script error or a broken binding is a fault of the screens even when the test's own checks pass.
namespace {

class FailOnQmlWarnings : public ::testing::Environment {
public:
    void SetUp() override {
        _watch = std::make_unique<QmlWarnings>([](const QString &warning) {
            if (::testing::UnitTest::GetInstance()->current_test_info()) {
                ADD_FAILURE() << "QML warning: " << warning.toStdString();
            }
        });
    }
    void TearDown() override { _watch.reset(); }

private:
    std::unique_ptr<QmlWarnings> _watch;
};

// Registered before the tests run; gtest owns the environment.
[[maybe_unused]] ::testing::Environment *const failOnQmlWarnings =
    ::testing::AddGlobalTestEnvironment(new FailOnQmlWarnings);

} // namespace
