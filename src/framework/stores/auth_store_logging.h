#pragma once

#include <QLoggingCategory>

// The auth store's log category.
Q_DECLARE_LOGGING_CATEGORY(lcAuthStore)
