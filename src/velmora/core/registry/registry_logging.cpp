#include "velmora/core/registry/registry_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraRegistry, "velmora.registry")
