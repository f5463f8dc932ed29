#include "client/features/scholar/scholar_bench_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "agent_benches/scholar/runtime/scholar_bench_runtime.h"
#include "agent_benches/scholar/runtime/scholar_run_service.h"
#include "agent_benches/scholar/runtime/scholar_workbench_controller.h"
#include "agent_benches/scholar/sync/scholar_subject_sync_service.h"
#include "agent_benches/scholar/workspace/scholar_project_manifest.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/stores/project_store.h"
#include "client/features/scholar/research_scholar_bench_host.h"
#include "client/features/scholar/scholar_bench_permission_gate.h"
#include "client/features/scholar/scholar_project_controller.h"
#include "client/features/scholar/scholar_run_assembly.h"
#include "client/features/scholar/scholar_sync_dialog.h"
#include "framework/core/errors.h"
#include "framework/platform/router.h"
#include "support/auth_store_fixture.h"
#include "support/executable_paths.h"
#include "support/test_files.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/support/app_data_home.h"

namespace {

using client::ResearchScholarBenchHost;
using client::ScholarBenchPage;
using client::ScholarBenchPermissionGate;
using client::ScholarProjectController;
using framework::UserProject;
using testing_support::runTask;
using testing_support::waitUntil;

constexpr qint64 kSleepStudy = 1;  // "睡眠与情绪队列研究"
constexpr qint64 kFollowUp = 2;    // "门诊随访登记"

QString failureOf(QCoro::Task<agent_benches::ScholarBenchWorkspaceBinding> task) {
    try {
        runTask(std::move(task));
    } catch (const framework::StateError& e) {
        return QStringLiteral("state: ") + QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("resolved");
}

// The real account road against the stand-in, a real project store, registry and sandbox
// manager over a temporary home, and the research bench's package installed on request.
class ScholarBenchTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        ASSERT_TRUE(_dir.isValid());
        _home = std::make_unique<velmora_testing::AppDataHome>(_dir.filePath("home"));
        auth = std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {});
        projects = std::make_shared<client::ProjectStore>(
            std::make_shared<client::ProjectRepository>(std::make_shared<client::ProjectApi>(dio)));
        registry = std::make_shared<velmora::ResourceRegistry>(
            velmora::UnifiedPathService::instance(), std::make_shared<velmora::PluginLoader>());
        sandboxes = std::make_shared<velmora::SandboxManager>(locator);
        sync = std::make_shared<agent_benches::ScholarSubjectSyncService>(
            [](qint64, qint64, qint64) -> QCoro::Task<QString> {
                co_return QStringLiteral(R"({"code":200,"data":{}})");
            });
    }
    void TearDown() override {
        // The runtime lets its sandbox go before the sandbox manager does.
        if (page) runTask(page->workbench()->close());
        if (gate && gate->page()) runTask(gate->page()->workbench()->close());
        page.reset();
        gate.reset();
        runTask(sync->dispose());
        runTask(sandboxes->dispose());
        sandboxes.reset();
        registry.reset();
        _home.reset();
        AuthStoreTest::TearDown();
    }

    QString accountsRoot() const { return _dir.filePath("accounts"); }

    client::ScholarBenchServices services() {
        client::ScholarBenchServices s;
        s.host = {
            .auth = auth,
            .projects = projects,
            .preferences = prefs,
            .accountsRoot = [root = accountsRoot()] { return root; },
            .initializeAccount =
                [this](QString accountId) -> QCoro::Task<velmora::AccountInitializationResult> {
                initialized.append(accountId);
                co_return initializeOk
                    ? velmora::AccountInitializationResult::success()
                    : velmora::AccountInitializationResult::failure(QStringLiteral("no database"));
            }};
        s.app = appStore;
        s.registry = registry;
        s.sandboxes = sandboxes;
        s.sync = {sync, projects,
                  [](qint64, qint64) -> QCoro::Task<QList<models::UserSubject>> { co_return {}; }};
        return s;
    }
    std::shared_ptr<ResearchScholarBenchHost> host() {
        return std::make_shared<ResearchScholarBenchHost>(services().host);
    }

    // The stand-in's own "scholar-bench" package in the system namespace.
    void installPackage() {
        const QString target = velmora::UnifiedPathService::instance().getSystemDir() +
                               "/m1/zh/scenarios/scholar-bench";
        const QDir source(testing_support::besideExecutable(SCHOLAR_BENCH_PACKAGE_DIR));
        QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            QFile in(file);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            testing_support::writeFile(target + "/" + source.relativeFilePath(file), in.readAll());
        }
        runTask(registry->preloadAll(QString::number(auth->userId()), QStringLiteral("m1")));
    }
    UserProject project(qint64 id) const {
        for (const UserProject& p : projects->researchProjects())
            if (p.id == id) return p;
        ADD_FAILURE() << "no project " << id;
        return {};
    }
    void showPage() {
        page = std::make_unique<ScholarBenchPage>(services());
        page->resize(1280, 800);
        page->show();
    }
    bool pageShows(const QString& text) const {
        for (const QLabel* label : page->findChildren<QLabel*>())
            if (label->isVisibleTo(page.get()) && label->text() == text) return true;
        return false;
    }
    qint64 remembered() { return runTask(prefs->defScholarProject()); }
    // Selects in the project store; the members' load may fail (nobody signed in), the
    // selection stays.
    void select(const UserProject& project) {
        try {
            runTask(projects->setSelectedProject(project));
        } catch (const std::exception&) {
        }
    }
    void loginAs(const QString& phone, const QString& password) {
        runTask(store->loginByPwd(phone, password));
        runTask(store->queryMyPermission(true));
    }
    bool pageSettled() const {
        return !page->projectController()->loading() && !page->projectController()->switching();
    }

    framework::ServiceLocator locator;
    std::shared_ptr<framework::AuthStore> auth;
    std::shared_ptr<client::ProjectStore> projects;
    std::shared_ptr<velmora::ResourceRegistry> registry;
    std::shared_ptr<velmora::SandboxManager> sandboxes;
    std::shared_ptr<agent_benches::ScholarSubjectSyncService> sync;
    QStringList initialized;
    bool initializeOk = true;
    std::unique_ptr<ScholarBenchPage> page;
    std::unique_ptr<ScholarBenchPermissionGate> gate;

