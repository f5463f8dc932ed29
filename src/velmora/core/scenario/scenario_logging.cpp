#include "velmora/core/scenario/scenario_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraScenario, "velmora.scenario")
