#include "solution/screens/solution_library_lookup.h"

#include "solution/data/solution_repository.h"
#include "solution/solution_logging.h"
#include "solution/ui/solution_settled.h"

namespace solution {

namespace {

constexpr int kLibraryLookupScan = 50;

}  // namespace

QCoro::Task<std::optional<DigitalSolution>> findLibrarySolution(
    std::shared_ptr<SolutionRepository> repository, QString solutionId) {
    SolutionQuery query;
    query.current = 1;
    query.size = kLibraryLookupScan;
    QCoro::Task<Settled<SolutionPage<DigitalSolution>>> library =
        settled(repository->listSolutions(query));
    Settled<SolutionPage<DigitalSolution>> page = co_await std::move(library);
    if (!page.value) {
        qCInfo(lcSolution) << "solution without its library record:" << page.failure;
        co_return std::nullopt;
    }
    for (const DigitalSolution& solution : page.value->records) {
        if (solution.solutionId == solutionId) co_return solution;
    }
    co_return std::nullopt;
}

}  // namespace solution
