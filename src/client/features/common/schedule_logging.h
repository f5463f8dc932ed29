#pragma once

#include <QLoggingCategory>

// The schedule page, the push-plan editors and cards.
Q_DECLARE_LOGGING_CATEGORY(lcSchedule)
