#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "agent_benches/zareve/authoring/zareve_authoring_host_binding.h"
#include "agent_benches/zareve/sources/zareve_source_evidence.h"
#include "velmora/services/sandbox/sandbox.h"

namespace velmora {
class AgentExecutionStore;
class MessageStore;
class ResourceRegistry;
class SandboxManager;
class SessionManager;
class SessionStorage;
struct ScenarioAppActivation;
}  // namespace velmora

namespace agent_benches {

class ZareveBenchDraftController;
class ZareveBenchHost;
class ZareveProductionNormalizeMonitor;
struct ZareveBenchLibrary;

// The tool ids the launch grants the bench's sandbox, in grant order.
const QStringList& zareveBenchHostToolIds();
// "skill" and the host tool ids: what the bench's access policy allows.
const QStringList& zareveBenchAuthoringAllowlist();
// The launch registers no tool under these granted ids.
const QStringList& zareveBenchUnregisteredToolIds();

// One running bench of one library: the sandbox, the activated scenario app and the bench's
// controllers, released together by dispose. Created by ZareveBenchBootstrap::launch. UI thread.
class ZareveBenchRuntime {
public:
    struct Parts;
    explicit ZareveBenchRuntime(Parts parts);
    ~ZareveBenchRuntime();
    ZareveBenchRuntime(const ZareveBenchRuntime&) = delete;
    ZareveBenchRuntime& operator=(const ZareveBenchRuntime&) = delete;

    const velmora::Sandbox& sandbox() const;
    const ZareveBenchWorkspaceBinding& binding() const;
    ZareveBenchDraftController* draftController() const;
    const ZareveBenchPersistencePorts& persistencePorts() const;
    // In the router's descriptor order.
    const QStringList& providerIds() const;
    const QList<ZareveSourceProviderDescriptor>& providerDescriptors() const;
    ZareveProductionBatchRecorder* batchRecorder() const;
    const std::shared_ptr<ZareveProductionNormalizeLauncher>& normalizeLauncher() const;
    const std::shared_ptr<ZareveGenericSourceNormalizeLauncher>& genericSourceNormalizeLauncher()
        const;
    const std::optional<QString>& normalizeUnavailableReason() const;
    ZareveProductionNormalizeMonitor* normalizeMonitor() const;
    // The ids of the tools the launch registered, for the bridges to react to.
    const QStringList& registeredToolIds() const;
    bool disposed() const;

    std::shared_ptr<velmora::MessageStore> messageStore() const;
    std::shared_ptr<velmora::AgentExecutionStore> agentExecutionStore() const;
    std::shared_ptr<velmora::SessionManager> sessionManager() const;

    // Stores the chat into the sandbox's session.
    QCoro::Task<> saveSession();
    // Releases everything once; later calls return at once. The first failure of the sandbox
    // steps is rethrown after the monitor, the draft controller and the run handle are released.
    QCoro::Task<> dispose();

private:
    std::unique_ptr<Parts> _parts;
};

// Launches the bench of one library: checks the installed scenario "zareve-bench", binds the
// library to its workspace through the host, activates the scenario app, opens the library's
// sandbox on its stored session, registers the bench tools and selects the coordinator agent.
// A failure after activation closes the sandbox and disposes the run handle. Must outlive its
// launches. UI thread only.
class ZareveBenchBootstrap {
public:
    static const QString kScenarioId;        // "zareve-bench"
    static const QString kScenarioVersion;   // "1.19.0"
    static const QString kCoordinatorAgent;  // "zareve-bench-coordinator"
    static const QString kSessionTitle;      // "资料生产"

    // `sessions` is the store the sandboxes' sessions live in; null: the process's.
    ZareveBenchBootstrap(std::shared_ptr<velmora::ResourceRegistry> resourceRegistry,
                         std::shared_ptr<velmora::SandboxManager> sandboxManager,
                         std::shared_ptr<ZareveBenchHost> host,
                         velmora::SessionStorage* sessions = nullptr);

    // Throws framework::StateError with the launch's codes; the collaborators' errors unchanged.
    QCoro::Task<std::shared_ptr<ZareveBenchRuntime>> launch(ZareveBenchLibrary library);

    // runs/zareve-session.json of the workspace.
    static QString sessionPointerPath(const QString& workspacePath);

private:
    std::shared_ptr<velmora::ResourceRegistry> _registry;
    std::shared_ptr<velmora::SandboxManager> _sandboxes;
    std::shared_ptr<ZareveBenchHost> _host;
    velmora::SessionStorage* _sessions;
};

}  // namespace agent_benches
