#include "client/features/export/user/userdata_screen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <utility>

#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/research_api.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/export/user/data_export_widget.h"
#include "client/features/export/user/user_data_controller.h"
#include "client/features/export/user/user_data_tables.h"
#include "devserver/endpoints/user_data_fixtures.h"
#include "framework/platform/data_grid/data_grid.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "framework/widgets/dialogs.h"
#include "models/api/device_api.h"
#include "models/api/item_config_api.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"
#include "velmora/core/office/readers/xlsx_reader.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class SavingFilePicker : public framework::FilePicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString suggested,
                                                     QString) override {
        suggestedNames << suggested;
        std::optional<QString> path = savePath;
        co_return path;
    }
    std::optional<QString> savePath;
    QStringList suggestedNames;
};

class UserDataScreenTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        picker = std::make_shared<SavingFilePicker>();
        picker->savePath = dir.filePath(QStringLiteral("out/grid.xlsx"));
    }
    void signIn(const QString& phone, const QString& password) {
        runTask(store->loginByPwd(phone, password));
        runTask(store->queryMyPermission(true));
        auto& locator = framework::getIt();
        locator.registerSingleton(std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}));
        projects = std::make_shared<client::ProjectStore>(
            std::make_shared<client::ProjectRepository>(std::make_shared<client::ProjectApi>(dio)));
        runTask(projects->getAllProjects());
        runTask(projects->getAllGroups());
        research = std::make_shared<client::ResearchApi>(dio);
        researchStore = std::make_shared<client::ResearchStore>();
        registered = true;
    }
    void TearDown() override {
        page.reset();
        waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        if (registered) {
            auto& locator = framework::getIt();
            locator.unregister<framework::AuthStore>();
        }
        AuthStoreTest::TearDown();
    }
    client::UserDataScreen& open(int pageIndex = 5) {
        page = std::make_unique<client::UserDataScreen>(
            pageIndex,
            client::UserDataScreen::Services{
                research, std::make_shared<models::ItemConfigApi>(dio),
                std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}), researchStore,
                projects, prefs, std::make_shared<models::DeviceApi>(dio), picker});
        page->resize(1280, 800);
        page->show();
        return *page;
    }
    QList<framework::Json> bodies(const char* path) const {
        QList<framework::Json> out;
        for (const auto& r : server->requestsTo(QString::fromUtf8(path))) out.append(r.body);
        return out;
    }
    QList<framework::Json> quizQueries() const {
        return bodies("/workbench/querySubjectQuizDetailList");
    }
    bool gridLoaded(int rows) const {
        return page->stateManager() && page->exportDataCount() == rows;
    }
    void savePicture(const QString& name) {
        const QString folder = QDir::temp().filePath(QStringLiteral("export_screen_pictures"));
        QDir().mkpath(folder);
        page->grab().save(folder + u'/' + name);
    }

    QTemporaryDir dir;
    std::shared_ptr<SavingFilePicker> picker;
    std::shared_ptr<client::ProjectStore> projects;
    std::shared_ptr<client::ResearchApi> research;
    std::shared_ptr<client::ResearchStore> researchStore;
    std::unique_ptr<client::UserDataScreen> page;
    bool registered = false;
};

TEST_F(UserDataScreenTest, OpensOnTheDefaultProjectAndGroupAndFillsTheGrid) {
    const auto& s = server->settings();
    signIn(s.demoPhone, s.demoPassword);
    auto& screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridLoaded(8); }, 10000))
        << "the results of the last seven days and today";
    const framework::UserProject first = projects->researchProjects().first();
    EXPECT_EQ(screen.projectId(), first.id);
    EXPECT_EQ(screen.projectPicker()->currentText(), first.shortName());
    EXPECT_EQ(screen.groupId(), projects->queryGroups(first.id).first().id);
    EXPECT_EQ(screen.configPicker()->count(), 3);
    EXPECT_EQ(screen.chatConfigId(), "701");
    EXPECT_EQ(quizQueries().last()["id"], 701);
    EXPECT_EQ(quizQueries().last()["groupId"], screen.groupId());
    const QDateTime start = screen.currentRange().start().date().startOfDay();
    EXPECT_EQ(quizQueries().last()["startTime"], start.toMSecsSinceEpoch());
    EXPECT_EQ(screen.exportButton()->text(), "导出(8)");
    EXPECT_NE(screen.advancedExportButton(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.quizPage() && screen.summaryPage(); }));
    EXPECT_EQ(bodies("/workbench/querySubjectQuizPage").last()["size"], 12);
    EXPECT_GT(screen.quizPage()->result->size(), 0) << "the group's own answers";
    EXPECT_EQ(screen.listGrid(0)->rowCount(), int(screen.quizPage()->result->size()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.reportPage().has_value(); }));
    ASSERT_EQ(screen.listGrid(2)->rowCount(), 3);
    EXPECT_EQ(screen.listGrid(2)->view()->model()->index(2, 1).data().toString(), "-")
        << "a report without a subject name";
    QTest::qWait(100);
    savePicture(QStringLiteral("userdata_screen.png"));

    screen.selectTableType(8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.chatConfigId() == "801"; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return gridLoaded(8) && screen.stateManager()->titles().contains("身高"); }, 10000));
    const QStringList titles = screen.stateManager()->titles();
    EXPECT_EQ(titles, (QStringList{"用户ID", "编号", "昵称", "开始时间", "完成时间", "身高", "体重",
                                   "血压", "心率", "既往病史", "备注"}));
    ASSERT_FALSE(bodies("/workbench/querySubjectSummaryDetailList").isEmpty());
    EXPECT_EQ(bodies("/workbench/querySubjectSummaryDetailList").last()["id"], 801);
}

