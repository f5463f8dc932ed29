#pragma once

#include <QLoggingCategory>

// The framework package's log category; areas below it add "framework.<area>" categories.
Q_DECLARE_LOGGING_CATEGORY(lcFramework)

namespace framework {

// The application's logging rules: no category prints at debug level, since debug lines carry
// what a session holds (bus messages with answers and scores) and a desktop journal keeps the
// standard error. QT_LOGGING_RULES still overrides them for development.
void applyDefaultLoggingRules();

}  // namespace framework
