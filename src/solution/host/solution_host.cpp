#include "solution/host/solution_host.h"

namespace solution {

const std::shared_ptr<const SolutionDiagnostics>& NoopSolutionDiagnostics::instance() {
    static const std::shared_ptr<const SolutionDiagnostics> kNoop =
        std::make_shared<NoopSolutionDiagnostics>();
    return kNoop;
}

}  // namespace solution
