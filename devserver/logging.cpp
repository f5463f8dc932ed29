#include "devserver/logging.h"

Q_LOGGING_CATEGORY(lcDevServer, "devserver")
