#include "client/features/export/export_config_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "client/data/export/export_api_service.h"
#include "client/data/export/export_service.h"
#include "client/data/project_api.h"
#include "client/data/stores/export_store.h"
#include "client/features/device/device_routes.h"
#include "client/features/export/controllers/export_controller.h"
#include "client/features/export/data_routes.h"
#include "client/features/export/widgets/data_type_tab_section.h"
#include "client/features/export/widgets/export_action_buttons.h"
#include "client/features/export/widgets/export_config_panel.h"
#include "client/features/export/widgets/export_scheme_selector.h"
#include "client/features/export/widgets/icon_selectable_chip.h"
#include "client/features/export/widgets/preview_data_dialog.h"
#include "client/features/export/widgets/project_group_selector.h"
#include "client/features/export/widgets/selectable_chip.h"
#include "client/features/export/widgets/subject_list_card.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/service_locator.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/export_api.h"
#include "models/api/item_config_api.h"
#include "models/api/mirror_api.h"
#include "models/api/subject_api.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"
#include "support/shown_dialog.h"

namespace {

using testing_support::runTask;

class ExportConfigScreenTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override { AuthStoreTest::SetUp(); }
    void signIn(const QString& phone, const QString& password) {
        runTask(store->loginByPwd(phone, password));
        runTask(store->queryMyPermission(true));
        auto& locator = framework::getIt();
        locator.registerSingleton(std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}));
        auto exportApi = std::make_shared<models::ExportApi>(dio);
        locator.registerSingleton(exportApi);
        locator.registerSingleton(std::make_shared<models::ItemConfigApi>(dio));
        locator.registerSingleton(std::make_shared<client::ProjectApi>(dio));
        locator.registerSingleton(std::make_shared<models::SubjectApi>(dio));
        exportStore = std::make_shared<client::ExportStore>(
            std::make_shared<client::ExportApiService>(exportApi,
                                                       std::make_shared<models::MirrorApi>(dio)),
            std::make_shared<client::ExportService>(nullptr));
        locator.registerSingleton(exportStore);
        registered = true;
    }
    void TearDown() override {
        if (registered) {
            auto& locator = framework::getIt();
            locator.unregister<client::ExportStore>();
            locator.unregister<models::SubjectApi>();
            locator.unregister<client::ProjectApi>();
            locator.unregister<models::ItemConfigApi>();
            locator.unregister<models::ExportApi>();
            locator.unregister<framework::AuthStore>();
        }
        exportStore.reset();
        AuthStoreTest::TearDown();
    }
    // The page over the services signIn registered, as the route builds it.
    static std::unique_ptr<client::ExportConfigScreen> open(std::optional<qint64> projectId,
                                                            std::optional<qint64> groupId) {
        auto& locator = framework::getIt();
        return std::make_unique<client::ExportConfigScreen>(
            std::make_shared<client::ExportController>(
                locator.get<models::ExportApi>(), locator.get<client::ExportStore>(),
                locator.get<models::ItemConfigApi>(), locator.get<client::ProjectApi>(),
                locator.get<models::SubjectApi>()),
            projectId, groupId);
    }
    // The demo account's first project, shown at 1280 × 800.
    std::unique_ptr<client::ExportConfigScreen> openSignedIn() {
        const auto& s = server->settings();
        signIn(s.demoPhone, s.demoPassword);
        std::unique_ptr<client::ExportConfigScreen> page = open(1, {});
        page->resize(1280, 800);
        page->show();
        return page;
    }
    void savePicture(QWidget& page, const QString& name) {
        const QString folder = QDir::temp().filePath(QStringLiteral("export_screen_pictures"));
        QDir().mkpath(folder);
        // The card list lays its cards out late, and the tiles fade into their looks.
        QTest::qWait(400);
        page.grab().save(folder + QLatin1Char('/') + name);
    }

    std::shared_ptr<client::ExportStore> exportStore;
    bool registered = false;
};

// A tap on a subject card, as the user chooses one.
void tapCard(QListView* list, int row) {
    list->doItemsLayout();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
}

