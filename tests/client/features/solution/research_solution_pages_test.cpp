// The solution pages of the application against the stand-in: the host over the project store
// (ids below 1, blank names, a group of another project), the fixed rights, the hub reached at
// "/solution" with its pickers, a card opening the detail over the hub and back again, and the
// routes of the detail and the binding wizard.
#include "client/features/solution/research_solution_pages.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "client/app/shell/shell_fixture.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/stores/project_store.h"
#include "client/features/solution/research_solution_host.h"
#include "client/features/solution/solution_routes.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/navigator.h"
#include "framework/platform/router_error_page.h"
#include "framework/widgets/page_app_bar.h"
#include "solution/admin/solution_admin_screen.h"
#include "solution/composer/solution_composer_screen.h"
#include "solution/composer/tool_picker_dialog.h"
#include "solution/screens/solution_binding_screen.h"
#include "solution/screens/solution_detail_screen.h"
#include "solution/screens/solution_execution_screen.h"
#include "solution/screens/solution_hub_screen.h"
#include "solution/screens/solution_library_screen.h"
#include "solution/screens/solution_longitudinal_screen.h"
#include "solution/screens/solution_quality_screen.h"
#include "solution/screens/solution_report_screen.h"
#include "support/shown_dialog.h"
#include "widgets/charts/core/chart_view.h"

namespace {

using client::ResearchSolutionHost;
using solution::SolutionCapability;
using testing_support::runTask;
using testing_support::waitUntil;

class ResearchSolutionPagesTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto& locator = framework::getIt();
        locator.registerSingleton<framework::DioClient>(dio);
        projects = std::make_shared<client::ProjectStore>(
            std::make_shared<client::ProjectRepository>(std::make_shared<client::ProjectApi>(dio)));
        locator.registerSingleton<client::ProjectStore>(projects);
        client::RouteTable table;
        client::registerSolutionRoutes(table);
        for (framework::Route& route : table.shellRoutes) extraShellRoutes.push_back(route);
        loginDemo();
        openWindow();
    }
    void TearDown() override {
        waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        window.reset();
        router.reset();
        auto& locator = framework::getIt();
        locator.unregister<client::ProjectStore>();
        locator.unregister<framework::DioClient>();
        ShellTest::TearDown();
    }

    client::ResearchSolutionServices services() const { return {projects, dio}; }

    // The shell's navigator while the shell is on top.
    framework::Navigator* shellNavigator() const {
        const framework::Navigator::Page* page = router->navigator()->top();
        return page ? page->nested.data() : nullptr;
    }

    client::ResearchSolutionHubPage* openHub() {
        router->go(QStringLiteral("/solution"));
        EXPECT_TRUE(QTest::qWaitFor([this] { return page<client::ResearchSolutionHubPage>(); }));
        return page<client::ResearchSolutionHubPage>();
    }

    std::shared_ptr<client::ProjectStore> projects;
};

TEST_F(ResearchSolutionPagesTest, HostReadsTheStoreAndRefusesAGroupOfAnotherProject) {
    runTask(projects->getAllProjects());
    runTask(projects->getAllGroups());
    ASSERT_FALSE(projects->researchProjects().isEmpty());
    ResearchSolutionHost host(projects);
    QSignalSpy changed(&host, &ResearchSolutionHost::contextChanged);
    EXPECT_FALSE(host.currentProject());
    EXPECT_FALSE(host.currentGroup());

    struct Case {
        qint64 id;
        QString name;
        std::optional<QString> expected;
    };
    for (const Case& c :
         {Case{0, "零", std::nullopt}, Case{-3, "负", std::nullopt},
          Case{42, "   ", QStringLiteral("42")}, Case{42, "  研究 ", QStringLiteral("研究")}}) {
        framework::UserProject project;
        project.id = c.id;
        project.name = c.name;
        // Selected at once; the stand-in then refuses the members of a project it lacks.
        try {
            runTask(projects->setSelectedProject(project));
        } catch (const std::exception&) {
        }
        const auto current = host.currentProject();
        ASSERT_EQ(current.has_value(), c.expected.has_value()) << c.id;
        if (current) {
            EXPECT_EQ(current->name, *c.expected);
        }
    }
    EXPECT_EQ(changed.size(), 4);

    // The first group's own project pairs with it; any other project does not.
    const models::ResearchGroup group = projects->researchGroups().first();
    projects->resetSelectedGroup(group.id);
    EXPECT_EQ(changed.size(), 5);
    EXPECT_FALSE(host.currentGroup()) << "project 42 does not hold group " << group.id;
    runTask(projects->setSelectedProject(projects->queryProject(group.projectId)));
    ASSERT_TRUE(host.currentGroup());
    EXPECT_EQ(host.currentGroup()->id, group.id);
    EXPECT_EQ(host.currentGroup()->name, ResearchSolutionHost::nonEmptyName(group.name, group.id));
}

