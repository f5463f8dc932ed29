#pragma once

#include <QLoggingCategory>

namespace widgets {

Q_DECLARE_LOGGING_CATEGORY(lcHealthCharts)

}  // namespace widgets
