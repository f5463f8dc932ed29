#include "client/features/creative/kernel/research_creative_generation_runtime.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

#include "framework/core/errors.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/scenario_package_resolver.h"
#include "velmora/core/scenario/scenario_resolver.h"
#include "velmora/core/tool/tool_access_policy.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/agent_execution_store.h"

namespace client {

namespace {

const QString kGeneratorAgentId = QStringLiteral("creative-spec-generator");

const QStringList& trustedToolIds() {
    static const QStringList ids{ResearchCreativeTrustedTools::kAssemble,
                                 ResearchCreativeTrustedTools::kValidate,
                                 ResearchCreativeTrustedTools::kRender};
    return ids;
}

const QSet<QString>& requiredAgentTools() {
    static const QSet<QString> tools{
        ResearchCreativeTrustedTools::kAssemble, ResearchCreativeTrustedTools::kValidate,
        ResearchCreativeTrustedTools::kRender, QStringLiteral("skill")};
    return tools;
}

const QSet<QString>& zareveTools() {
    static const QSet<QString> tools{QStringLiteral("zareve_search"), QStringLiteral("zareve_get"),
                                     QStringLiteral("zareve_expand")};
    return tools;
}

const QSet<QString>& assetTools() {
    static const QSet<QString> tools{QStringLiteral("asset_search"), QStringLiteral("asset_get")};
    return tools;
}

[[noreturn]] void failWith(const char* code) {
    throw framework::StateError(QString::fromUtf8(code));
}

bool meetsContract(const velmora::VelmicScenario& scenario) {
    const auto& capabilities = scenario.capabilities;
    return scenario.id == QLatin1String("creative-bench") &&
           capabilities.primaryAgentId == kGeneratorAgentId &&
           capabilities.delivery.tool == ResearchCreativeTrustedTools::kRender &&
           capabilities.delivery.schemaId == QLatin1String("creative-bench/output-envelope/v1") &&
           capabilities.delivery.renderer == QLatin1String("scenario-card");
}

bool packageIsClosed(const velmora::ScenarioPackage& package) {
    if (!package.warnings.isEmpty()) return false;
    const bool hasAgent =
        std::any_of(package.agents.begin(), package.agents.end(),
                    [](const auto& agent) { return agent.id == kGeneratorAgentId; });
    QSet<QString> skills;
    for (const auto& skill : package.skills) skills.insert(skill.name);
    const QSet<QString> required{
        QStringLiteral("creative-requirements"), QStringLiteral("creative-spec-authoring"),
        QStringLiteral("creative-safety"), QStringLiteral("card-workflow-compat")};
    return hasAgent && skills.contains(required);
}

bool hasAll(const velmora::ToolManager& tools, const QSet<QString>& ids) {
    return std::all_of(ids.begin(), ids.end(),
                       [&](const QString& id) { return tools.hasTool(id); });
}

}  // namespace

ResearchCreativeGenerationRuntime::ResearchCreativeGenerationRuntime(
    std::shared_ptr<velmora::AgentExecutionStore> execution,
    std::shared_ptr<velmora::ToolManager> tools)
    : _execution(std::move(execution)),
      _tools(std::move(tools)),
      _channel(std::make_shared<CreativeDeliveryChannel>()),
      _trustedTools(_channel) {
    _channel->publish = [this](const agent_benches::CreativeSpec& spec) { Q_EMIT delivered(spec); };
}

ResearchCreativeGenerationRuntime::~ResearchCreativeGenerationRuntime() {
    // A render call through a tool kept elsewhere must not reach a destroyed runtime.
    _channel->publish = nullptr;
}

bool ResearchCreativeGenerationRuntime::supportsAgentTools(const QList<QString>& toolIds) {
    const QSet<QString> tools(toolIds.begin(), toolIds.end());
    if (!tools.contains(requiredAgentTools())) return false;
    const QSet<QString> zareve = tools & zareveTools();
    if (!zareve.isEmpty() && zareve != zareveTools()) return false;
    const QSet<QString> assets = tools & assetTools();
    if (!assets.isEmpty() && assets != assetTools()) return false;
    return (tools - requiredAgentTools() - zareveTools() - assetTools()).isEmpty();
}

QCoro::Task<std::unique_ptr<ResearchCreativeGenerationRuntime>>
ResearchCreativeGenerationRuntime::create(std::shared_ptr<velmora::AgentExecutionStore> execution,
                                          std::shared_ptr<const velmora::ResourceRegistry> registry,
                                          velmora::VelmicScenario scenario,
                                          std::shared_ptr<velmora::ToolManager> tools) {
    if (!meetsContract(scenario)) failWith("creative_bench.generation_scenario_contract_invalid");
    const velmora::ScenarioPackageResolver packages;
    const velmora::ScenarioPackage package = co_await packages.load(scenario);
    if (!packageIsClosed(package)) failWith("creative_bench.generation_package_closure_invalid");

    velmora::ScenarioResolveOptions options;
    options.includeActiveMurn = false;
    options.localAgents = package.agents;
    options.localSkills = package.skills;
    options.packageWarnings = package.warnings;
    const std::optional<QString> language =
        registry ? std::optional<QString>(registry->activeLanguage()) : std::nullopt;
    const velmora::ScenarioResolution resolution =
        velmora::ScenarioResolver(registry).resolve(scenario, language, options);
    if (!resolution.isValid() || !resolution.agent || resolution.agent->id != kGeneratorAgentId ||
        !supportsAgentTools(resolution.agent->tools)) {
        failWith("creative_bench.generation_resolution_invalid");
    }
    const velmora::VelmicAgent agent = *resolution.agent;
    const QSet<QString> named(agent.tools.begin(), agent.tools.end());
    const bool zareveAllowed = named.contains(zareveTools()) && hasAll(*tools, zareveTools());
    const QSet<QString> namedAssets = named & assetTools();
    if (!namedAssets.isEmpty() && (namedAssets != assetTools() || !hasAll(*tools, assetTools()))) {
        failWith("creative_bench.asset_tools_unavailable");
    }
    QSet<QString> allowed = requiredAgentTools() | namedAssets;
    if (zareveAllowed) allowed |= zareveTools();

    std::unique_ptr<ResearchCreativeGenerationRuntime> runtime(
        new ResearchCreativeGenerationRuntime(execution, tools));
    for (const auto& tool : runtime->_trustedTools.all()) tools->toolRegistry().registerTool(tool);
    tools->grantHostTools(trustedToolIds());
    tools->accessPolicy = velmora::ToolAccessPolicy{
        QStringLiteral("research.creative-bench.generation"),
        3,
        allowed,
        {},
        zareveAllowed ? QStringLiteral("创作生成仅允许声明的可信工具与只读 Zareve 检索。")
                      : QStringLiteral("创作生成仅允许声明的可信工具；当前 Zareve 资料不可检索。")};
    tools->setScenarioResolution(resolution);
    execution->bindScenarioResolution(resolution);
    execution->selectScenario(scenario);
    execution->selectBuiltinAgent(agent.id);
    execution->selectAgent(agent);
    co_return runtime;
}

QCoro::Task<> ResearchCreativeGenerationRuntime::dispose() {
    if (_disposed) co_return;
    _disposed = true;
    for (const QString& id : trustedToolIds()) _tools->unregisterTool(id);
    _channel->publish = nullptr;
    _tools->setScenarioResolution(std::nullopt);
    _tools->accessPolicy.reset();
    _execution->clearScenario();
}

}  // namespace client