TEST_F(ResearchSolutionPagesTest, RightsAreOneFixedTable) {
    const auto& rights = *client::ResearchSolutionPermissionChecker::instance();
    const std::pair<SolutionCapability, bool> table[] = {
        {SolutionCapability::viewSolutions, true},  {SolutionCapability::viewSolutionDetail, true},
        {SolutionCapability::bindSolution, true},   {SolutionCapability::viewReports, true},
        {SolutionCapability::viewQuality, true},    {SolutionCapability::reviewReports, false},
        {SolutionCapability::handleQuality, false},
    };
    for (const auto& [capability, granted] : table) {
        EXPECT_EQ(rights.can(capability), granted) << int(capability);
    }
}

TEST_F(ResearchSolutionPagesTest, HubPickersSelectTheProjectAndItsFirstGroup) {
    auto* hub = openHub();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->hub()->tabBar()->count(), 5);
    QComboBox* project = hub->projectPicker();
    QComboBox* group = hub->groupPicker();
    ASSERT_TRUE(project && group);
    EXPECT_EQ(project->placeholderText(), QStringLiteral("选择项目"));
    EXPECT_EQ(group->placeholderText(), QStringLiteral("选择分组"));
    EXPECT_EQ(project->currentIndex(), -1);
    EXPECT_FALSE(group->isEnabled()) << "no project is selected yet";
    ASSERT_TRUE(QTest::qWaitFor([&] { return project->count() > 0; }, 10000));

    // The keyboard picks the first project; its first loaded group follows in the store.
    project->setFocus();
    QTest::keyClick(project, Qt::Key_Down);
    const qint64 chosen = project->itemData(0).toLongLong();
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->currentIndex() >= 0; }, 10000));
    const QList<models::ResearchGroup> groups = projects->queryGroups(chosen);
    ASSERT_FALSE(groups.isEmpty());
    EXPECT_EQ(projects->projectId(), chosen);
    EXPECT_EQ(projects->taskGroupId(), groups.first().id);
    EXPECT_EQ(group->currentData().toLongLong(), groups.first().id);
    EXPECT_TRUE(group->isEnabled());
    EXPECT_EQ(group->count(), groups.size());

    if (groups.size() > 1) {
        group->setFocus();
        QTest::keyClick(group, Qt::Key_Down);
        EXPECT_EQ(projects->taskGroupId(), groups.at(1).id);
    }

    // A project without groups empties the group picker and leaves the store's group, which no
    // host pairs with the other project.
    int bare = -1;
    for (int i = 0; i < project->count() && bare < 0; ++i) {
        if (projects->queryGroups(project->itemData(i).toLongLong()).isEmpty()) bare = i;
    }
    ASSERT_GE(bare, 0) << "the stand-in seeds a project without groups";
    const qint64 keptGroup = projects->taskGroupId();
    project->setFocus();
    while (project->currentIndex() < bare) QTest::keyClick(project, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->count() == 0; }, 10000));
    EXPECT_EQ(projects->projectId(), project->currentData().toLongLong());
    EXPECT_EQ(group->currentIndex(), -1);
    EXPECT_EQ(projects->taskGroupId(), keptGroup);
    EXPECT_FALSE(ResearchSolutionHost(projects).currentGroup());
    while (project->currentIndex() > 0) QTest::keyClick(project, Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->currentIndex() >= 0; }, 10000));

    // A later hub starts from the store's selection.
    router->go(QStringLiteral("/start"));
    auto* again = openHub();
    ASSERT_TRUE(again && again != hub);
    ASSERT_TRUE(QTest::qWaitFor([&] { return again->groupPicker()->currentIndex() >= 0; }));
    EXPECT_EQ(again->projectPicker()->currentData().toLongLong(), chosen);
    EXPECT_EQ(again->groupPicker()->currentData().toLongLong(), projects->taskGroupId());
    savePicture(QStringLiteral("solution-hub"));
}

