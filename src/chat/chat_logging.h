#pragma once

#include <QLoggingCategory>

namespace chat {
Q_DECLARE_LOGGING_CATEGORY(lcChat)
}
