#pragma once

#include <QLoggingCategory>

// The framework package's log category; areas below it add "framework.<area>" categories.
Q_DECLARE_LOGGING_CATEGORY(lcFramework)
