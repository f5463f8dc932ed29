#include "client/features/creative/research_creative_bench_page.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "client/features/creative/creative_workbench_page_runtime.h"
#include "client/features/creative/kernel/research_creative_generation_runtime.h"
#include "client/features/creative/kernel/research_creative_run_service.h"
#include "framework/core/errors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/task_outcome.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/page_app_bar.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/workspace_store.h"

namespace client {

namespace {

using Runtime = CreativeWorkbenchPageRuntime;

[[noreturn]] void failWithCode(const char* code) {
    throw framework::StateError(QString::fromLatin1(code));
}

// One launch to its runtime; a runtime finished after the page went is released at once.
QCoro::Task<std::shared_ptr<Runtime>> launchRuntime(ResearchCreativeBenchServices services,
                                                    std::shared_ptr<bool> disposed) {
    if (!services.launch) failWithCode("creative_bench.resource_registry_unavailable");
    CreativeWorkbenchLaunch launch = co_await services.launch();
    std::shared_ptr<Runtime> runtime;
    std::exception_ptr failure;
    try {
        runtime = co_await ResearchCreativeBenchPage::_createConversationRuntime(services, launch);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await launch.dispose();
        std::rethrow_exception(failure);
    }
    if (*disposed) {
        co_await runtime->dispose();
        failWithCode("creative_bench.page_disposed");
    }
    co_return runtime;
}

QCoro::Task<> disposeRuntime(std::shared_ptr<Runtime> runtime) { co_await runtime->dispose(); }

QLabel* benchLabel(const QString& text, QWidget* parent, bool selectable = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // A selectable line is a code: it is kept whole rather than wrapped.
    label->setWordWrap(!selectable);
    if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

ResearchCreativeBenchPage::ResearchCreativeBenchPage(ResearchCreativeBenchServices services,
                                                     std::optional<QString> draftId,
                                                     QWidget* parent)
    : QWidget(parent), _services(std::move(services)), _draftId(std::move(draftId)) {
    _faces = new QStackedLayout(this);
    _loading = new QWidget(this);
    auto* column = new QVBoxLayout(_loading);
    column->addWidget(new framework::CircularSpinner(36, {}, _loading), 0, Qt::AlignCenter);
    _faces->addWidget(_loading);
    _start();
}

ResearchCreativeBenchPage::~ResearchCreativeBenchPage() {
    *_disposed = true;
    // The workbench's teardown hands its last state to the runtime, which must still take it:
    // children would go only after this body.
    _dropWorkbench();
    if (_runtime) {
        framework::fireAndForget(disposeRuntime(std::move(_runtime)),
                                 QStringLiteral("Releasing the card-workflow bench"));
    }
}

QString ResearchCreativeBenchPage::_zareveStatusLabel() { return QStringLiteral("service=未注册"); }

void ResearchCreativeBenchPage::_retry() {
    if (*_disposed) return;
    _start();
}

void ResearchCreativeBenchPage::_start() {
    _state = State::launching;
    _diagnosis.reset();
    _showState();
    framework::bindTo(
        this, framework::outcomeOf(launchRuntime(_services, _disposed)),
        [this](framework::TaskOutcome<std::shared_ptr<Runtime>> outcome) {
            if (outcome.error || !outcome.value || !*outcome.value) {
                _fail(outcome.error);
            } else {
                _adopt(std::move(*outcome.value));
            }
        },
        QStringLiteral("Launching the card-workflow bench"));
}

void ResearchCreativeBenchPage::_adopt(std::shared_ptr<Runtime> runtime) {
    if (_runtime && _runtime != runtime) {
        _dropWorkbench();
        framework::fireAndForget(disposeRuntime(std::move(_runtime)),
                                 QStringLiteral("Releasing the previous card-workflow runtime"));
    }
    _runtime = std::move(runtime);
    _dropWorkbench();
    ResearchCreativeWorkbenchInputs inputs;
    inputs.context = CreativeWorkbenchContext::fromLaunch(_runtime->launch());
    inputs.messageStore = _runtime->messageStore();
    inputs.agentExecutionStore = _runtime->agentExecutionStore();
    inputs.sessionManager = _runtime->sessionManager();
    inputs.generationRuntime = _runtime->generationRuntime();
    inputs.scenarioController = _runtime->scenarioRuntimeController();
    inputs.draftId = _draftId;
    inputs.runSnapshot = _runtime->creativeDraftState();
    std::weak_ptr<Runtime> target = _runtime;
    inputs.markDirty = [target](framework::Json snapshot) {
        if (const auto runtime = target.lock())
            runtime->markCreativeDraftDirty(std::move(snapshot));
    };
    _workbench = new ResearchCreativeWorkbenchPage(_services.workbench, std::move(inputs), this);
    _faces->addWidget(_workbench);
    _state = State::ready;
    _showState();
}

void ResearchCreativeBenchPage::_fail(const std::exception_ptr& failure) {
    _diagnosis = CreativeBenchLaunchDiagnosis::from(failure);
    _state = State::unavailable;
    _showState();
}

void ResearchCreativeBenchPage::_dropWorkbench() {
    if (!_workbench) return;
    _faces->removeWidget(_workbench);
    delete _workbench;
    _workbench = nullptr;
}

void ResearchCreativeBenchPage::_showState() {
    if (_unavailable) {
        _faces->removeWidget(_unavailable);
        _unavailable->deleteLater();
        _unavailable = nullptr;
    }
    switch (_state) {
        case State::launching:
            _faces->setCurrentWidget(_loading);
            break;
        case State::unavailable:
            _unavailable = _buildUnavailable(*_diagnosis);
            _faces->addWidget(_unavailable);
            _faces->setCurrentWidget(_unavailable);
            break;
        case State::ready:
            _faces->setCurrentWidget(_workbench);
            break;
    }
    Q_EMIT stateChanged();
}

QWidget* ResearchCreativeBenchPage::_buildUnavailable(
    const CreativeBenchLaunchDiagnosis& diagnosis) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("creativeBenchUnavailable"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new framework::PageAppBar(QStringLiteral("创作工作台"), {}, page);
    bar->showBackWhenPoppable();
    column->addWidget(bar);
    column->addStretch(1);

    auto* icon = new QLabel(page);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("error_outline"), scheme.error, 40,
                                             devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = benchLabel(diagnosis.title, page);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    column->addWidget(title);
    auto* detail = benchLabel(diagnosis.detail, page);
    detail->setAlignment(Qt::AlignCenter);
    column->addWidget(detail);

    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("creativeBenchAdvice"));
    // A fixed width lets the wrapped advice take the height it needs.
    panel->setFixedWidth(720);
    panel->setStyleSheet(
        QStringLiteral("#creativeBenchAdvice { background: %1; border-radius: 12px; }")
            .arg(scheme.surfaceContainerLow.name()));
    auto* advice = new QVBoxLayout(panel);
    advice->setContentsMargins(20, 16, 20, 16);
    auto* heading = benchLabel(QStringLiteral("解决建议"), panel);
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    advice->addWidget(heading);
    advice->addWidget(benchLabel(diagnosis.action, panel));
    advice->addWidget(benchLabel(QStringLiteral("错误码：") + diagnosis.code, panel, true));
    advice->addWidget(
        benchLabel(QStringLiteral("Zareve 状态：") + _zareveStatusLabel(), panel, true));
    column->addWidget(panel, 0, Qt::AlignHCenter);

    auto* retry =
        new QPushButton(framework::kitIcon(QStringLiteral("refresh"), scheme.onPrimary, 18),
                        QStringLiteral("同步依赖并重试"), page);
    retry->setObjectName(QStringLiteral("creativeBenchRetry"));
    retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                        " border-radius: 18px; padding: 8px 18px; }")
                             .arg(scheme.primary.name(), scheme.onPrimary.name()));
    connect(retry, &QPushButton::clicked, this, [this] { _retry(); });
    column->addSpacing(12);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(2);
    return page;
}