// A hub opened while the application holds a project but none of its groups starts on the
// project's first group, as choosing the project does.
TEST_F(ResearchSolutionPagesTest, AHubOnAProjectWithoutAGroupStartsOnItsFirstGroup) {
    runTask(projects->getAllProjects());
    runTask(projects->getAllGroups());
    runTask(projects->setSelectedProject(projects->queryProject(1)));
    ASSERT_EQ(projects->projectId(), 1);
    ASSERT_LT(projects->taskGroupId(), 1);
    const QList<models::ResearchGroup> groups = projects->queryGroups(1);
    ASSERT_FALSE(groups.isEmpty());

    auto* hub = openHub();
    ASSERT_TRUE(hub);
    QComboBox* group = hub->groupPicker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->currentIndex() >= 0; }, 10000))
        << "the group picker starts empty";
    EXPECT_EQ(hub->projectPicker()->currentData().toLongLong(), 1);
    EXPECT_EQ(group->currentData().toLongLong(), groups.first().id);
    EXPECT_EQ(projects->taskGroupId(), groups.first().id);
}

// A project the store cannot select (its members do not load) stays chosen in the hub without
// a group, and the group picker lists that project's loaded groups, not the previous project's.
TEST_F(ResearchSolutionPagesTest, AProjectTheStoreCannotSelectListsItsOwnGroups) {
    auto* hub = openHub();
    ASSERT_TRUE(hub);
    QComboBox* project = hub->projectPicker();
    QComboBox* group = hub->groupPicker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return project->count() > 1; }, 10000));
    // Each step waits until the store holds the project, so no earlier answer lands late.
    const auto step = [&](Qt::Key key) {
        QTest::keyClick(project, key);
        const qint64 id = project->currentData().toLongLong();
        return QTest::qWaitFor([&] { return projects->projectId() == id; }, 10000);
    };
    project->setFocus();
    ASSERT_TRUE(step(Qt::Key_Down));
    const qint64 failing = project->currentData().toLongLong();
    const qsizetype groups = projects->queryGroups(failing).size();
    ASSERT_GT(groups, 0) << "the stand-in's first project has groups";
    int bare = -1;
    for (int i = 1; i < project->count() && bare < 0; ++i) {
        if (projects->queryGroups(project->itemData(i).toLongLong()).isEmpty()) bare = i;
    }
    ASSERT_GT(bare, 0);
    while (project->currentIndex() < bare) ASSERT_TRUE(step(Qt::Key_Down));
    while (project->currentIndex() > 1) ASSERT_TRUE(step(Qt::Key_Up));
    const qsizetype before = group->count();
    const qint64 keptGroup = projects->taskGroupId();

    server->injectFault(QStringLiteral("/workbench/queryResearchMembers/%1").arg(failing),
                        {.httpStatus = 500, .times = -1});
    QTest::keyClick(project, Qt::Key_Up);
    ASSERT_EQ(project->currentData().toLongLong(), failing);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !server
                        ->requestsTo(
                            QStringLiteral("/workbench/queryResearchMembers/%1").arg(failing))
                        .isEmpty();
        },
        10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return group->count() == groups; }, 10000))
        << "was " << before << ", now " << group->count();
    EXPECT_EQ(projects->queryGroup(group->itemData(0).toLongLong()).projectId, failing);
    EXPECT_EQ(group->currentIndex(), -1) << "no group is chosen";
    EXPECT_TRUE(group->isEnabled());
    EXPECT_EQ(projects->taskGroupId(), keptGroup) << "the store keeps its group";
}

