#pragma once

#include <QLoggingCategory>

// Context compaction and message compression.
Q_DECLARE_LOGGING_CATEGORY(lcVelmoraCompact)