private:
    QTemporaryDir _dir;
    std::unique_ptr<velmora_testing::AppDataHome> _home;
};

// Each failure of the binding names its cause; the workspace is prepared only once the account
// is signed in, initialised and a project with a name is selected.
TEST_F(ScholarBenchTest, TheBindingFailsWithTheStepThatFailed) {
    const auto bench = host();
    EXPECT_EQ(failureOf(bench->resolveBinding()),
              "state: scholar_bench.research_project_unselected");

    select(UserProject{.id = kSleepStudy, .name = "睡眠"});
    EXPECT_EQ(failureOf(bench->resolveBinding()),
              "state: scholar_bench.research_account_unavailable")
        << "nobody is signed in";
    EXPECT_TRUE(initialized.isEmpty());

    loginDemo();
    const QString account = QString::number(auth->userId());
    initializeOk = false;
    EXPECT_EQ(failureOf(bench->resolveBinding()),
              "state: scholar_bench.research_account_runtime_initialize_failed");
    EXPECT_EQ(initialized, QStringList{account});
    EXPECT_FALSE(QDir(accountsRoot()).exists()) << "nothing is prepared for a failed account";

    initializeOk = true;
    select(UserProject{.id = kSleepStudy, .name = "  "});
    EXPECT_EQ(failureOf(bench->resolveBinding()), "state: scholar.workspace.project_name_invalid");

    select(UserProject{.id = 0, .name = "零"});
    EXPECT_EQ(failureOf(bench->resolveBinding()),
              "state: scholar_bench.research_project_unselected");
}

TEST_F(ScholarBenchTest, TheBindingIsTheSelectedProjectsWorkspaceAndReadsTheStoresEveryTime) {
    loginDemo();
    const qint64 account = auth->userId();
    const auto bench = host();
    select(UserProject{.id = kSleepStudy, .name = "睡眠"});
    const agent_benches::ScholarBenchWorkspaceBinding first = runTask(bench->resolveBinding());
    EXPECT_EQ(first.hostId, QStringLiteral("research-desktop"));
    EXPECT_EQ(first.accountId, account);
    EXPECT_EQ(first.subject.profileType, QStringLiteral("project"));
    EXPECT_EQ(first.subject.profileId, kSleepStudy);
    EXPECT_EQ(first.subject.workspaceId, QStringLiteral("1"));
    EXPECT_EQ(first.projectName, QStringLiteral("睡眠"));
    EXPECT_EQ(first.workspacePath,
              QStringLiteral("%1/%2/projects/1").arg(accountsRoot()).arg(account));
    EXPECT_TRUE(QFile::exists(first.workspacePath + "/project.json"));

    select(UserProject{.id = kFollowUp, .name = "随访"});
    EXPECT_EQ(runTask(bench->resolveBinding()).subject.profileId, kFollowUp) << "nothing cached";
    EXPECT_EQ(initialized.size(), 2);
    EXPECT_TRUE(bench->createToolset(first, first.subject).tools.isEmpty());

    // The workspace of project 1 now answers to project 1 only.
    QFile manifest(first.workspacePath + "/project.json");
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(manifest.readAll());
    manifest.close();
    const QString foreign =
        QString(text).replace(QRegularExpression(R"("projectId"\s*:\s*1\b)"), R"("projectId": 9)");
    ASSERT_NE(foreign, text);
    testing_support::writeFile(manifest.fileName(), foreign.toUtf8());
    select(UserProject{.id = kSleepStudy, .name = "睡眠"});
    EXPECT_TRUE(failureOf(bench->resolveBinding()).startsWith("state: scholar.workspace."))
        << failureOf(bench->resolveBinding()).toStdString();
}

