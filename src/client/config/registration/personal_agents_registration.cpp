#include "client/config/registration/personal_agents_registration.h"

#include <QLoggingCategory>
#include <memory>
#include <stdexcept>

#include "client/services/shell_logging.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "quintarel/app/dream_module.h"
#include "quintarel/app/murn_hub_module.h"
#include "quintarel/app/murn_initializer.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/services/ai_memory_extractor.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "velmora/core/agent/agent_service.h"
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
            std::make_shared<quintarel::NoDreamModule>());
    co_return;
}

QCoro::Task<velmora::ResolvedPath> resolveMurnPath(QString path) {
    auto& locator = framework::getIt();
    std::optional<QString> physical;
    if (locator.isRegistered<quintarel::MurnDirectoryService>())
        physical = locator.get<quintarel::MurnDirectoryService>()->resolveVirtualPath(path);
    if (!physical) throw std::runtime_error(("Cannot resolve: " + path).toStdString());
    velmora::ResolvedPath resolved;
    resolved.virtualPath = path;
    resolved.physicalPath = *physical;
    resolved.originalPath = path;
    resolved.isSandboxed = true;
    co_return resolved;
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
    velmora::PathResolver::instance().registerSchemeResolver(resolveMurnPath);
}

QCoro::Task<> stopPersonalAgents(const QString&) {
    QCoro::Task<> reset = quintarel::MurnInitializer::reset();
    co_await std::move(reset);
}

}  // namespace

QCoro::Task<> setupAiMemoryExtractor(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<velmora::AgentService>()) {
        qCWarning(lcShell).noquote()
            << "_setupAiMemoryExtractor: AgentService not registered, skipping";
        co_return;
    }
    const std::shared_ptr<velmora::AgentService> agents = locator.get<velmora::AgentService>();
    const std::optional<velmora::VelmicAgent> summary = agents->getAgent(QStringLiteral("summary"));
    if (!summary) {
        qCWarning(lcShell).noquote()
            << "_setupAiMemoryExtractor: summary agent not found, skipping";
        co_return;
    }
    const velmora::VelmicAgent agent = *summary;
    quintarel::MurnSedimentationService::setMemoryExtractor(
        std::make_shared<quintarel::AiMemoryExtractor>(
            [agents, agent](QString prompt) -> QCoro::Task<QString> {
                QCoro::Task<velmora::AgentResult> run = agents->executeAgent(agent, prompt);
                const velmora::AgentResult result = co_await std::move(run);
                if (result.success() && result.content() && !result.content()->isEmpty())
                    co_return *result.content();
                throw std::runtime_error(("summary agent failed: " +
                                          result.error().value_or(QStringLiteral("empty content")))
                                             .toStdString());
            }));
    qCInfo(lcShell).noquote() << "AiMemoryExtractor injected (research)";
}

RegistrationModule personalAgentsRegistration() {
    return {.subsystem = QStringLiteral("personal agents"),
            .startup = {{StartupPhase::agentFramework, registerModuleDefaults}},
            .postLogin =
                {
                    {PostLoginPhase::personalAgents, startPersonalAgents, true,
                     QStringLiteral("Murn initialization failed: "), QtCriticalMsg},
                    {PostLoginPhase::memoryExtractor, setupAiMemoryExtractor},
                },
            .teardown = {{TeardownPhase::personalAgents, stopPersonalAgents}}};
}

}  // namespace client
