#include "client/features/scholar/research_bench_registration.h"

#include <memory>

#include "agent_benches/scholar/sync/scholar_subject_sync_service.h"
#include "framework/data/network/network_module.h"
#include "framework/platform/service_locator.h"
#include "models/api/download_api.h"

namespace client {

namespace {

QCoro::Task<bool> refreshSessionToken() {
    co_return (co_await framework::NetworkModule::refreshTokenOnce()).has_value();
}

QCoro::Task<> registerScholarSubjectSync(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<agent_benches::ScholarSubjectSyncService>(
        models::subjectDataDownload(locator.get<models::DownloadApi>()), &refreshSessionToken));
    co_return;
}

}  // namespace

RegistrationModule researchBenchRegistration() {
    return {
        .subsystem = QStringLiteral("research data workbench"),
        .startup =
            {
                {StartupPhase::appStores, registerScholarSubjectSync,
                 QStringLiteral("ScholarSubjectSyncService")},
            },
    };
}

}  // namespace client
