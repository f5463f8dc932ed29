#include "velmora/core/session/session_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraSession, "velmora.session")
