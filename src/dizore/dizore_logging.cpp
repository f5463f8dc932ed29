#include "dizore/dizore_logging.h"

Q_LOGGING_CATEGORY(lcDizore, "dizore")
