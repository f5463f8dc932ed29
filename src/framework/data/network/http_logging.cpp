#include "framework/data/network/http_logging.h"

Q_LOGGING_CATEGORY(lcHttp, "framework.http")
