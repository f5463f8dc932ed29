#include "velmora/core/compact/compact_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraCompact, "velmora.compact")
