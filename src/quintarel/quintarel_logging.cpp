#include "quintarel/quintarel_logging.h"

Q_LOGGING_CATEGORY(lcQuintarel, "quintarel")
