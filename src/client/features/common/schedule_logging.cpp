#include "client/features/common/schedule_logging.h"

Q_LOGGING_CATEGORY(lcSchedule, "client.schedule")
