#include "widgets/charts/core/charts_logging.h"

namespace widgets {

Q_LOGGING_CATEGORY(lcHealthCharts, "widgets.charts.health")

}  // namespace widgets