TEST_F(ExportConfigScreenTest, ChoosesSubjectsAndDataAndPreviewsASnapshotAtBothWidths) {
    std::unique_ptr<client::ExportConfigScreen> page = openSignedIn();
    auto& controller = page->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.subjects.size() >= 2; }, 10000));
    EXPECT_FALSE(page->isSingleColumn());
    EXPECT_EQ(page->projectGroupSelector()->projectBox()->currentText(), "睡眠与情绪队列研究");
    EXPECT_EQ(page->projectGroupSelector()->groupBox()->itemText(0), "所有小组");

    auto* list = page->subjectListCard()->list();
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    ASSERT_NE(model, nullptr);
    tapCard(list, 0);
    EXPECT_EQ(exportStore->config().scheme, models::ExportScheme::timeSeries);
    tapCard(list, 1);
    EXPECT_EQ(exportStore->selectedSubjectIds().size(), 2);
    EXPECT_EQ(exportStore->config().scheme, models::ExportScheme::multiSheet);

    auto* devices = page->dataTypeSection()->page(client::DataTypeTabSection::device);
    QList<client::IconSelectableChip*> chips;
    for (auto* chip : devices->findChildren<client::IconSelectableChip*>()) {
        if (chip->isVisibleTo(devices)) chips.append(chip);  // older chips wait for their deletion
    }
    ASSERT_EQ(chips.size(), 7);
    QTest::mouseClick(chips.first(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !exportStore->selectedDeviceHealthDataTypes().isEmpty(); }));
    EXPECT_EQ(page->actionButtons()->exportButton()->text(), "开始导出 (2 人, 1 项)");
    page->dataTypeSection()->tabs()->setCurrentIndex(client::DataTypeTabSection::clinical);
    savePicture(*page->dataTypeSection(), QStringLiteral("export_data_types_clinical.png"));
    page->dataTypeSection()->tabs()->setCurrentIndex(client::DataTypeTabSection::device);

    QTest::mouseClick(
        page->configPanel()->schemeSelector()->option(models::ExportScheme::wideSnapshot),
        Qt::LeftButton);
    EXPECT_EQ(exportStore->config().scheme, models::ExportScheme::wideSnapshot);
    auto* preview = page->actionButtons()->previewButton();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->text(), "预览数据");
    savePicture(*page, QStringLiteral("export_config_wide.png"));
    QTest::mouseClick(preview, Qt::LeftButton);
    client::PreviewDataDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            dialog = page->window()->findChild<client::PreviewDataDialog*>();
            return dialog != nullptr;
        },
        10000));
    EXPECT_EQ(dialog->model()->rowCount(), 1) << "no results asked: only subjects with an account";
    const QAbstractItemModel& grid = *dialog->model();
    int timeColumn = -1;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.headerData(c, Qt::Horizontal).toString().endsWith(" 时间")) timeColumn = c;
    }
    ASSERT_GE(timeColumn, 0) << "the device table's time column";
    EXPECT_EQ(grid.data(grid.index(0, timeColumn)).toString(),
              QDateTime::fromMSecsSinceEpoch(exportStore->config().startTime + 2 * 60'000)
                  .toString("yyyy-MM-dd HH:mm"))
        << "the stand-in's newest device record, two minutes after the range's start, as a "
           "local date-time";
    EXPECT_TRUE(dialog->findChild<QLabel*>() != nullptr);
    savePicture(*page, QStringLiteral("export_config_preview.png"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->findChild<client::PreviewDataDialog*>(); }));

    page->resize(860, 800);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->isSingleColumn());
    savePicture(*page, QStringLiteral("export_config_narrow.png"));
    page->resize(1000, 800);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->isSingleColumn());
}

