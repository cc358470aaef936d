#pragma once

#include <QLoggingCategory>

// One category per area of the client, so that QT_LOGGING_RULES can turn an area on or off, for
// example QT_LOGGING_RULES="tavuna.net.debug=false" to leave out the line of every call. Failures
// are logged at warning level, everything else at debug level.
Q_DECLARE_LOGGING_CATEGORY(lcNet)      // tavuna.net: calls to the service, certificates
Q_DECLARE_LOGGING_CATEGORY(lcSession)  // tavuna.session: start-up, sign-in, polling, version check
Q_DECLARE_LOGGING_CATEGORY(lcStore)    // tavuna.store: the records and the stores that read them
Q_DECLARE_LOGGING_CATEGORY(lcNotify)   // tavuna.notify: desktop notifications, reminders, event bus
Q_DECLARE_LOGGING_CATEGORY(lcFiles)    // tavuna.files: the download cache and file selection
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // tavuna.settings: preferences and the keyring
Q_DECLARE_LOGGING_CATEGORY(lcLocale)   // tavuna.locale: translations and date patterns
Q_DECLARE_LOGGING_CATEGORY(lcUi)       // tavuna.ui: screens, their controllers and models
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)  // tavuna.desktop: tray, one instance, autostart, windows

// Each line stays the plain text it always was, whatever its area; QT_MESSAGE_PATTERN, for example
// "%{category} %{type}: %{message}", shows the area and level as well.
void usePlainLogLines();
