#include "widgets/device/device_views_logging.h"

namespace widgets {

Q_LOGGING_CATEGORY(lcDeviceViews, "widgets.device")

}  // namespace widgets
