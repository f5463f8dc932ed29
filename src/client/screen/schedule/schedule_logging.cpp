#include "client/screen/schedule/schedule_logging.h"

Q_LOGGING_CATEGORY(lcSchedule, "client.schedule")
