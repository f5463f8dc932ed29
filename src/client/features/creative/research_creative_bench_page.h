#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "client/features/creative/kernel/creative_bench_launch_diagnosis.h"
#include "client/features/creative/research_creative_workbench_page.h"

class QStackedLayout;

namespace framework {
class ScheduleClock;
}
namespace velmora {
class ResourceRegistry;
class SandboxManager;
class SessionStorage;
class WorkspaceManager;
}  // namespace velmora

namespace client {

struct CreativeWorkbenchLaunch;
class CreativeWorkbenchPageRuntime;
class ResearchCreativeRunService;

struct ResearchCreativeBenchServices {
    // One launch of the bench (bootstrap, account binding, activation); empty when no resource
    // registry is registered.
    std::function<QCoro::Task<CreativeWorkbenchLaunch>()> launch;
    // Null when none is registered.
    std::shared_ptr<velmora::SandboxManager> sandboxes;
    velmora::WorkspaceManager* workspaces = nullptr;
    std::shared_ptr<const velmora::ResourceRegistry> registry;
    // A run service over the account's run root.
    std::function<std::unique_ptr<ResearchCreativeRunService>()> runService;
    velmora::SessionStorage* sessionStorage = nullptr;
    framework::ScheduleClock* clock = nullptr;
    ResearchCreativeWorkbenchServices workbench;
};

// The page at "/resource/creative-bench": launches the card-workflow bench, builds its
// conversation runtime (scenario run, sandbox, generation runtime) and shows the workbench on
// it; any failure shows the launch diagnosis with "同步依赖并重试". It owns the current runtime:
// its teardown hands the workbench's last state to the run and then releases the runtime
// without waiting. Everything given must outlive the page's runtimes. UI thread.
class ResearchCreativeBenchPage : public QWidget {
    Q_OBJECT
public:
    enum class State { launching, unavailable, ready };

    ResearchCreativeBenchPage(ResearchCreativeBenchServices services,
                              std::optional<QString> draftId, QWidget* parent = nullptr);
    ~ResearchCreativeBenchPage() override;

    State state() const { return _state; }
    const std::optional<CreativeBenchLaunchDiagnosis>& diagnosis() const { return _diagnosis; }
    const std::shared_ptr<CreativeWorkbenchPageRuntime>& runtime() const { return _runtime; }
    // Null unless ready.
    ResearchCreativeWorkbenchPage* workbench() const { return _workbench; }

    // "service=未注册": no knowledge-library release service is built in this application.
    static QString _zareveStatusLabel();
    // A whole new launch.
    void _retry();

    // Builds the runtime of `launch`: the run, a sandbox over its session (or a new one) bound
    // to the account workspace, the generation runtime; stores the run once. Throws
    // framework::StateError "creative_bench.sandbox_manager_unavailable",
    // "creative_bench.workspace_runtime_unavailable", "creative_bench.sandbox_vfs_unavailable"
    // or a step's failure, having closed the sandbox it made; the launch is moved into the
    // runtime only on success.
    static QCoro::Task<std::shared_ptr<CreativeWorkbenchPageRuntime>> _createConversationRuntime(
        ResearchCreativeBenchServices services, CreativeWorkbenchLaunch& launch);

Q_SIGNALS:
    void stateChanged();

private:
    void _start();
    void _adopt(std::shared_ptr<CreativeWorkbenchPageRuntime> runtime);
    void _fail(const std::exception_ptr& failure);
    void _showState();
    QWidget* _buildUnavailable(const CreativeBenchLaunchDiagnosis& diagnosis);
    void _dropWorkbench();

    ResearchCreativeBenchServices _services;
    std::optional<QString> _draftId;
    // Shared with the launches under way, which look at it once their runtime exists.
    std::shared_ptr<bool> _disposed = std::make_shared<bool>(false);
    State _state = State::launching;
    std::optional<CreativeBenchLaunchDiagnosis> _diagnosis;
    std::shared_ptr<CreativeWorkbenchPageRuntime> _runtime;
    QStackedLayout* _faces = nullptr;
    QWidget* _loading = nullptr;
    QWidget* _unavailable = nullptr;
    ResearchCreativeWorkbenchPage* _workbench = nullptr;
};

}  // namespace client