TEST_F(UserDataScreenTest, TheExportWritesMovedColumnsOverTheirOwnCells) {
    const auto& s = server->settings();
    signIn(s.demoPhone, s.demoPassword);
    testing_support::ToastRecorder toasts;
    auto& screen = open();
    screen.openExport();
    EXPECT_EQ(toasts.toasts.value(0), "数据不足") << "before any grid has loaded";
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridLoaded(8); }, 10000));
    // The two leading columns stay frozen; the others move.
    EXPECT_FALSE(screen.table()->grid()->moveColumn(QStringLiteral("SubjectName"), 1));
    ASSERT_TRUE(screen.table()->grid()->moveColumn(QStringLiteral("StartTime"), 2));

    screen.openExport();
    ASSERT_NE(screen.exportDialog(), nullptr);
    auto* filter = screen.exportDialog()->findChild<client::DataExportWidget*>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->threshold(), 50);
    filter->slider()->setValue(filter->slider()->minimum());
    EXPECT_EQ(filter->percent()->text(), "5%");
    QPushButton* exportButton = nullptr;
    for (auto* b : screen.exportDialog()->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("导出")) exportButton = b;
    }
    ASSERT_NE(exportButton, nullptr);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.toasts.size() == 2; }, 10000));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("文件保存成功,") + *picker->savePath);
    ASSERT_EQ(picker->suggestedNames.size(), 1);
    EXPECT_TRUE(picker->suggestedNames.first().startsWith("问卷类型 1_"));
    EXPECT_TRUE(picker->suggestedNames.first().endsWith(".xlsx"));

    const auto content = velmora::XlsxReader::parse(
        [&] {
            QFile file(*picker->savePath);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return file.readAll();
        }(),
        QStringLiteral("grid.xlsx"));
    ASSERT_EQ(content.sheets.size(), 1);
    const auto& rows = content.sheets.first().rows;
    EXPECT_EQ(content.sheets.first().name, "问卷");
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0][0]->value, "用户ID");
    EXPECT_EQ(rows[0][1]->value, "编号");
    EXPECT_EQ(rows[0][2]->value, "开始时间") << "the column where the user dragged it";
    EXPECT_EQ(rows[0][3]->value, "昵称");
    EXPECT_EQ(rows.size(), 9) << "no row is as empty as the threshold of 5";
    for (int r = 1; r < rows.size(); ++r) {
        const QString start = rows[r][2] ? rows[r][2]->value : QString();
        const QString name = rows[r][3] ? rows[r][3]->value : QString();
        EXPECT_TRUE(start.contains(u'年') || start == "/") << start.toStdString();
        EXPECT_TRUE(name.startsWith("被试") || name == "-") << name.toStdString();
    }
}

TEST_F(UserDataScreenTest, ANewerQueryWinsOverALateAnswer) {
    const auto& s = server->settings();
    signIn(s.demoPhone, s.demoPassword);
    auto& screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridLoaded(8); }, 10000));
    waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    const auto before = quizQueries().size();
    server->injectFault(QStringLiteral("/workbench/querySubjectQuizDetailList"),
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)"
                                            R"({"userQuizList":[],"questionList":[],)"
                                            R"("dimList":[]}})"),
                         .delayMs = 600});
    screen.refreshButton()->click();
    screen.selectConfig(QStringLiteral("702"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return quizQueries().size() == before + 2; }, 10000));
    waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    QTest::qWait(50);
    EXPECT_EQ(quizQueries().last()["id"], 702);
    EXPECT_EQ(screen.exportDataCount(), 8) << "the late empty answer is dropped";
}

