#include "velmora/stores/store_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraStore, "velmora.store")
