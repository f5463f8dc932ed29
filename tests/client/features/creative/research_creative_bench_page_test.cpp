#include "client/features/creative/research_creative_bench_page.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "agent_benches/creative/shell/creative_bench_workspace_shell.h"
#include "client/features/creative/creative_workbench_page_runtime.h"
#include "client/features/creative/kernel/creative_workbench_bootstrap.h"
#include "client/features/creative/kernel/creative_workbench_controller.h"
#include "client/features/creative/kernel/research_account_creative_binding_resolver.h"
#include "client/features/creative/kernel/research_creative_run_service.h"
#include "client/features/creative/kernel/research_creative_trusted_tools.h"
#include "creative_launch_fixture.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/system_schedule_clock.h"
#include "models/api/generate_api.h"
#include "support/keyring_double.h"
#include "support/run_task.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"

namespace {

using client::ResearchCreativeBenchPage;
using creative_testing::Variant;
using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;
using State = ResearchCreativeBenchPage::State;

class ResearchCreativeBenchPageTest : public creative_testing::CreativeLaunchTest {
protected:
    void SetUp() override {
        CreativeLaunchTest::SetUp();
        sandboxes = std::make_shared<velmora::SandboxManager>(locator);
        resolver = std::make_unique<client::ResearchAccountCreativeBindingResolver>(
            *store, velmora::WorkspaceManager::instance(), locator);
        sessionsPath = _dir.filePath("sessions.db");
        sessions = std::make_unique<velmora::SessionStorage>(sessionsPath);
        preferences = runTask(framework::PreferenceStore::open(
            _dir.filePath("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
        runTask(preferences->credentialsLoaded());
    }
    void TearDown() override {
        leave();
        runTask(sandboxes->dispose());
        sandboxes.reset();
        resolver.reset();
        CreativeLaunchTest::TearDown();
    }

    QCoro::Task<client::CreativeWorkbenchLaunch> launchOnce() {
        client::CreativeWorkbenchBootstrap bootstrap(*registry, *resolver);
        co_return co_await bootstrap.launch();
    }
    client::ResearchCreativeBenchServices services() {
        client::ResearchCreativeBenchServices s;
        s.launch = [this] { return launchOnce(); };
        s.sandboxes = sandboxes;
        s.workspaces = &velmora::WorkspaceManager::instance();
        // The fixture owns the registry.
        s.registry = std::shared_ptr<const velmora::ResourceRegistry>(std::shared_ptr<void>(),
                                                                      registry.get());
        s.runService = [this] {
            return std::make_unique<client::ResearchCreativeRunService>(
                client::ResearchCreativeRunService::_defaultRootResolver(*store),
                [] { return std::optional<QString>(QStringLiteral("zh")); });
        };
        s.sessionStorage = sessions.get();
        s.clock = &clock;
        s.workbench = {std::make_shared<models::GenerateApi>(dio), preferences};
        return s;
    }
    // The account logged in with the standard package (or a variant) installed.
    void install(Variant variant = Variant::standard) {
        loginAccount();
        installVariant(variant);
        preloadRegistry();
    }
    ResearchCreativeBenchPage& open(
        std::optional<client::ResearchCreativeBenchServices> given = {}) {
        page = std::make_unique<ResearchCreativeBenchPage>(given ? std::move(*given) : services(),
                                                           std::nullopt);
        page->resize(1280, 800);
        page->show();
        EXPECT_TRUE(
            waitUntil([&] { return page->state() != State::launching; }, std::chrono::seconds(30)));
        if (page->state() == State::ready) {
            EXPECT_TRUE(waitUntil([&] { return !page->workbench()->isLoading(); }));
        }
        return *page;
    }
    // Leaves the page and waits until its runtime has released the sandbox.
    void leave() {
        if (!page) return;
        page.reset();
        EXPECT_TRUE(waitUntil([&] { return sandboxes->sandboxes().isEmpty(); }));
    }
    QStringList unavailableLines() const {
        QStringList lines;
        for (auto* label : page->findChildren<QLabel*>()) {
            if (label->isVisibleTo(page.get())) lines.append(label->text());
        }
        return lines;
    }

    std::shared_ptr<velmora::SandboxManager> sandboxes;
    std::unique_ptr<client::ResearchAccountCreativeBindingResolver> resolver;
    QString sessionsPath;
    std::unique_ptr<velmora::SessionStorage> sessions;
    std::shared_ptr<framework::PreferenceStore> preferences;
    framework::SystemScheduleClock clock;
    std::unique_ptr<ResearchCreativeBenchPage> page;

private:
    QTemporaryDir _dir;
};

TEST_F(ResearchCreativeBenchPageTest, TheLaunchedBenchStoresItsRunAtOnceAndShowsTheWorkbench) {
    install();
    open();
    ASSERT_EQ(page->state(), State::ready);
    ASSERT_TRUE(page->workbench());
    const auto& runtime = page->runtime();
    EXPECT_EQ(runtime->run().sandboxId, runtime->sandbox().sandboxId)
        << "the run records its sandbox before any draft change";
    EXPECT_EQ(runtime->run().sessionId, runtime->sandbox().session->id);
    EXPECT_EQ(sandboxes->activeSandboxId(), runtime->sandbox().sandboxId);
    EXPECT_EQ((*runtime->sandbox().metadata)["domain"], "creative-studio");
    EXPECT_TRUE(runtime->creativeDraftState().empty());
}

TEST_F(ResearchCreativeBenchPageTest, AnEditSurvivesLeavingAndReopeningInTheSameRunAndSession) {
    install();
    open();
    ASSERT_EQ(page->state(), State::ready);
    const QString runId = page->runtime()->run().runId;
    const QString sessionId = page->runtime()->sandbox().session->id;
    auto* field = page->findChild<QLineEdit*>("creativeTitleField");
    QTest::keyClicks(field, "Left");
    leave();

    open();
    ASSERT_EQ(page->state(), State::ready);
    EXPECT_EQ(page->runtime()->run().runId, runId) << "the compatible run is reused";
    EXPECT_EQ(page->runtime()->sandbox().session->id, sessionId)
        << "the sandbox is made from the stored session";
    EXPECT_EQ(page->workbench()->controller().editor().current().title,
              QStringLiteral("未命名表单Left"));
}

// A process killed while the bench is open keeps what the chat had finished: each sent message
// and each finished answer reach the session database at once, a streaming answer only when it
// is finished.
TEST_F(ResearchCreativeBenchPageTest, EachFinishedChatTurnIsStoredWhileTheBenchIsOpen) {
    install();
    open();
    ASSERT_EQ(page->state(), State::ready);
    const QString sessionId = page->runtime()->sandbox().session->id;
    // The database as the next process opens it.
    const auto stored = [&] {
        QStringList contents;
        velmora::SessionStorage reopened(sessionsPath);
        if (const auto session = reopened.loadSession(sessionId)) {
            for (const auto& m : session->messages) contents << m.role + ": " + m.content;
        }
        return contents;
    };
    // The transcript's steps of one turn, as the conversation loop takes them.
    velmora::ChatStore& chat = page->runtime()->messageStore()->chatStore();
    const auto message = [&](const char* role, bool streaming) {
        velmora::ChatMessage m;
        m.id = chat._generateId();
        m.role = QString::fromUtf8(role);
        m.timestamp = QDateTime::currentDateTime();
        m.isStreaming = streaming;
        return m;
    };
    velmora::ChatMessage question = message("user", false);
    question.content = QStringLiteral("做一个年龄问卷");
    chat.addMessage(question);
    const velmora::ChatMessage answer = message("assistant", true);
    chat.addMessage(answer);
    chat.appendStreamingDelta(answer.id, QStringLiteral("表单"), QString(), false);
    EXPECT_TRUE(waitUntil([&] { return stored() == QStringList{"user: 做一个年龄问卷"}; }))
        << stored().join(" | ").toStdString();

    chat.appendStreamingDelta(answer.id, QStringLiteral("已生成"), QString(), false);
    chat.finalizeAssistantMessage(answer.id, QStringLiteral("表单已生成"), QString());
    EXPECT_TRUE(waitUntil([&] {
        return stored() == QStringList{"user: 做一个年龄问卷", "assistant: 表单已生成"};
    })) << stored().join(" | ").toStdString();
    EXPECT_EQ(sandboxes->sandboxes().size(), 1) << "the bench is still open";

    leave();
    EXPECT_EQ(stored(), (QStringList{"user: 做一个年龄问卷", "assistant: 表单已生成"}))
        << "leaving keeps the stored chat";
}

TEST_F(ResearchCreativeBenchPageTest, AFormTheAgentRendersOpensAsTheDraftWithItsPreview) {
    install();
    open();
    ASSERT_EQ(page->state(), State::ready);
    const QByteArray spec =
        R"({"version":"creative-spec/v1","title":"智能体表单","scenario":"research",)"
        R"("intent":"collect","estimatedMinutes":3,"cards":[{"cardKey":"q","kind":"INPUT",)"
        R"("content":"你的年龄？","dataKey":"age","required":true},{"cardKey":"end",)"
        R"("kind":"END","content":"感谢参与。","required":true}],"safety":{"riskLevel":"LOW",)"
        R"("requiresReview":false,"requiresHumanEscalation":false}})";
    const auto tool = page->runtime()->sandbox().scope->toolManager()->getTool(
        client::ResearchCreativeTrustedTools::kRender);
    ASSERT_TRUE(tool);
    runTask(tool->execute(Json{{"spec", framework::json::parse(spec)}}, velmora::ToolContext()));
    auto& workbench = *page->workbench();
    ASSERT_TRUE(waitUntil([&] {
        return workbench.controller().editor().current().title == QStringLiteral("智能体表单");
    }));
    EXPECT_TRUE(waitUntil([&] { return workbench.controller().previewSession() != nullptr; }));
    EXPECT_EQ(workbench.tabs()->currentIndex(), 0);
}

TEST_F(ResearchCreativeBenchPageTest, EveryFailureEndsOnTheDiagnosisWithARetry) {
    struct Case {
        const char* name;
        Variant variant;
        bool withLaunch;
        bool withSandboxes;
        const char* code;
    };
    const Case cases[] = {
        {"no resource registry", Variant::standard, false, true,
         "creative_bench.resource_registry_unavailable"},
        {"no sandbox manager", Variant::standard, true, false,
         "creative_bench.sandbox_manager_unavailable"},
        {"missing provider", Variant::missingProvider, true, true,
         "creative_bench.provider_not_allowed"},
        {"missing skill", Variant::missingSkill, true, true,
         "creative_bench.generation_package_closure_invalid"},
    };
    loginAccount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installVariant(c.variant);
        preloadRegistry();
        client::ResearchCreativeBenchServices given = services();
        if (!c.withLaunch) given.launch = {};
        if (!c.withSandboxes) given.sandboxes = nullptr;
        open(std::move(given));
        ASSERT_EQ(page->state(), State::unavailable);
        EXPECT_EQ(page->diagnosis()->code, QString::fromUtf8(c.code));
        EXPECT_TRUE(sandboxes->sandboxes().isEmpty()) << "what the launch made is released";
        const QStringList lines = unavailableLines();
        EXPECT_TRUE(lines.contains(QStringLiteral("错误码：") + QString::fromUtf8(c.code)));
        EXPECT_TRUE(lines.contains(QStringLiteral("Zareve 状态：service=未注册")));
        EXPECT_FALSE(lines.filter(QStringLiteral("Zareve scope：")).size());
        EXPECT_TRUE(lines.contains(page->diagnosis()->title));

        QSignalSpy states(page.get(), &ResearchCreativeBenchPage::stateChanged);
        page->findChild<QPushButton*>("creativeBenchRetry")->click();
        ASSERT_TRUE(waitUntil([&] { return states.size() >= 2; }));
        EXPECT_EQ(page->state(), State::unavailable) << "a whole new launch, failing alike";
        leave();
    }
}

}  // namespace
