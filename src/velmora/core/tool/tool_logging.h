#pragma once

#include <QLoggingCategory>

// The tool registry, the tool manager and the built-in tools.
Q_DECLARE_LOGGING_CATEGORY(lcVelmoraTool)
