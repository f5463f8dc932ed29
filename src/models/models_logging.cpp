#include "models/models_logging.h"

Q_LOGGING_CATEGORY(lcResource, "models.resource")
Q_LOGGING_CATEGORY(lcHarness, "models.harness")
Q_LOGGING_CATEGORY(lcMurn, "models.murn")
Q_LOGGING_CATEGORY(lcZareve, "models.zareve")
Q_LOGGING_CATEGORY(lcResearch, "models.research")
// Info and above by default: the debug lines carry answers and message payloads, shown only when
// "models.flow.debug=true" is set in the logging rules.
Q_LOGGING_CATEGORY(lcFlow, "models.flow", QtInfoMsg)
