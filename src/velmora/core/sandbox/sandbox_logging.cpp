#include "velmora/core/sandbox/sandbox_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraSandbox, "velmora.sandbox")