TEST_F(ResearchSolutionPagesTest, ACardOpensTheDetailOverTheHubAndEscapeComesBack) {
    auto* hub = openHub();
    ASSERT_TRUE(hub);
    QWidget* card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            card = hub->findChild<QWidget*>(QStringLiteral("solution-card-sol-att"));
            return card && card->isVisible() && card->width() > 200;
        },
        10000));
    framework::Navigator* navigator = shellNavigator();
    ASSERT_TRUE(navigator);
    EXPECT_EQ(navigator->depth(), 1);
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Return);
    ASSERT_EQ(navigator->depth(), 2);
    auto* detail = qobject_cast<client::ResearchSolutionDetailPage*>(navigator->top()->widget);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->findChild<solution::SolutionDetailScreen*>());
    EXPECT_EQ(router->location(), QStringLiteral("/solution")) << "the page has no route";

    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->depth() == 1; }));
    EXPECT_EQ(page<client::ResearchSolutionHubPage>(), hub);
}

TEST_F(ResearchSolutionPagesTest, NavigationPushesWithTheSameHostAndClosesAboveTheRoot) {
    auto* hub = openHub();
    ASSERT_TRUE(hub);
    framework::Navigator* navigator = shellNavigator();
    ASSERT_TRUE(navigator);
    const auto host = client::createResearchSolutionHost(hub, services());
    host->navigation->closeFeature();
    EXPECT_EQ(navigator->depth(), 1) << "nothing happens on the root page";

    host->navigation->openBinding(QStringLiteral("sol-att"), QStringLiteral("1.2.0"));
    ASSERT_EQ(navigator->depth(), 2);
    EXPECT_TRUE(navigator->top()->widget->findChild<solution::SolutionBindingScreen*>());
    host->navigation->openSnapshot(QStringLiteral("snap-1"));
    ASSERT_EQ(navigator->depth(), 3);
    auto* executions =
        navigator->top()->widget->findChild<solution::SolutionExecutionManagementScreen*>();
    ASSERT_TRUE(executions);
    EXPECT_EQ(executions->workbench()->snapshotId(), QStringLiteral("snap-1"));

    host->navigation->closeFeature();
    EXPECT_EQ(navigator->depth(), 2);
    host->navigation->closeFeature();
    EXPECT_EQ(navigator->depth(), 1);
    host->navigation->closeFeature();
    EXPECT_EQ(navigator->depth(), 1);
}

