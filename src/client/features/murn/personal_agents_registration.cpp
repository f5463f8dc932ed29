#include "client/features/murn/personal_agents_registration.h"

#include <memory>

#include "framework/platform/service_locator.h"
#include "framework/platform/system_schedule_clock.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "quintarel/app/ai_memory_extractor_setup.h"
#include "quintarel/app/auto_dream_module.h"
#include "quintarel/app/dream_module.h"
#include "quintarel/app/murn_hub_module.h"
#include "quintarel/app/murn_initializer.h"
#include "quintarel/app/murn_scheme_resolver.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/data/storage/database_helper.h"

namespace client {

namespace {

QCoro::Task<> registerModuleDefaults(framework::ServiceLocator& locator) {
    if (!locator.isRegistered<quintarel::MurnHubModule>())
        locator.registerSingleton<quintarel::MurnHubModule>(
            std::make_shared<quintarel::NoMurnHubModule>());
    if (!locator.isRegistered<quintarel::DreamModule>())
        locator.registerSingleton<quintarel::DreamModule>(
            std::make_shared<quintarel::AutoDreamModule>(
                std::make_shared<framework::SystemScheduleClock>()));
    co_return;
}

QCoro::Task<> startPersonalAgents(const QString& accountId) {
    auto& locator = framework::getIt();
    const QString accountDir = velmora::UnifiedPathService::instance().getAccountDir(accountId);
    QCoro::Task<std::shared_ptr<velmora::AccountDatabase>> open =
        velmora::DatabaseHelper::instance().database();
    const std::shared_ptr<velmora::AccountDatabase> db = co_await std::move(open);
    const std::optional<QString> merchant =
        locator.isRegistered<framework::AuthStore>()
            ? std::optional(locator.get<framework::AuthStore>()->merchant())
            : std::nullopt;
    const int language =
        locator.isRegistered<framework::LanguageStore>()
            ? framework::LanguageType::toType(locator.get<framework::LanguageStore>()->code())
            : 0;
    QCoro::Task<> initialize =
        quintarel::MurnInitializer::initialize(accountDir, accountId, db, language, merchant);
    co_await std::move(initialize);
    velmora::PathResolver::instance().registerSchemeResolver(quintarel::resolveMurnPath);
}

QCoro::Task<> setUpMemoryExtractor(const QString&) {
    QCoro::Task<> setup = quintarel::setupAiMemoryExtractor(framework::getIt());
    co_await std::move(setup);
}

QCoro::Task<> stopPersonalAgents(const QString&) {
    QCoro::Task<> reset = quintarel::MurnInitializer::reset();
    co_await std::move(reset);
}

}  // namespace

RegistrationModule personalAgentsRegistration() {
    return {.subsystem = QStringLiteral("personal agents"),
            .startup = {{StartupPhase::agentFramework, registerModuleDefaults}},
            .postLogin =
                {
                    {PostLoginPhase::personalAgents, startPersonalAgents, true,
                     QStringLiteral("Murn initialization failed: "), QtCriticalMsg},
                    {PostLoginPhase::memoryExtractor, setUpMemoryExtractor},
                },
            .teardown = {{TeardownPhase::personalAgents, stopPersonalAgents}}};
}

}  // namespace client
