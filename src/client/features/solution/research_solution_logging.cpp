#include "client/features/solution/research_solution_logging.h"

Q_LOGGING_CATEGORY(lcResearchSolution, "client.solution")