// The pages the screens open over the hub carry a back arrow that returns to it; the hub's own
// tabs, which lie on the first page, show none.
TEST_F(ResearchSolutionPagesTest, PagesOpenedOverTheHubHaveABackArrowAndItsTabsNone) {
    auto* hub = openHub();
    ASSERT_TRUE(hub);
    framework::Navigator* navigator = shellNavigator();
    ASSERT_TRUE(navigator);
    const auto visibleBack = [](QWidget* page) -> QToolButton* {
        for (auto* button : page->findChildren<QToolButton*>())
            if (button->accessibleName() == QStringLiteral("返回") && button->isVisible())
                return button;
        return nullptr;
    };
    for (int tab : {2, 3}) {
        hub->hub()->tabBar()->setCurrentIndex(tab);
        QTest::qWait(20);
        EXPECT_FALSE(visibleBack(hub)) << "tab " << tab;
    }
    const auto host = client::createResearchSolutionHost(hub, services());
    const struct {
        const char* what;
        std::function<void()> open;
    } cases[] = {
        {"snapshot", [&] { host->navigation->openSnapshot(QStringLiteral("snap-seed-1")); }},
        {"quality", [&] { host->navigation->openExecutionQuality(QStringLiteral("ses-001")); }},
        {"reports", [&] { host->navigation->openExecutionReports(QStringLiteral("ses-001")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_EQ(navigator->depth(), 2);
        QWidget* pushed = navigator->top()->widget;
        ASSERT_TRUE(QTest::qWaitFor([&] { return pushed->isVisible(); }));
        QToolButton* back = visibleBack(pushed);
        ASSERT_TRUE(back);
        QTest::mouseClick(back, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->depth() == 1; }));
    }
}

TEST_F(ResearchSolutionPagesTest, RoutesOpenTheirPagesAndLaterPagesAreNotFound) {
    router->go(QStringLiteral("/solution/detail/sol-att"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return page<client::ResearchSolutionDetailPage>(); }));
    EXPECT_TRUE(appStore->showNavBar());

    router->go(QStringLiteral("/solution/binding/sol-att?version=1.2.0"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return page<client::ResearchSolutionBindingPage>(); }));
    router->back();
    EXPECT_TRUE(QTest::qWaitFor([this] { return page<client::ResearchSolutionHubPage>(); }));
    EXPECT_TRUE(appStore->showNavBar());

    router->go(QStringLiteral("/solution/executions"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return page<client::ResearchSolutionExecutionPage>(); }));
    EXPECT_TRUE(appStore->showNavBar());
    for (const char* path : {"/solution/compose", "/solution/compose/draft-1"}) {
        router->go(QString::fromLatin1(path));
        ASSERT_TRUE(QTest::qWaitFor([this] {
            return page<client::ResearchSolutionComposerPage>();
        })) << path;
        auto* composer = page<client::ResearchSolutionComposerPage>()
                             ->findChild<solution::SolutionComposerScreen*>();
        ASSERT_TRUE(composer);
        EXPECT_TRUE(composer->draft().steps.isEmpty());
        if (QLatin1String(path) == QLatin1String("/solution/compose"))
            savePicture(QStringLiteral("solution-composer"));
    }
    router->go(QStringLiteral("/solution/nothing-here"));
    EXPECT_TRUE(showsNotFound());
    auto* hub = openHub();
    ASSERT_TRUE(hub);
    hub->hub()->tabBar()->setCurrentIndex(1);
    auto* embedded = hub->findChild<solution::SolutionExecutionManagementScreen*>();
    ASSERT_TRUE(embedded);
    EXPECT_FALSE(embedded->findChild<framework::PageAppBar*>()) << "no app bar in the hub";
    hub->hub()->tabBar()->setCurrentIndex(4);
    EXPECT_TRUE(hub->findChild<solution::SolutionAdminScreen*>()) << "the configuration tab";
    router->go(QStringLiteral("/solution/reports"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return page<client::ResearchSolutionReportPage>(); }));
    EXPECT_TRUE(appStore->showNavBar());
    router->go(QStringLiteral("/solution/quality"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return page<client::ResearchSolutionQualityPage>(); }));
    EXPECT_TRUE(appStore->showNavBar());
}

