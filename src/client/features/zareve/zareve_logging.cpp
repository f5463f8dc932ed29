#include "client/features/zareve/zareve_logging.h"

Q_LOGGING_CATEGORY(lcZareveBench, "client.zareve")
