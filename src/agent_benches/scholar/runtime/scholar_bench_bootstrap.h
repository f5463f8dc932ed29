#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "agent_benches/scholar/runtime/scholar_bench_workspace_binding.h"
#include "velmora/core/scenario/plugin/scenario_app_activator.h"
#include "velmora/core/scenario/velmic_scenario.h"

namespace velmora {
class ResourceRegistry;
class SandboxManager;
class ScenarioResolver;
class ToolDefinition;
}  // namespace velmora

namespace agent_benches {

class ScholarBenchRuntime;
class ScholarRunService;

// Extra tools a host adds to the research bench.
struct ScholarBenchToolset {
    QList<std::shared_ptr<velmora::ToolDefinition>> tools;
};

// What the research bench asks of the page that hosts it.
class ScholarBenchHost {
public:
    virtual ~ScholarBenchHost() = default;
    virtual ScholarBenchToolset createToolset(const ScholarBenchWorkspaceBinding& binding,
                                              const velmora::ScenarioSubjectRef& subject) = 0;
};

// The bench's view of the resource registry, which must outlive it.
class ResourceRegistryScholarScenarioCatalog {
public:
    explicit ResourceRegistryScholarScenarioCatalog(
        std::shared_ptr<velmora::ResourceRegistry> registry);

    bool isPreloaded() const;
    QString activeLanguage() const;
    // System namespace of the active language, the account, the active personal agent's.
    QList<velmora::VelmicScenario> activeScenarios() const;
    QCoro::Task<> reloadActiveNamespace();
    std::unique_ptr<velmora::ScenarioResolver> scenarioResolver() const;

private:
    std::shared_ptr<velmora::ResourceRegistry> _registry;
};

// Turns a project binding into a running research bench: checks the "scholar-bench" scenario
// and its manifest, activates the scenario app, locks the workspace, opens the run record,
// creates or restores the chat sandbox and installs the bench's tools, agents and policy.
// Failures are framework::StateError codes "scholar_bench.…" or pass through from the parts
// it uses; after a failure nothing the launch acquired stays held. Everything given must
// outlive the launches. UI thread only.
class ScholarBenchBootstrap {
public:
    static inline const QString kSandboxName = QStringLiteral("科研工作台");
    static inline const QString kCoordinatorId = QStringLiteral("scholar-coordinator");
    static const QList<QString>& expertIds();
    static const QList<QString>& pickerAgentIds();
    // The tool ids the coordinator must carry.
    static const QList<QString>& benchToolIds();
    static const QList<QString>& hostToolIds();

    ScholarBenchBootstrap(ResourceRegistryScholarScenarioCatalog catalog,
                          velmora::SandboxManager& sandboxes, ScholarBenchHost& host,
                          ScholarRunService& runs);

    QCoro::Task<std::shared_ptr<ScholarBenchRuntime>> launch(ScholarBenchWorkspaceBinding binding);

private:
    ResourceRegistryScholarScenarioCatalog _catalog;
    velmora::SandboxManager& _sandboxes;
    ScholarBenchHost& _host;
    velmora::ScenarioAppActivator _activator;
    ScholarRunService& _runs;
};

}  // namespace agent_benches
