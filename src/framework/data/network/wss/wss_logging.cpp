#include "framework/data/network/wss/wss_logging.h"

Q_LOGGING_CATEGORY(lcWss, "framework.wss")
