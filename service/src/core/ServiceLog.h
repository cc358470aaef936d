#pragma once

#include <QLoggingCategory>

#include <string_view>

// The service's log, under the category "tavuna.service" so that QT_LOGGING_RULES can quieten it:
// one line per answered call at debug level, failures at warning level. Both go to standard error.
Q_DECLARE_LOGGING_CATEGORY(lcService)

// Lines stay plain text, as the service always wrote them; QT_MESSAGE_PATTERN can add the category.
void usePlainLogLines();

void logServiceEvent(std::string_view line);
void logServiceFailure(std::string_view line);