TEST_F(ScholarBenchTest, TheRememberedProjectIsOneIntegerPreference) {
    const auto bench = host();
    EXPECT_EQ(runTask(bench->readCachedProjectId()), -1);
    runTask(bench->saveCachedProjectId(kFollowUp));
    EXPECT_EQ(runTask(bench->readCachedProjectId()), kFollowUp);
    EXPECT_EQ(remembered(), kFollowUp);
}

TEST_F(ScholarBenchTest, TheRunServiceRefusesWhileNobodyIsSignedIn) {
    const auto runs = client::ScholarRunAssembly::createService(auth);
    const auto binding = agent_benches::ScholarBenchWorkspaceBinding::create(
        7, kSleepStudy, QStringLiteral("睡眠"), accountsRoot());
    try {
        runTask(runs->openOrCreate(binding));
        ADD_FAILURE() << "a run was opened without an account";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "scholar_bench.research_account_unavailable");
    }
    loginDemo();
    const velmora::ScenarioRun run = runTask(runs->openOrCreate(binding));
    EXPECT_FALSE(run.runId.isEmpty());
}

// Start-up opens the remembered project when it is still listed, else the first, and never
// rewrites the remembered id; a pick in the switcher is remembered.
TEST_F(ScholarBenchTest, StartUpOpensTheRememberedOrTheFirstProject) {
    loginDemo();
    installPackage();
    struct Case {
        const char* name;
        qint64 remembered;
        qint64 opened;
    };
    const Case cases[] = {
        {"nothing remembered", -1, kSleepStudy},
        {"the second remembered", kFollowUp, kFollowUp},
        {"a project no longer listed", 404, kSleepStudy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runTask(prefs->saveDefScholarProject(c.remembered));
        showPage();
        ASSERT_TRUE(waitUntil([&] { return page->workbench()->isOpen() && pageSettled(); }));
        EXPECT_EQ(page->workbench()->binding()->subject.profileId, c.opened);
        EXPECT_EQ(projects->selectedProject()->id, c.opened);
        EXPECT_EQ(remembered(), c.remembered) << "start-up does not remember";
        EXPECT_EQ(page->projectSwitcher()->currentText(), project(c.opened).name);
        EXPECT_EQ(page->currentBody(), reinterpret_cast<QWidget*>(page->workbenchPage()));
        // The next page opens the same workspace: its lock must be released first.
        runTask(page->workbench()->close());
        page.reset();
    }

    showPage();
    ASSERT_TRUE(waitUntil([&] { return page->workbench()->isOpen() && pageSettled(); }));
    QComboBox* switcher = page->projectSwitcher();
    EXPECT_TRUE(switcher->isEnabled());
    ASSERT_GE(switcher->count(), 2);
    const int second = switcher->findText(project(kFollowUp).name);
    ASSERT_GE(second, 0);
    switcher->setFocus();
    QTest::keyClick(switcher, Qt::Key_Escape);  // keeps the bench where it is
    Q_EMIT switcher->activated(second);
    EXPECT_TRUE(page->projectController()->switching());
    EXPECT_FALSE(switcher->isEnabled()) << "no pick while a switch runs";
    EXPECT_TRUE(page->progressBar()->isVisible());
    EXPECT_FALSE(runTask(page->projectController()->selectProject(project(kSleepStudy))))
        << "a second pick during the switch is ignored";
    ASSERT_TRUE(waitUntil([&] { return page->workbench()->isOpen() && pageSettled(); }));
    EXPECT_EQ(page->workbench()->binding()->subject.profileId, kFollowUp);
    EXPECT_EQ(remembered(), kFollowUp);
    EXPECT_FALSE(page->progressBar()->isVisible());
}

// A failed launch shows the workbench's own error, not the page's, and remembers nothing; "重试"
// with a project selected switches to that same project again.
TEST_F(ScholarBenchTest, AFailedLaunchLeavesTheRememberedProjectAndRetryReopens) {
    loginDemo();
    runTask(prefs->saveDefScholarProject(kFollowUp));
    showPage();  // the package is not installed yet
    ASSERT_TRUE(waitUntil([&] { return page->workbench()->error() && pageSettled(); }));
    EXPECT_FALSE(page->projectController()->error());
    EXPECT_EQ(page->currentBody(), reinterpret_cast<QWidget*>(page->workbenchPage()));
    EXPECT_FALSE(runTask(page->projectController()->selectProject(project(kSleepStudy))));
    EXPECT_EQ(remembered(), kFollowUp);

    // A project the store does not take cannot be opened: the page's error view shows it.
    initializeOk = false;
    EXPECT_FALSE(runTask(page->projectController()->selectProject(project(kSleepStudy))));
    ASSERT_TRUE(page->projectController()->error());
    EXPECT_EQ(*page->projectController()->error(),
              "scholar_bench.research_account_runtime_initialize_failed");
    EXPECT_EQ(page->currentBody()->objectName(), "scholarErrorView");
    EXPECT_TRUE(pageShows("scholar_bench.research_account_runtime_initialize_failed"));

    initializeOk = true;
    installPackage();
    page->retryButton()->setFocus();
    QTest::keyClick(page->retryButton(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return page->workbench()->isOpen() && pageSettled(); }));
    EXPECT_EQ(page->workbench()->binding()->subject.profileId, kSleepStudy);
    EXPECT_EQ(remembered(), kSleepStudy) << "重试 remembers";
    EXPECT_EQ(page->currentBody(), reinterpret_cast<QWidget*>(page->workbenchPage()));
}

