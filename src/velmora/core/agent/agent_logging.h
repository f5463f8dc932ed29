#pragma once

#include <QLoggingCategory>

// Agent definitions, the agent registry and the router.
Q_DECLARE_LOGGING_CATEGORY(lcVelmoraAgent)
