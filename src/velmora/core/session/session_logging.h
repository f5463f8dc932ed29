#pragma once

#include <QLoggingCategory>

// Sessions, their manager and the session database.
Q_DECLARE_LOGGING_CATEGORY(lcVelmoraSession)
