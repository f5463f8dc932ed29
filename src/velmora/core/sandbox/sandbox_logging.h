#pragma once

#include <QLoggingCategory>

// Sandboxes, their scopes and manager, and the account start-up of the agent framework.
Q_DECLARE_LOGGING_CATEGORY(lcVelmoraSandbox)
