#pragma once

#include <QLoggingCategory>

// The gateway connection, its frames and the gate, chat and training nodes.
Q_DECLARE_LOGGING_CATEGORY(lcWss)
