#pragma once

#include "MainWindowFixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

class ServiceProcess;

// A test whose window must live through the end of its process: the test program starts itself
// again for one phase of the window's life (a disabled test of a WindowPhase fixture), handing it
// the service, the demo login and the state directory in the environment.
class WindowPhase : public MainWindowTest {
protected:
    // Points the client at the parent's service, settings, download cache and local store.
    void SetUp() override;
    // Opens the window and signs in through the form with the demo login the parent handed over,
    // until the main page shows and the first fetch has ended.
    void openWindowAndSignIn();
    static QString variable(const char *name) { return qEnvironmentVariable(name); }
};

// A phase that begins signed in through the form.
class SignedInWindowPhase : public WindowPhase {
protected:
    void SetUp() override {
        WindowPhase::SetUp();
        if (!HasFatalFailure())
            openWindowAndSignIn();
    }
};

// Starts the phase `fixture.DISABLED_phase` in a child of this test program; `extra` adds to the
// environment it gets.
void startWindowPhase(QProcess &child, const ServiceProcess &service, const QString &state,
                      const char *fixture, const char *phase, const QProcessEnvironment &extra = {});
