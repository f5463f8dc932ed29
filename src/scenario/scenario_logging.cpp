#include "scenario/scenario_logging.h"

Q_LOGGING_CATEGORY(lcScenario, "scenario")
