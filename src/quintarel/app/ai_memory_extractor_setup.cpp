#include "quintarel/app/ai_memory_extractor_setup.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "framework/platform/service_locator.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/services/ai_memory_extractor.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "velmora/core/agent/agent_service.h"

namespace quintarel {

QCoro::Task<> setupAiMemoryExtractor(framework::ServiceLocator& locator) {
    if (!locator.isRegistered<velmora::AgentService>()) {
        qCWarning(lcQuintarel).noquote()
            << "_setupAiMemoryExtractor: AgentService not registered, skipping";
        co_return;
    }
    const std::shared_ptr<velmora::AgentService> agents = locator.get<velmora::AgentService>();
    const std::optional<velmora::VelmicAgent> summary = agents->getAgent(QStringLiteral("summary"));
    if (!summary) {
        qCWarning(lcQuintarel).noquote()
            << "_setupAiMemoryExtractor: summary agent not found, skipping";
        co_return;
    }
    const velmora::VelmicAgent agent = *summary;
    MurnSedimentationService::setMemoryExtractor(std::make_shared<AiMemoryExtractor>(
        [agents, agent](QString prompt) -> QCoro::Task<QString> {
            QCoro::Task<velmora::AgentResult> run = agents->executeAgent(agent, prompt);
            const velmora::AgentResult result = co_await std::move(run);
            if (result.success() && result.content() && !result.content()->isEmpty())
                co_return *result.content();
            const QString reason = result.error().value_or(QStringLiteral("empty content"));
            throw std::runtime_error(("summary agent failed: " + reason).toStdString());
        }));
    qCInfo(lcQuintarel).noquote() << "AiMemoryExtractor injected (research)";
}

}  // namespace quintarel
