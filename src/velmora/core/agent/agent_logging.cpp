#include "velmora/core/agent/agent_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraAgent, "velmora.agent")