// A failed project list shows its own text; "重试" without a selected project starts over.
TEST_F(ScholarBenchTest, AFailedProjectListRetriesTheWholeStartUp) {
    loginDemo();
    server->injectFault("/workbench/queryResearchProjectList/9",
                        {.envelopeCode = 500, .errorMsg = QStringLiteral("项目列表不可用")});
    showPage();
    ASSERT_TRUE(waitUntil([&] { return page->projectController()->error().has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return pageSettled(); }));
    EXPECT_TRUE(page->projectController()->error()->contains("项目列表不可用"))
        << page->projectController()->error()->toStdString();
    EXPECT_EQ(page->currentBody()->objectName(), "scholarErrorView");
    EXPECT_FALSE(page->projectSwitcher()->isEnabled());

    QTest::mouseClick(page->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return !projects->researchProjects().isEmpty() && pageSettled(); }));
    EXPECT_FALSE(page->projectController()->error() &&
                 page->projectController()->error()->contains("项目列表不可用"));
    EXPECT_EQ(projects->selectedProject()->id, kSleepStudy);
}

// An account without projects sees the empty view for good; "数据同步" stays enabled, and its
// dialog tells that no project is selected.
TEST_F(ScholarBenchTest, WithoutProjectsTheEmptyViewShowsAndSyncTellsWhy) {
    const auto& s = server->settings();
    loginAs(s.expertPhone, s.expertPassword);
    QWidget window;
    window.resize(1280, 800);
    page = std::make_unique<ScholarBenchPage>(services(), &window);
    page->resize(1280, 800);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return page->projectController()->empty() && pageSettled(); }));
    EXPECT_TRUE(pageShows("暂无可用科研项目"));
    EXPECT_TRUE(pageShows("请先在「项目」页创建或加入科研项目，再进入分析工作台。"));
    EXPECT_FALSE(page->projectSwitcher()->isEnabled());
    EXPECT_EQ(page->projectSwitcher()->placeholderText(), "请选择科研项目");
    ASSERT_TRUE(page->syncButton()->isEnabled());

    QTest::mouseClick(page->syncButton(), Qt::LeftButton);
    client::ScholarSyncDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<client::ScholarSyncDialog*>();
        return dialog && dialog->errorBanner()->isVisible();
    }));
    EXPECT_TRUE(dialog->errorBanner()->text().contains("scholar_bench.research_project_unselected"))
        << dialog->errorBanner()->text().toStdString();
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !window.findChild<client::ScholarSyncDialog*>(); }));
    runTask(page->projectController()->initialize());
    EXPECT_TRUE(page->projectController()->empty()) << "the empty view stays";
    page.reset();
}