// The wheel over the data-type tabs scrolls the page on, as anywhere else on it: the tabs pass
// under the pointer while the user scrolls, and must not change the open kind of data.
TEST_F(ExportConfigScreenTest, TheWheelOverTheDataTypeTabsGoesOnToThePageAndKeepsTheTab) {
    std::unique_ptr<client::ExportConfigScreen> page = openSignedIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->controller().subjects.size() >= 2; }, 10000));
    QTabBar* tabs = page->dataTypeSection()->tabs();
    const QPointF at = tabs->rect().center();
    for (const int delta : {-120, 120}) {
        QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(tabs, &wheel);
        EXPECT_EQ(tabs->currentIndex(), client::DataTypeTabSection::quiz) << delta;
        // Left unaccepted, the window system's wheel goes on to the scrolling page.
        EXPECT_FALSE(wheel.isAccepted()) << delta;
    }
}

// Tab goes from the questionnaire search on to its chips, also after the selector was rebuilt,
// and a chip chosen from the keyboard keeps the keyboard in the rebuilt selector.
TEST_F(ExportConfigScreenTest, TheKeyboardStaysOnTheQuestionnaireChipItChose) {
    std::unique_ptr<client::ExportConfigScreen> page = openSignedIn();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto* section = page->dataTypeSection();
    const auto chips = [&] {
        QList<client::SelectableChip*> out;
        for (auto* chip : section->page(client::DataTypeTabSection::quiz)
                              ->findChildren<client::SelectableChip*>()) {
            if (chip->isVisibleTo(section)) out.append(chip);  // older chips wait for deletion
        }
        return out;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->controller().subjects.size() >= 2; }, 10000));
    tapCard(page->subjectListCard()->list(), 0);
    tapCard(page->subjectListCard()->list(), 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dio->dio().requestsInFlight() == 0 && !chips().isEmpty(); }, 10000));
    QScrollArea* scroll = nullptr;
    for (QWidget* w = section->parentWidget(); w && !scroll; w = w->parentWidget()) {
        scroll = qobject_cast<QScrollArea*>(w);
    }
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    QLineEdit* search = section->searchField(client::DataTypeTabSection::quiz);
    search->setFocus(Qt::TabFocusReason);
    QTest::keyClick(search, Qt::Key_Tab);
    auto* selectAll = qobject_cast<QPushButton*>(QApplication::focusWidget());
    ASSERT_NE(selectAll, nullptr);
    EXPECT_EQ(selectAll->text(), "☑ 全选") << "the selector follows its search";
    QTest::keyClick(selectAll, Qt::Key_Tab);
    auto* chip = qobject_cast<client::SelectableChip*>(QApplication::focusWidget());
    ASSERT_NE(chip, nullptr);
    const QString name = chip->text();
    // Far from the scheme options at the top, which take the keyboard with two subjects chosen.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() - 40);
    const int scrolled = scroll->verticalScrollBar()->value();
    QTest::keyClick(chip, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->controller().selectedQuizIds.isEmpty(); }));
    QCoreApplication::processEvents();
    chip = qobject_cast<client::SelectableChip*>(QApplication::focusWidget());
    ASSERT_NE(chip, nullptr) << "the keyboard stays in the questionnaire chips";
    EXPECT_TRUE(chip->isSelected());
    EXPECT_EQ(chip->text(), name);
    EXPECT_TRUE(chips().contains(chip)) << "the rebuilt selector's chip";
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled) << "the page stays where it was";

    search->setFocus(Qt::TabFocusReason);
    QTest::keyClick(search, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(
        section->page(client::DataTypeTabSection::quiz)->isAncestorOf(QApplication::focusWidget()))
        << "after the rebuild too";
}

