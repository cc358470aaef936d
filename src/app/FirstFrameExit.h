#pragma once

class QQmlApplicationEngine;

// For scripted checks of a window: with TAVUNA_EXIT_AFTER_FIRST_FRAME=1 in the environment the
// program exits with 0 once the engine's window has drawn its first frame.
void exitAfterFirstFrameIfAsked(QQmlApplicationEngine &engine);
