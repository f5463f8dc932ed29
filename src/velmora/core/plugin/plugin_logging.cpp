#include "velmora/core/plugin/plugin_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraPlugin, "velmora.plugin")
