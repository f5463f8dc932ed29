#include "solution/composer/solution_composer_repository.h"

#include "solution/host/solution_host.h"

namespace solution {

QCoro::Task<PublishSolutionDraftResult> SolutionComposerRepository::publish(
    PublishSolutionDraftRequest request) {
    QCoro::Task<Json> reply = _transport->post(
        QStringLiteral("/workbench/publishDigitalSolutionVersion"), request.toJson());
    co_return PublishSolutionDraftResult::fromResponse(co_await std::move(reply));
}

}  // namespace solution
