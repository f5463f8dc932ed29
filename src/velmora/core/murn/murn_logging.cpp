#include "velmora/core/murn/murn_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraMurn, "velmora.murn")
