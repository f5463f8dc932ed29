#include "velmora/core/eventbus/eventbus_logging.h"

Q_LOGGING_CATEGORY(lcVelmicBus, "velmora.eventbus")
