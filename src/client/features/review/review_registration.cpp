#include "client/features/review/review_registration.h"

#include <memory>

#include "client/data/compare_api.h"
#include "client/data/dialog_api.h"
#include "client/data/dialog_repository.h"
#include "client/data/scoring_api.h"
#include "client/data/scoring_repository.h"
#include "client/data/stores/dialog_store.h"
#include "client/data/stores/scoring_store.h"
#include "client/data/tagging_api.h"
#include "client/features/common/register_rest_clients.h"
#include "framework/platform/service_locator.h"

namespace client {

namespace {

QCoro::Task<> registerReviewRepositories(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<ScoringRepository>(locator.get<ScoringApi>()));
    locator.registerSingleton(std::make_shared<DialogRepository>(locator.get<DialogApi>()));
    co_return;
}

QCoro::Task<> registerReviewStores(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<ScoringStore>(locator.get<ScoringRepository>()));
    locator.registerSingleton(std::make_shared<DialogStore>(locator.get<DialogRepository>()));
    co_return;
}

// The next account of a shared workstation must not see this one's patient, record or task.
QCoro::Task<> forgetReview(const QString&) {
    auto& locator = framework::getIt();
    if (locator.isRegistered<ScoringStore>()) locator.get<ScoringStore>()->clear();
    if (locator.isRegistered<DialogStore>()) locator.get<DialogStore>()->clear();
    co_return;
}

}  // namespace

RegistrationModule reviewRegistration() {
    return {.subsystem = QStringLiteral("clinical records and dialogue-data review"),
            .startup =
                {
                    {StartupPhase::moreRestClients,
                     registerRestClientsOver<ScoringApi, DialogApi, TaggingApi, CompareApi>,
                     QStringLiteral("ScoringApi")},
                    {StartupPhase::repositories, registerReviewRepositories,
                     QStringLiteral("ScoringRepository")},
                    {StartupPhase::appStores, registerReviewStores, QStringLiteral("ScoringStore")},
                },
            .teardown = {{TeardownPhase::researchStores, forgetReview}}};
}

}  // namespace client
