#pragma once

#include <QLoggingCategory>

// The agent framework's event bus.
Q_DECLARE_LOGGING_CATEGORY(lcVelmicBus)
