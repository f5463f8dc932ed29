#pragma once

#include <QLoggingCategory>

namespace widgets {

Q_DECLARE_LOGGING_CATEGORY(lcDeviceViews)

}  // namespace widgets
