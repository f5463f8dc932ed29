#include "velmora/services/harness_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraHarness, "velmora.harness")
