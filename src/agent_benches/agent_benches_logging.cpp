#include "agent_benches/agent_benches_logging.h"

Q_LOGGING_CATEGORY(lcAgentBenches, "scenario")
