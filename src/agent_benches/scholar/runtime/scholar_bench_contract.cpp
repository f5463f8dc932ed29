#include "agent_benches/scholar/runtime/scholar_bench_contract.h"

#include "framework/core/errors.h"
#include "velmora/core/scenario/plugin/capability/built_in_scenario_capability_providers.h"
#include "velmora/core/scenario/plugin/capability/scenario_capability_registry.h"
#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"

namespace agent_benches {

using velmora::ScenarioCapabilityKind;

QString ScholarBenchContract::providerId(ScenarioCapabilityKind kind) {
    switch (kind) {
        case ScenarioCapabilityKind::subject:
            return QStringLiteral("research.scholar.subject.v1");
        case ScenarioCapabilityKind::workspace:
            return QStringLiteral("research.scholar.workspace.v1");
        case ScenarioCapabilityKind::bootstrap:
            return QStringLiteral("velmora.standard.bootstrap.v1");
        case ScenarioCapabilityKind::delivery:
            return QStringLiteral("velmora.standard.delivery.v1");
        case ScenarioCapabilityKind::renderer:
            return QStringLiteral("velmora.standard.renderer.v1");
        case ScenarioCapabilityKind::policy:
            return QStringLiteral("velmora.standard.policy.v1");
        case ScenarioCapabilityKind::artifact:
            return QStringLiteral("velmora.standard.artifact.v1");
    }
    return {};
}

std::shared_ptr<velmora::ScenarioCapabilityRegistry> createScholarScenarioCapabilityRegistry() {
    auto registry = std::make_shared<velmora::ScenarioCapabilityRegistry>();
    for (const ScenarioCapabilityKind kind : velmora::kScenarioCapabilityKinds) {
        velmora::ScenarioCapabilityDescriptor descriptor{ScholarBenchContract::providerId(kind),
                                                         kind,
                                                         1,
                                                         QStringLiteral("scenario"),
                                                         {QStringLiteral("research")}};
        if (kind == ScenarioCapabilityKind::policy) {
            registry->registerProvider(std::make_shared<velmora::BuiltInSideEffectPolicyProvider>(
                std::move(descriptor),
                velmora::ScenarioPolicyDecision{true, QStringLiteral("scholar_draft_only")}));
        } else {
            registry->registerProvider(std::make_shared<velmora::BuiltInScenarioCapabilityProvider>(
                std::move(descriptor)));
        }
    }
    return registry;
}

void validateScholarManifest(const velmora::ScenarioPluginManifest& manifest) {
    if (manifest.domain != QLatin1String("research") ||
        manifest.profileType != QLatin1String("project") ||
        manifest.hostScope != QLatin1String("assistant-desktop")) {
        throw framework::StateError(QStringLiteral("scholar_bench.manifest_contract_invalid"));
    }
    for (const ScenarioCapabilityKind kind : velmora::kScenarioCapabilityKinds) {
        const QString name = velmora::scenarioCapabilityKindName(kind);
        const QString* declared = manifest.providers.find(name);
        if (!declared || *declared != ScholarBenchContract::providerId(kind)) {
            throw framework::StateError(QStringLiteral("scholar_bench.provider_not_allowed:") +
                                        name);
        }
    }
}

velmora::ToolAccessPolicy ScholarBenchContract::baselinePolicy() {
    return {
        QStringLiteral("scholar-bench.p3"),
        2,
        {QStringLiteral("skill"), QStringLiteral("glob"), QStringLiteral("grep"),
         QStringLiteral("read_file"), QStringLiteral("scholar_dataset_profile"),
         QStringLiteral("deliver_scholar_artifact"), QStringLiteral("task")},
        {},
        QStringLiteral("科研工作台仅允许只读文件工具、数据画像、skill、子代理委托与草稿交付工具；"
                       "写入 outputs/、同步与上传由用户显式执行。")};
}

}  // namespace agent_benches
