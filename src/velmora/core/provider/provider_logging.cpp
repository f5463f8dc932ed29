#include "velmora/core/provider/provider_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraProvider, "velmora.provider")
