#include "agent/agent_logging.h"

Q_LOGGING_CATEGORY(lcAgent, "agent")