// "重置" asks "重置配置" first: cancelling or closing the question keeps every choice and search
// text; only "确定" forgets them and empties the three search fields.
TEST_F(ExportConfigScreenTest, ResetAsksFirstAndOnlyConfirmingForgetsTheChoices) {
    std::unique_ptr<client::ExportConfigScreen> page = openSignedIn();
    auto& controller = page->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.subjects.size() >= 2; }, 10000));
    tapCard(page->subjectListCard()->list(), 0);
    QLineEdit* searches[] = {
        page->subjectListCard()->searchField(),
        page->dataTypeSection()->searchField(client::DataTypeTabSection::quiz),
        page->dataTypeSection()->searchField(client::DataTypeTabSection::form)};
    for (QLineEdit* search : searches) search->setText(QStringLiteral("焦虑"));

    // The open question, if any.
    const auto question = [] { return testing_support::shownDialog<framework::ConfirmDialog>(); };
    const struct {
        const char* answer;
        std::function<void(framework::ConfirmDialog*)> give;
    } declines[] = {
        {"取消", [](framework::ConfirmDialog* d) { d->cancelButton()->click(); }},
        {"Escape", [](framework::ConfirmDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    for (const auto& decline : declines) {
        SCOPED_TRACE(decline.answer);
        QTest::mouseClick(page->resetButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return question() != nullptr; }))
            << "the reset asks first";
        framework::ConfirmDialog* dialog = question();
        EXPECT_EQ(dialog->windowTitle(), "重置配置");
        EXPECT_EQ(dialog->messageLabel()->text(), "确定要重置所有导出配置吗？");
        EXPECT_EQ(dialog->confirmButton()->text(), "确定");
        EXPECT_EQ(dialog->cancelButton()->text(), "取消");
        EXPECT_EQ(exportStore->selectedSubjectIds().size(), 1) << "nothing resets while it asks";
        decline.give(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return question() == nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(exportStore->selectedSubjectIds().size(), 1);
        EXPECT_TRUE(controller.selectedProject.has_value());
        for (QLineEdit* search : searches) EXPECT_EQ(search->text(), "焦虑");
    }

    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return question() != nullptr; }));
    question()->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return exportStore->selectedSubjectIds().isEmpty(); }));
    EXPECT_FALSE(controller.selectedProject.has_value());
    for (QLineEdit* search : searches) EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(page->actionButtons()->exportButton()->text(), "请先选择被试和数据类型");
}

// Choosing another project in the dropdown chooses all its groups, so the questionnaires and
// forms offered by group are those of its groups' navigation, not the first project's.
TEST_F(ExportConfigScreenTest, ChoosingAnotherProjectOffersItsGroupsQuestionnairesAndForms) {
    std::unique_ptr<client::ExportConfigScreen> page = openSignedIn();
    auto& controller = page->controller();
    const auto names = [](const QList<framework::ChatConfig>& configs) {
        QStringList out;
        for (const auto& c : configs) out.append(c.name);
        return out;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return names(controller.filteredQuizConfigs()).contains("焦虑自评量表"); }, 10000))
        << "the first project's groups walk navigations 101 and 102";

    QComboBox* projects = page->projectGroupSelector()->projectBox();
    projects->setFocus();
    for (int i = 0; i < projects->count() && projects->currentText() != "演示项目"; ++i)
        QTest::keyClick(projects, Qt::Key_Down);
    ASSERT_EQ(projects->currentText(), "演示项目");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return controller.selectedProject && controller.selectedProject->id == 41 &&
                   !controller.groups.isEmpty() && controller.subjects.size() == 20;
        },
        10000));
    EXPECT_FALSE(controller.selectedGroup.has_value()) << "all groups";
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return names(controller.filteredQuizConfigs()) == QStringList{"问卷类型 1", "问卷类型 2"};
    })) << names(controller.filteredQuizConfigs()).join(", ").toStdString();
    EXPECT_EQ(names(controller.filteredFormConfigs()), (QStringList{"表单类型 1", "表单类型 3"}));
}

