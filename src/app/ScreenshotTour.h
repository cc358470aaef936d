#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QQmlApplicationEngine;

// Renders the login screen and each tab after a full fetch, in the light and the dark theme, as
// PNG files into a directory: login-light.png, chats-light.png, events-light.png,
// messages-light.png, settings-light.png and the same with -dark, a conversation
// (conversation-light.png, conversation-dark.png), the new-chat page (create-chat-light.png) and a
// group's settings (group-settings-light.png). Signs in with the credentials of
// the run (--user and TAVUNA_PASSWORD). Completes with false when a picture could not be written,
// the sign-in failed or the QML engine warned on the way.
QCoro::Task<bool> runScreenshotTour(QQmlApplicationEngine *engine, QString directory);
