#pragma once

#include <functional>

class QQmlApplicationEngine;

// Runs the work once the engine's window has drawn its first frame, so that it does not delay
// that frame; at once when the engine has no window.
void afterFirstFrame(QQmlApplicationEngine &engine, std::function<void()> work);

// For scripted checks of a window: with TAVUNA_EXIT_AFTER_FIRST_FRAME=1 in the environment the
// program exits with 0 once the engine's window has drawn its first frame.
void exitAfterFirstFrameIfAsked(QQmlApplicationEngine &engine);

// Writes the window's first size and its screen's free area to the developer log, for the checks
// that it fits whatever the screen and its scale factor.
void logFirstWindowSize(QQmlApplicationEngine &engine);
