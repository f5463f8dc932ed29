#include "solution/solution_logging.h"

Q_LOGGING_CATEGORY(lcSolution, "solution")
