#pragma once

#include <QCoroTask>
#include <QList>
#include <memory>

#include "solution/data/solution_queries.h"

namespace solution {

class SolutionTransport;

// The user-facing solution endpoints; one post per call, nothing kept between calls.
class SolutionRepository {
public:
    explicit SolutionRepository(std::shared_ptr<SolutionTransport> transport);

    QCoro::Task<SolutionPage<DigitalSolution>> listSolutions(SolutionQuery query);
    QCoro::Task<DigitalSolutionVersion> getSolutionDetail(SolutionDetailQuery query);
    QCoro::Task<SolutionSnapshot> createSnapshot(CreateSnapshotRequest request);
    QCoro::Task<SolutionBinding> createBinding(CreateBindingRequest request);
    QCoro::Task<SolutionPage<ExecutionSession>> listExecutions(ExecutionQuery query);
    QCoro::Task<QList<QualityAssessment>> listQuality(QualityQuery query);
    QCoro::Task<SolutionPage<SolutionReport>> listReports(ReportQuery query);
    QCoro::Task<LongitudinalAnalysis> getLongitudinal(LongitudinalQuery query);

private:
    QCoro::Task<Json> post(const char* path, Json body);

    std::shared_ptr<SolutionTransport> _transport;
};

}  // namespace solution
