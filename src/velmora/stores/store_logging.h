#pragma once

#include <QLoggingCategory>

// The agent framework's observable stores.
Q_DECLARE_LOGGING_CATEGORY(lcVelmoraStore)
