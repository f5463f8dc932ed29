#include "velmora/core/package/package_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraPackage, "velmora.package")
