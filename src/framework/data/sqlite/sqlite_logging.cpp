#include "framework/data/sqlite/sqlite_logging.h"

Q_LOGGING_CATEGORY(lcSqlite, "framework.sqlite")
