#include "client/data/services/shell_logging.h"

Q_LOGGING_CATEGORY(lcShell, "client.shell")
