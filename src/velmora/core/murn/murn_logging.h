#pragma once

#include <QLoggingCategory>

// The personal agents' reminders.
Q_DECLARE_LOGGING_CATEGORY(lcVelmoraMurn)