// A composition opened by its route is asked about on every way out, Enter keeps it, and the
// tool picker's ＋ opened over it afterwards closes on Esc without taking the composition along.
TEST_F(ResearchSolutionPagesTest, TheComposerAsksOnEveryWayOutAndEnterKeepsTheComposition) {
    router->go(QStringLiteral("/solution/compose"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return page<client::ResearchSolutionComposerPage>(); }));
    auto* composer = page<client::ResearchSolutionComposerPage>()
                         ->findChild<solution::SolutionComposerScreen*>();
    ASSERT_TRUE(composer);
    QPointer<QLineEdit> name =
        composer->findChild<QLineEdit*>(QStringLiteral("solution-composer-name"));
    ASSERT_TRUE(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->isVisible(); }));
    // The back keys are window shortcuts: they reach an active window only.
    QApplication::setActiveWindow(window.get());
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Attention A"));
    const QString location = router->location();
    const auto asked = [] { return testing_support::shownDialog<framework::ConfirmDialog>(); };
    const struct WayOut {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"Esc", [&] { QTest::keyClick(window.get(), Qt::Key_Escape); }},
        {"a sidebar tile", [&] { router->go(QStringLiteral("/solution")); }},
        {"back", [&] { router->back(); }},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.how);
        way.leave();
        framework::ConfirmDialog* question = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (question = asked()) != nullptr; }));
        EXPECT_EQ(question->messageLabel()->text(), "方案编排有未保存的修改，确定离开吗？");
        ASSERT_EQ(question->focusWidget(), question->cancelButton());
        QTest::keyClick(question->focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked() == nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(router->location(), location);
        ASSERT_TRUE(name);
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(name->text(), "Attention A");
    }

    auto* add = composer->findChild<QPushButton*>(QStringLiteral("solution-composer-add-tool"));
    ASSERT_TRUE(add);
    add->click();
    solution::ToolPickerDialog* picker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (picker = testing_support::shownDialog<solution::ToolPickerDialog>()); }));
    QTest::keyClick(picker, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return testing_support::shownDialog<solution::ToolPickerDialog>() == nullptr; }));
    QTest::qWait(50);
    EXPECT_EQ(asked(), nullptr) << "closing the picker is no way out of the composer";
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Attention A");

    // "离开" leaves, back on the hub.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    framework::ConfirmDialog* question = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (question = asked()) != nullptr; }));
    question->confirmButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !name; })) << "the composition went with its page";
    EXPECT_TRUE(QTest::qWaitFor([this] { return page<client::ResearchSolutionHubPage>(); }));
}

TEST_F(ResearchSolutionPagesTest, QualityOpensFromTheHubAndForOneSession) {
    auto* hub = openHub();
    ASSERT_TRUE(hub);
    QComboBox* project = hub->projectPicker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return project && project->count() > 0; }, 10000));
    project->setFocus();
    QTest::keyClick(project, Qt::Key_Down);
    QComboBox* group = hub->groupPicker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->currentIndex() >= 0; }, 10000));
    const qint64 groupId = group->currentData().toLongLong();

    hub->hub()->tabBar()->setCurrentIndex(2);
    solution::SolutionQualityScreen* quality = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        quality = hub->findChild<solution::SolutionQualityScreen*>();
        return quality && quality->isVisible();
    }));
    EXPECT_EQ(quality->workbench()->query().scope, solution::QualityScope::group);
    EXPECT_EQ(quality->workbench()->query().groupId, groupId);
    EXPECT_FALSE(quality->workbench()->query().sessionId);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !quality->workbench()->loading() &&
                   !quality->workbench()->assessments().isEmpty();
        },
        10000));
    savePicture(QStringLiteral("solution-quality"));

    framework::Navigator* navigator = shellNavigator();
    ASSERT_TRUE(navigator);
    const auto host = client::createResearchSolutionHost(hub, services());
    host->navigation->openExecutionQuality(QStringLiteral("sess-001"));
    ASSERT_EQ(navigator->depth(), 2);
    auto* pushed = qobject_cast<client::ResearchSolutionQualityPage*>(navigator->top()->widget);
    ASSERT_TRUE(pushed);
    auto* scoped = pushed->findChild<solution::SolutionQualityScreen*>();
    ASSERT_TRUE(scoped);
    EXPECT_EQ(scoped->workbench()->query().scope, solution::QualityScope::session);
    EXPECT_EQ(scoped->workbench()->query().sessionId, QStringLiteral("sess-001"));
    host->navigation->closeFeature();
    EXPECT_EQ(navigator->depth(), 1);
}

