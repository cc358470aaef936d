/*
 * Translates a response's error code into the process's exit status; codes without a case of their
 * own become exitFailure, so a new error code never reads as success.
 */
#pragma once

#include "Net/Response.h"

// The exit status of tavuna-cli, which scripts test.
enum ExitCode : int {
    exitSuccess = 0,
    exitUsage = 2,
    exitCredentialsRefused = 3,
    exitNoAnswer = 4,
    exitFailure = 5,
};

inline int exitCodeFor(const Response &response) {
    switch (response.errorCode()) {
    case Response::successCode:
        return exitSuccess;
    case Response::credentialsRefusedCode:
        return exitCredentialsRefused;
    case Response::noAnswerCode:
        return exitNoAnswer;
    default:
        return exitFailure;
    }
}