TEST_F(ExportConfigScreenTest,
       TheProjectListShowsLoadingThenTheFailureWithRetryAndEmptyOnlyWhenSo) {
    const auto& s = server->settings();
    signIn(s.demoPhone, s.demoPassword);
    const QString path = QStringLiteral("/workbench/queryResearchProjectList");
    enum class Settles { list, failed, empty };
    struct Case {
        const char* what;
        devserver::Fault fault;
        Settles settles;
    };
    const Case cases[] = {
        {"a slow answer", {.delayMs = 1500}, Settles::list},
        {"the backend down", {.httpStatus = 503, .delayMs = 300}, Settles::failed},
        {"an error answer",
         {.envelopeCode = 500, .errorMsg = "服务异常", .delayMs = 300},
         Settles::failed},
        {"an empty answer",
         {.body = R"({"code": 200, "errorMsg": null, "data": []})", .delayMs = 300},
         Settles::empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->injectFault(path, c.fault);
        const qsizetype asked = server->requestsTo(path).size();
        std::unique_ptr<client::ExportConfigScreen> page = open(std::nullopt, {});
        page->resize(1280, 800);
        page->show();
        client::ProjectGroupSelector* selector = page->projectGroupSelector();
        QLabel* card = selector->projectCard();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->requestsTo(path).size() > asked; }));
        EXPECT_TRUE(card->isVisibleTo(page.get()));
        EXPECT_EQ(card->text(), "加载中...");
        EXPECT_FALSE(selector->projectRetry()->isVisibleTo(page.get()));
        switch (c.settles) {
            case Settles::list:
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return selector->projectBox()->isVisibleTo(page.get()); }, 10000));
                EXPECT_FALSE(card->isVisibleTo(page.get()));
                break;
            case Settles::failed:
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return selector->projectRetry()->isVisibleTo(page.get()); }, 10000));
                EXPECT_TRUE(card->text().contains("加载失败，请检查网络后重试"));
                // The backend is back: 重试 loads the projects.
                QTest::mouseClick(selector->projectRetry(), Qt::LeftButton);
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return selector->projectBox()->isVisibleTo(page.get()); }, 10000));
                EXPECT_GT(selector->projectBox()->count(), 0);
                EXPECT_FALSE(selector->projectRetry()->isVisibleTo(page.get()));
                break;
            case Settles::empty:
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return card->text().contains("暂无可用项目"); }, 10000));
                EXPECT_FALSE(selector->projectRetry()->isVisibleTo(page.get()));
                break;
        }
    }
}

TEST_F(ExportConfigScreenTest, TheExportRouteSendsAnAccountWithoutTheRightBack) {
    const auto& s = server->settings();
    signIn(s.expertPhone, s.expertPassword);
    EXPECT_EQ(client::exportRightRedirect("/dashboard/export/config"), "/dashboard");
    EXPECT_EQ(client::exportRightRedirect("/dashboard"), std::nullopt);
    std::unique_ptr<client::ExportConfigScreen> page = open({}, {});
    EXPECT_EQ(page->subjectListCard(), nullptr) << "a page reached anyway shows nothing to export";
    auto* empty = page->findChild<framework::Empty*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->message()->text(), "无导出权限");

    client::RouteTable table;
    client::registerDataRoutes(table);
    framework::RouteState state;
    state.path = QStringLiteral("/dashboard/export/config");
    EXPECT_EQ(table.redirect(state), "/dashboard");
}

TEST_F(ExportConfigScreenTest, AnAccountWithTheRightReachesTheExportRoute) {
    const auto& s = server->settings();
    signIn(s.demoPhone, s.demoPassword);
    EXPECT_EQ(client::exportRightRedirect("/dashboard/export/config"), std::nullopt);
    client::RouteTable table;
    client::registerDataRoutes(table);
    client::registerDeviceRoutes(table);
    ASSERT_EQ(table.shellRoutes.size(), 7u);
    EXPECT_EQ(table.shellRoutes[0].navBar, framework::NavBar::hidden);
    // The device and data pages keep the sidebar at the top level and hide it below.
    const struct {
        const char* path;
        framework::NavBar navBar;
    } pages[] = {{"/device", framework::NavBar::shown},
                 {"/subject/device/:deviceId", framework::NavBar::hidden},
                 {"/data", framework::NavBar::shown},
                 {"/dashboard/userdata/:pageIndex", framework::NavBar::hidden}};
    for (const auto& page : pages) {
        const auto route = std::find_if(table.shellRoutes.begin(), table.shellRoutes.end(),
                                        [&](const auto& r) { return r.path == page.path; });
        ASSERT_NE(route, table.shellRoutes.end()) << page.path;
        EXPECT_EQ(route->navBar, page.navBar) << page.path;
    }
}

}  // namespace