TEST_F(UserDataScreenTest, TheSlowConfigurationKeepsTheLastGridUntilItsAnswer) {
    const auto& s = server->settings();
    signIn(s.demoPhone, s.demoPassword);
    auto& screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridLoaded(8); }, 10000));
    waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    const auto firstQuestion = [&] { return screen.quizDetail()->questionList.first().nodeId; };
    ASSERT_EQ(firstQuestion(), 7011);
    const client::UserDataGridView* shown = screen.table();

    screen.selectConfig(QString::number(devserver::kSlowQuizConfigId));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return quizQueries().last()["id"] == devserver::kSlowQuizConfigId; }, 10000));
    EXPECT_EQ(screen.table(), shown) << "the last grid stays while the answer is on its way";
    EXPECT_EQ(firstQuestion(), 7011);
    EXPECT_EQ(dio->dio().requestsInFlight(), 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return firstQuestion() == 7031 && gridLoaded(8); }, 20000));
    EXPECT_EQ(screen.chatConfigId(), QString::number(devserver::kSlowQuizConfigId));
}

TEST_F(UserDataScreenTest, RangeArrowsAndThePickersButtons) {
    const auto& s = server->settings();
    signIn(s.demoPhone, s.demoPassword);
    testing_support::ToastRecorder toasts;
    auto& screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridLoaded(8); }, 10000));
    const int asked = int(quizQueries().size());
    const widgets::DateRange before = screen.currentRange();

    screen.forwardButton()->click();
    EXPECT_EQ(screen.currentRange(), before) << "the range already ends today";
    EXPECT_EQ(quizQueries().size(), asked);

    screen.backButton()->click();
    EXPECT_EQ(screen.currentRange().end(), before.end().addDays(-7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return quizQueries().size() == asked + 1; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridLoaded(8); }, 10000)) << "days 7 to 14";

    screen.confirmPickedRange();
    EXPECT_EQ(toasts.toasts.value(0), "请选择日期范围");
    const QDateTime now = QDateTime::currentDateTime();
    screen.setPickedRange(widgets::DateRange(now.addDays(-2), now));
    screen.cancelPickedRange();
    EXPECT_EQ(screen.pickedRange(), screen.currentRange()) << "取消 drops the pick";
    screen.setPickedRange(widgets::DateRange(now.addDays(-2), now));
    screen.confirmPickedRange();
    EXPECT_EQ(screen.currentRange().start(), now.addDays(-2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridLoaded(3); }, 10000));
}

TEST_F(UserDataScreenTest, NoConfigurationShowsNoDataAndAsksNothing) {
    const auto& s = server->settings();
    signIn(s.demoPhone, s.demoPassword);
    auto& screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridLoaded(8); }, 10000));
    server->injectFault(QStringLiteral("/item/queryConfigResSimples/8"),
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[]})")});
    screen.selectTableType(8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.chatConfigItems().size() == 1; }, 10000));
    EXPECT_EQ(screen.chatConfigItems().first(),
              (client::UserDataScreen::PickerItem{"0", "无数据"}));
    EXPECT_EQ(screen.chatConfigId(), "0");
    EXPECT_EQ(screen.configPicker()->currentText(), "无数据");
    waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    EXPECT_TRUE(bodies("/workbench/querySubjectSummaryDetailList").isEmpty());
    screen.refreshButton()->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bodies("/workbench/querySubjectSummaryDetailList").size() == 1; }));
    EXPECT_EQ(bodies("/workbench/querySubjectSummaryDetailList").first()["id"], 0);
}

TEST_F(UserDataScreenTest, AnAccountWithoutTheExportRightSeesNoExportButtons) {
    const auto& s = server->settings();
    signIn(s.clinicPhone, s.clinicPassword);
    auto& screen = open();
    EXPECT_EQ(screen.exportButton(), nullptr);
    EXPECT_EQ(screen.advancedExportButton(), nullptr);
    EXPECT_EQ(screen.tabBar()->count(), 5);
    EXPECT_EQ(screen.tabBar()->currentIndex(), 4) << "page 5 is the fifth tab";
}

TEST(UserDataScreenPageTest, ThePageIndexCountsTabsFromOne) {
    for (const auto& [pageIndex, tab] : {std::pair{0, 0}, {1, 0}, {2, 1}, {5, 4}, {9, 4}}) {
        EXPECT_EQ(client::UserDataScreen::tabOf(pageIndex), tab) << pageIndex;
    }
}

}  // namespace