// The longitudinal view has no way in from the screens: its route mounts it over the stand-in.
TEST_F(ResearchSolutionPagesTest, TheLongitudinalRouteShowsEverySectionOfTheSeededAnalysis) {
    auto* hub = openHub();
    ASSERT_TRUE(hub);
    QComboBox* project = hub->projectPicker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return project && project->count() > 0; }, 10000));
    project->setFocus();
    QTest::keyClick(project, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub->groupPicker()->currentIndex() >= 0; }, 10000));

    router->go(QStringLiteral("/solution/longitudinal?solutionId=sol-att"));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return page<client::ResearchSolutionLongitudinalPage>(); }));
    auto* screen = page<client::ResearchSolutionLongitudinalPage>()
                       ->findChild<solution::SolutionLongitudinalScreen*>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->workbench()->query().solutionId, QStringLiteral("sol-att"));
    EXPECT_TRUE(screen->workbench()->query().projectId);
    ASSERT_TRUE(waitUntil(
        [&] { return !screen->workbench()->loading() && screen->workbench()->analysis(); }));
    QStringList shown;
    for (const QLabel* label : screen->findChildren<QLabel*>())
        if (label->isVisibleTo(screen)) shown << label->text();
    for (const char* text : {"个体纵向变化",
                             "成员：5",
                             "方案：注意力评估方案",
                             "方案快照：snap-seed-1",
                             "可比较",
                             "时间轴",
                             "T0",
                             "T1",
                             "未执行",
                             "趋势分析",
                             "持续注意",
                             "反应抑制",
                             "T0：48.0",
                             "T2：55.5",
                             "绝对变化：7.5",
                             "复评限制与建议",
                             "• T0 报告状态：可解释，暂不作为正式解释。",
                             "• 服务端未提供复评建议",
                             "纵向审核记录",
                             "暂无纵向审核记录"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_EQ(screen->findChildren<widgets::LineChartView*>().size(), 2);
    savePicture(QStringLiteral("solution-longitudinal"));
}

TEST_F(ResearchSolutionPagesTest, ReportsOpenFromTheHubAndForOneSessionAndFollowTheGroup) {
    auto* hub = openHub();
    ASSERT_TRUE(hub);
    QComboBox* project = hub->projectPicker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return project && project->count() > 0; }, 10000));
    project->setFocus();
    QTest::keyClick(project, Qt::Key_Down);
    QComboBox* group = hub->groupPicker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->currentIndex() >= 0; }, 10000));
    const qint64 projectId = project->currentData().toLongLong();
    const qint64 groupId = group->currentData().toLongLong();

    hub->hub()->tabBar()->setCurrentIndex(3);
    solution::SolutionReportScreen* reports = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        reports = hub->findChild<solution::SolutionReportScreen*>();
        return reports && reports->isVisible();
    }));
    EXPECT_EQ(reports->workbench()->baseQuery().projectId, projectId);
    EXPECT_EQ(reports->workbench()->baseQuery().groupId, groupId);
    EXPECT_FALSE(reports->workbench()->baseQuery().sessionId);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !reports->workbench()->loading() && reports->workbench()->total() > 0; },
        10000));
    savePicture(QStringLiteral("solution-reports"));

    // Another group in the picker reloads the reports for it.
    const QList<models::ResearchGroup> groups = projects->queryGroups(projectId);
    ASSERT_GT(groups.size(), 1);
    // The tab change rebuilt the title row's pickers.
    group = hub->groupPicker();
    ASSERT_TRUE(group);
    group->setFocus();
    QTest::keyClick(group, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return reports->workbench()->baseQuery().groupId == groups.at(1).id; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports->workbench()->loading(); }, 10000));

    // One session's reports open over the hub with the same scope and that session.
    framework::Navigator* navigator = shellNavigator();
    ASSERT_TRUE(navigator);
    const auto host = client::createResearchSolutionHost(hub, services());
    host->navigation->openExecutionReports(QStringLiteral("sess-001"));
    ASSERT_EQ(navigator->depth(), 2);
    auto* pushed = qobject_cast<client::ResearchSolutionReportPage*>(navigator->top()->widget);
    ASSERT_TRUE(pushed);
    auto* scoped = pushed->findChild<solution::SolutionReportScreen*>();
    ASSERT_TRUE(scoped);
    EXPECT_EQ(scoped->workbench()->baseQuery().sessionId, QStringLiteral("sess-001"));
    EXPECT_EQ(scoped->workbench()->baseQuery().groupId, groups.at(1).id);
    host->navigation->closeFeature();
    EXPECT_EQ(navigator->depth(), 1);
}

}  // namespace
