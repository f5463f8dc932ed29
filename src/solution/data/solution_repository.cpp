#include "solution/data/solution_repository.h"

#include <QCoroFuture>
#include <QtConcurrent>
#include <exception>

#include "solution/data/solution_replies.h"
#include "solution/host/solution_host.h"

namespace solution {

SolutionRepository::SolutionRepository(std::shared_ptr<SolutionTransport> transport)
    : _transport(std::move(transport)) {}

QCoro::Task<Json> SolutionRepository::post(const char* path, Json body) {
    // Held for the whole request, should the repository go first.
    const std::shared_ptr<SolutionTransport> transport = _transport;
    QCoro::Task<Json> reply = transport->post(QString::fromLatin1(path), std::move(body));
    co_return co_await std::move(reply);
}

QCoro::Task<SolutionPage<DigitalSolution>> SolutionRepository::listSolutions(SolutionQuery query) {
    QCoro::Task<Json> reply = post("/workbench/queryDigitalSolutionPage", query.toJson());
    co_return replies::solutionPage(co_await std::move(reply));
}

QCoro::Task<DigitalSolutionVersion> SolutionRepository::getSolutionDetail(
    SolutionDetailQuery query) {
    QCoro::Task<Json> reply = post("/workbench/queryDigitalSolutionDetail", query.toJson());
    co_return replies::solutionVersion(co_await std::move(reply));
}

QCoro::Task<SolutionSnapshot> SolutionRepository::createSnapshot(CreateSnapshotRequest request) {
    QCoro::Task<Json> reply = post("/workbench/createDigitalSolutionSnapshot", request.toJson());
    co_return replies::snapshot(co_await std::move(reply));
}

QCoro::Task<SolutionBinding> SolutionRepository::createBinding(CreateBindingRequest request) {
    QCoro::Task<Json> reply = post("/workbench/bindDigitalSolution", request.toJson());
    co_return replies::binding(co_await std::move(reply));
}

QCoro::Task<SolutionPage<ExecutionSession>> SolutionRepository::listExecutions(
    ExecutionQuery query) {
    QCoro::Task<Json> reply = post("/workbench/queryDigitalSolutionExecutions", query.toJson());
    co_return replies::executionPage(co_await std::move(reply));
}

QCoro::Task<QList<QualityAssessment>> SolutionRepository::listQuality(QualityQuery query) {
    QCoro::Task<Json> reply = post("/workbench/queryDigitalSolutionQuality", query.toJson());
    Json body = co_await std::move(reply);
    // The list is unpaged and may be long, so its records are read on a worker; a failure comes
    // back to this thread as it was thrown.
    struct Decoded {
        QList<QualityAssessment> rows;
        std::exception_ptr error;
    };
    QFuture<Decoded> decoding = QtConcurrent::run([body = std::move(body)] {
        Decoded out;
        try {
            out.rows = replies::qualityList(body);
        } catch (...) {
            out.error = std::current_exception();
        }
        return out;
    });
    co_await qCoro(decoding).waitForFinished();
    Decoded decoded = decoding.result();
    if (decoded.error) std::rethrow_exception(decoded.error);
    co_return std::move(decoded.rows);
}

QCoro::Task<SolutionPage<SolutionReport>> SolutionRepository::listReports(ReportQuery query) {
    QCoro::Task<Json> reply = post("/workbench/queryDigitalSolutionReports", query.toJson());
    co_return replies::reportPage(co_await std::move(reply));
}

QCoro::Task<LongitudinalAnalysis> SolutionRepository::getLongitudinal(LongitudinalQuery query) {
    QCoro::Task<Json> reply = post("/workbench/queryDigitalSolutionLongitudinal", query.toJson());
    co_return replies::longitudinal(co_await std::move(reply));
}

}  // namespace solution
