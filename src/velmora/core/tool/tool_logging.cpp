#include "velmora/core/tool/tool_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraTool, "velmora.tool")