QCoro::Task<std::shared_ptr<Runtime>> ResearchCreativeBenchPage::_createConversationRuntime(
    ResearchCreativeBenchServices services, CreativeWorkbenchLaunch& launch) {
    if (!services.sandboxes) failWithCode("creative_bench.sandbox_manager_unavailable");
    const velmora::ScenarioSubjectRef subject = launch.binding.subject;
    const std::optional<velmora::Workspace> workspace =
        services.workspaces ? services.workspaces->getWorkspace(subject.workspaceId) : std::nullopt;
    if (!workspace || workspace->physicalPath.trimmed().isEmpty()) {
        failWithCode("creative_bench.workspace_runtime_unavailable");
    }
    const QString path = workspace->physicalPath;
    std::unique_ptr<ResearchCreativeRunService> runs = services.runService();
    velmora::ScenarioRun run = co_await runs->openOrCreate(launch, path);

    framework::Json metadata = framework::Json::object();
    metadata["domain"] = "creative-studio";
    metadata["runId"] = run.runId;
    metadata["workspaceId"] = workspace->id;
    metadata["authorId"] = subject.profileId;

    std::optional<velmora::Session> session;
    if (run.sessionId && !run.sessionId->isEmpty()) {
        try {
            session = services.sessionStorage->loadSession(*run.sessionId);
        } catch (const std::exception&) {
            session.reset();  // a session that cannot be read is no session
        }
    }
    // Awaited one by one: g++ 12 destroys the result of a co_await inside ?: twice.
    velmora::Sandbox sandbox;
    if (session) {
        auto restoring = std::make_shared<velmora::Session>(*session);
        sandbox = co_await services.sandboxes->createSandboxFromSession(restoring, metadata);
    } else {
        sandbox = co_await services.sandboxes->createSandbox(metadata, QStringLiteral("创作工作台"),
                                                             path);
    }

    std::shared_ptr<Runtime> runtime;
    std::exception_ptr failure;
    try {
        co_await services.sandboxes->switchToSandbox(sandbox.sandboxId);
        velmora::SandboxScope& scope = *sandbox.scope;
        const auto workspaceStore = scope.workspaceStore();
        co_await workspaceStore->setRootDirectory(path);
        co_await workspaceStore->setCurrentDirectory(path);
        const auto execution = scope.agentExecutionStore();
        co_await execution->initializeVFS(sandbox.session->id, path);
        const auto vfs = execution->vfsContext();
        if (!vfs || !vfs->isInitialized() || vfs->workspaceRoot() != path) {
            failWithCode("creative_bench.sandbox_vfs_unavailable");
        }
        scope.messageStore()->setVFSContext(vfs);
        // No media asset repository exists here, so the bench runs without asset tools.
        std::unique_ptr<ResearchCreativeGenerationRuntime> generation =
            co_await ResearchCreativeGenerationRuntime::create(
                execution, services.registry, launch.composition.scenario, scope.toolManager());
        Runtime::Parts parts;
        parts.sandboxManager = services.sandboxes.get();
        parts.sandbox = sandbox;
        parts.launch = std::move(launch);
        parts.generationRuntime = std::move(generation);
        parts.runService = std::move(runs);
        parts.run = std::move(run);
        parts.sessionStorage = services.sessionStorage;
        parts.clock = services.clock;
        runtime = std::make_shared<Runtime>(std::move(parts));
        co_await runtime->persistRun();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (runtime) {
            // It holds the launch now: releasing it releases everything, the sandbox included.
            co_await runtime->dispose();
        } else {
            co_await services.sandboxes->closeSandbox(sandbox.sandboxId);
        }
        std::rethrow_exception(failure);
    }
    co_return runtime;
}

}  // namespace client
