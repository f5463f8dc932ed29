#include "client/features/creative/creative_bench_logging.h"

Q_LOGGING_CATEGORY(lcCreativeBench, "client.creative")
