#include "client/data/export/export_logging.h"

Q_LOGGING_CATEGORY(lcExport, "client.export")