TEST(ScholarProjectSwitcherValueTest, TheSelectedEntryIsMatchedById) {
    const QList<UserProject> list = {{.id = 1, .name = "甲"}, {.id = 2, .name = "乙"}};
    struct Case {
        const char* name;
        std::optional<UserProject> selected;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"nothing selected", std::nullopt, std::nullopt},
        {"listed", UserProject{.id = 2, .name = "旧名"}, 2},
        {"not listed", UserProject{.id = 3, .name = "丙"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = client::scholarProjectSwitcherValue(list, c.selected);
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value) {
            EXPECT_EQ(value->id, *c.expected);
            EXPECT_EQ(value->name, "乙") << "the list's entry, not the selection";
        }
    }
}

// The gate follows the page key and the configured test tenant at once; an unset setting lets
// no tenant through, not even an empty one.
TEST_F(ScholarBenchTest, TheGateOpensForThePageKeyOrTheConfiguredTestTenantOnly) {
    const QByteArray variable = "WORKSTATION_SCHOLAR_TEST_MERCHANT";
    const QByteArray saved = qgetenv(variable.constData());
    qunsetenv(variable.constData());
    const auto& s = server->settings();
    loginAs(s.clinicPhone, s.clinicPassword);
    ASSERT_FALSE(auth->pages().contains("scholar"));
    gate = std::make_unique<ScholarBenchPermissionGate>(services());
    gate->resize(1280, 800);
    gate->show();
    EXPECT_FALSE(gate->page());
    EXPECT_TRUE(gate->deniedView()->isVisible());
    QStringList texts;
    for (const QLabel* label : gate->deniedView()->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("暂无「分析」工作台权限"));
    EXPECT_TRUE(
        texts.contains("该功能按项目逐步开放，请联系管理员开通「分析」页面权限后重新登录。"));
    EXPECT_TRUE(texts.contains("page: scholar"));

    store->setMerchant(QString());
    EXPECT_FALSE(gate->page()) << "an empty tenant equals the unset setting and is refused";
    qputenv(variable.constData(), "lab-test");
    store->setMerchant(QStringLiteral("lab-test"));
    ASSERT_TRUE(gate->page()) << "the configured test tenant opens the bench at once";
    EXPECT_TRUE(gate->page()->isVisible());
    store->setMerchant(QStringLiteral("other"));
    EXPECT_FALSE(gate->page());
    EXPECT_TRUE(gate->deniedView()->isVisible());
    qunsetenv(variable.constData());
    if (!saved.isNull()) qputenv(variable.constData(), saved);

    loginAs(s.demoPhone, s.demoPassword);
    ASSERT_TRUE(auth->pages().contains("scholar"));
    EXPECT_TRUE(gate->page()) << "the page key opens the bench";
}

// Back pops when there is a page below; otherwise it selects the first tab and goes home.
TEST_F(ScholarBenchTest, BackPopsOrGoesToTheDashboardWithTheFirstTab) {
    framework::RouterConfig config;
    const auto labelPage = [](const char* text) {
        return [text](const framework::RouteState&) -> QWidget* { return new QLabel(text); };
    };
    config.routes.push_back({.path = QStringLiteral("/dashboard"), .builder = labelPage("home")});
    config.routes.push_back({.path = QStringLiteral("/other"), .builder = labelPage("other")});
    config.routes.push_back({.path = QStringLiteral("/scholar"),
                             .builder = [this](const framework::RouteState&) -> QWidget* {
                                 return new ScholarBenchPermissionGate(services());
                             }});
    config.initialLocation = QStringLiteral("/other");
    framework::Router router(config);
    QWidget window;
    window.resize(1280, 800);
    router.navigator()->setParent(&window);
    window.show();
    const auto back = [&] {
        auto* gateShown = window.findChild<ScholarBenchPermissionGate*>();
        EXPECT_TRUE(gateShown);
        if (!gateShown) return;
        auto* arrow = gateShown->deniedView()->findChild<QWidget*>("appBarBack");
        ASSERT_TRUE(arrow && arrow->isVisible());
        QTest::mouseClick(arrow, Qt::LeftButton);
    };

    appStore->setTabIndex(3);
    auto pushed = router.push(QStringLiteral("/scholar"));
    ASSERT_TRUE(waitUntil([&] { return router.location() == "/scholar"; }));
    back();
    ASSERT_TRUE(waitUntil([&] { return router.location() == "/other"; }));
    EXPECT_EQ(appStore->tabIndex(), 3) << "a pop leaves the tab";
    runTask(std::move(pushed));

    router.go(QStringLiteral("/scholar"));
    ASSERT_TRUE(waitUntil([&] { return router.location() == "/scholar"; }));
    back();
    ASSERT_TRUE(waitUntil([&] { return router.location() == "/dashboard"; }));
    EXPECT_EQ(appStore->tabIndex(), 0);
}

}  // namespace
