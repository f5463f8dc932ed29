#include "velmora/widgets/common/widgets_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraWidgets, "velmora.widgets")
