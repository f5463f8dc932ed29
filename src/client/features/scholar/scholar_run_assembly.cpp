#include "client/features/scholar/scholar_run_assembly.h"

#include "agent_benches/scholar/runtime/scholar_run_service.h"
#include "framework/core/errors.h"
#include "framework/stores/auth_store.h"
#include "velmora/core/scenario/runtime/scenario_run_repository_v2.h"
#include "velmora/core/scenario/runtime/scoped_run_root_resolver.h"

namespace client {

namespace {

struct Assembled {
    explicit Assembled(velmora::ScopedRunRootResolver roots)
        : repository(std::move(roots)), service(repository) {}
    velmora::ScenarioRunRepositoryV2 repository;
    agent_benches::ScholarRunService service;
};

}  // namespace

std::shared_ptr<agent_benches::ScholarRunService> ScholarRunAssembly::createService(
    std::shared_ptr<framework::AuthStore> auth) {
    auto accountId = [auth]() -> QCoro::Task<QString> {
        const qint64 id = auth->userId();
        if (id <= 0)
            throw framework::StateError(
                QStringLiteral("scholar_bench.research_account_unavailable"));
        co_return QString::number(id);
    };
    auto assembled = std::make_shared<Assembled>(velmora::ScopedRunRootResolver(accountId));
    return std::shared_ptr<agent_benches::ScholarRunService>(assembled, &assembled->service);
}

}  // namespace client
