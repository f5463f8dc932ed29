#include "client/features/export/user/userdata_screen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <utility>

#include "client/app/shell/shell_fixture.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/research_api.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/export/data_routes.h"
#include "client/features/export/user/data_export_widget.h"
#include "client/features/export/user/user_data_controller.h"
#include "client/features/export/user/user_data_history.h"
#include "client/features/export/user/user_data_record_card.h"
#include "client/features/export/user/user_data_tables.h"
#include "devserver/endpoints/user_data_fixtures.h"
#include "framework/components/quiz_percent_indicator.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/data_grid/data_grid.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/paginator.h"
#include "framework/platform/service_locator.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"
#include "l10n/app_localizations.h"
#include "models/api/device_api.h"
#include "models/api/item_config_api.h"
#include "models/api/subject_api.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"
#include "velmora/core/office/xlsx_reader.h"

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
        framework::AppLocale::install(l10n::lookupAppLocalizations(QStringLiteral("zh")));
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
            pageIndex, client::UserDataScreen::Services{
                           research, std::make_shared<models::ItemConfigApi>(dio),
                           std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}),
                           researchStore, projects, prefs, std::make_shared<models::DeviceApi>(dio),
                           picker, std::make_shared<models::SubjectApi>(dio)});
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
    EXPECT_EQ(screen.history(0)->cards().size(), screen.quizPage()->result->size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.reportPage().has_value(); }));
    const QList<QWidget*> reports = screen.history(2)->cards();
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(static_cast<client::UserDataRecordCard*>(reports[2])->names()->fullText(),
              "未入组/无")
        << "a report without a subject";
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

TEST_F(UserDataScreenTest, TheQuestionnaireGridShowsEachAnswerAndEachRawScore) {
    const auto& s = server->settings();
    signIn(s.demoPhone, s.demoPassword);
    auto& screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridLoaded(8); }, 10000));
    EXPECT_EQ(screen.stateManager()->titles().mid(13),
              (QStringList{"焦虑 (总分12.0分)", "抑郁 (总分12.0分)"}));
    // Today's result answered the four anxiety questions; the fourth in half points.
    const framework::DataGridRow today = screen.stateManager()->rows().first();
    EXPECT_EQ(today.mid(5), (QStringList{"1.0.偶尔", "2.0.经常", "3.0.总是", "0.5", "-", "-", "-",
                                         "-", "6.5", "0.0"}));
}

TEST_F(UserDataScreenTest, ATimeFitsItsColumnWithoutAnEllipsis) {
    const auto& s = server->settings();
    signIn(s.demoPhone, s.demoPassword);
    auto& screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridLoaded(8); }, 10000));
    const framework::DataGrid* grid = screen.table()->grid();
    const QString time = screen.stateManager()->rows().first().at(3);
    ASSERT_TRUE(time.endsWith(u'秒')) << time.toStdString();
    const int text = QFontMetrics(grid->view()->font()).horizontalAdvance(time);
    EXPECT_LE(text + 8, grid->columnWidth(QStringLiteral("StartTime"))) << text;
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

// The screen as the sidebar's "/data" opens it, in the shell's window over the stand-in, with the
// subject page it opens recorded instead of built.
class UserDataHistoryTest : public testing_support::ShellTest {
protected:
    using Card = client::UserDataRecordCard;

    void SetUp() override {
        ShellTest::SetUp();
        auto& getIt = framework::getIt();
        projects = std::make_shared<client::ProjectStore>(
            std::make_shared<client::ProjectRepository>(std::make_shared<client::ProjectApi>(dio)));
        getIt.registerSingleton<client::ProjectStore>(projects);
        getIt.registerSingleton<models::ItemConfigApi>(
            std::make_shared<models::ItemConfigApi>(dio));
        getIt.registerSingleton<models::DeviceApi>(std::make_shared<models::DeviceApi>(dio));
        getIt.registerSingleton<framework::FilePicker>(
            std::shared_ptr<framework::FilePicker>(std::make_shared<SavingFilePicker>()));
        client::RouteTable table;
        client::registerDataRoutes(table);
        for (framework::Route& route : table.shellRoutes) extraShellRoutes.push_back(route);
        captureShellRoute(QStringLiteral("/subject/detail/:tabIndex"));
    }

    void TearDown() override {
        waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        window.reset();
        router.reset();
        framework::AppLocale::install(l10n::lookupAppLocalizations(QStringLiteral("zh")));
        auto& getIt = framework::getIt();
        getIt.unregister<framework::FilePicker>();
        getIt.unregister<models::DeviceApi>();
        getIt.unregister<models::ItemConfigApi>();
        getIt.unregister<client::ProjectStore>();
        ShellTest::TearDown();
    }

    // Signed in as the demo account with its projects loaded (and its rights, when asked), at
    // "/data" once the three histories have their first answers.
    client::UserDataScreen* openData(bool withRights = false) {
        loginDemo();
        if (withRights) runTask(store->queryMyPermission(true));
        runTask(projects->getAllProjects());
        runTask(projects->getAllGroups());
        openWindow();
        router->go(QStringLiteral("/data"));
        auto* screen = page<client::UserDataScreen>();
        if (!screen) return nullptr;
        EXPECT_TRUE(waitUntil(
            [&] { return screen->quizPage() && screen->summaryPage() && screen->reportPage(); }));
        return screen;
    }

    static QList<Card*> cardsOf(const client::UserDataScreen* screen, int tab) {
        QList<Card*> cards;
        for (QWidget* w : screen->history(tab)->cards()) cards.append(qobject_cast<Card*>(w));
        return cards;
    }

    static QStringList textsOf(const QList<Card*>& cards) {
        QStringList texts;
        for (const Card* c : cards) texts.append(c->text()->fullText());
        return texts;
    }

    // Whether the parts of a card's row lie side by side, each shown at some width, none over
    // the next.
    static bool sideBySide(const Card* card) {
        QLayout* row = card->child()->layout();
        int right = -1;
        for (int i = 0; i < row->count(); ++i) {
            QWidget* part = row->itemAt(i)->widget();
            if (!part) continue;  // a gap
            const QRect at = part->geometry();
            if (at.width() <= 0 || at.left() <= right) return false;
            right = at.right();
        }
        return true;
    }

    QList<framework::Json> bodiesTo(const QString& path) const {
        QList<framework::Json> out;
        for (const auto& r : server->requestsTo(path)) out.append(r.body);
        return out;
    }

    QStringList toasts() const {
        QStringList out;
        for (const auto& e : events) {
            if (e.name == QLatin1String("toast")) out.append(e.argument);
        }
        return out;
    }

    // A reply envelope holding one page: `records` under "result", or null without them.
    static QByteArray pageReply(std::optional<framework::Json> records, qint64 total,
                                qint64 current) {
        framework::Json data;
        data["result"] = records ? *records : framework::Json(nullptr);
        data["page"] = {{"size", 12}, {"total", total}, {"current", current}};
        const framework::Json envelope = {{"code", 200}, {"errorMsg", nullptr}, {"data", data}};
        return QByteArray::fromStdString(envelope.dump());
    }

    // A record any of the three histories reads, named "记录 <n>"; `extra` adds or replaces keys.
    static framework::Json record(int n, const framework::Json& extra = framework::Json::object()) {
        const qint64 at = QDateTime(QDate(2024, 3, 5), QTime(14, 7)).toMSecsSinceEpoch();
        framework::Json r = {
            {"id", n},          {"userId", 1},  {"text", "记录 " + std::to_string(n)},
            {"createTime", at}, {"jsonId", 1},  {"flowType", 1},
            {"nodeId", 1},      {"groupId", 1}, {"updateTime", at}};
        r.update(extra);
        return r;
    }

    static framework::Json records(int first, int count) {
        framework::Json out = framework::Json::array();
        for (int n = first; n < first + count; ++n) out.push_back(record(n));
        return out;
    }

    std::shared_ptr<client::ProjectStore> projects;
};

const QString kQuizPagePath = QStringLiteral("/workbench/querySubjectQuizPage");
const QString kSummaryPagePath = QStringLiteral("/workbench/querySubjectSummaryPage");
const QString kReportPagePath = QStringLiteral("/workbench/querySubjectReportPage");

TEST_F(UserDataHistoryTest, TheTitleIsTheEditionsWordForASubject) {
    framework::AppLocale::select(QStringLiteral("zh"), QStringLiteral("SCA"));
    client::UserDataScreen* screen = openData();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->appBar()->title()->text(), "来访数据") << "the screening edition";
    framework::AppLocale::select(QStringLiteral("zh"), QStringLiteral("RES"));
    EXPECT_EQ(screen->appBar()->title()->text(), "被试数据") << "the research edition, at once";
}

TEST_F(UserDataHistoryTest, ThirteenRecordsMakeTwoPagesAndTheSecondIsFetchedForItsKindAndGroup) {
    const QList<QString> paths{kQuizPagePath, kSummaryPagePath, kReportPagePath};
    for (const QString& path : paths) {
        server->injectFault(path, {.body = pageReply(records(1, 12), 13, 1)});
    }
    client::UserDataScreen* screen = openData();
    ASSERT_NE(screen, nullptr);
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        screen->selectTab(tab);
        framework::Paginator* pages = screen->history(tab)->paginator();
        ASSERT_EQ(cardsOf(screen, tab).size(), 12);
        ASSERT_TRUE(pages->isVisible());
        EXPECT_EQ(pages->pageCount(), 2);
        EXPECT_EQ(pages->currentPage(), 0);

        QList<qsizetype> asked;
        for (const QString& path : paths) asked.append(server->requestsTo(path).size());
        server->injectFault(paths[tab], {.body = pageReply(records(13, 1), 13, 2)});
        QToolButton* second = nullptr;
        for (auto* b : pages->findChildren<QToolButton*>()) {
            if (b->text() == "2" && !b->isHidden()) second = b;
        }
        ASSERT_NE(second, nullptr);
        QTest::mouseClick(second, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return cardsOf(screen, tab).size() == 1; }));
        EXPECT_EQ(textsOf(cardsOf(screen, tab)), QStringList{"记录 13"});
        EXPECT_EQ(pages->currentPage(), 1);
        const framework::Json body = bodiesTo(paths[tab]).last();
        EXPECT_EQ(body["current"], 2);
        EXPECT_EQ(body["size"], 12);
        EXPECT_EQ(body["groupId"], screen->groupId());
        for (int other = 0; other < 3; ++other) {
            if (other == tab) continue;
            EXPECT_EQ(server->requestsTo(paths[other]).size(), asked[other]) << other;
            EXPECT_EQ(cardsOf(screen, other).size(), other < tab ? 1 : 12);
        }
    }
}

TEST_F(UserDataHistoryTest, APageWithoutEntriesShowsThePlaceholderAndAnyOtherAtLeastOnePage) {
    server->injectFault(kQuizPagePath, {.body = pageReply(framework::Json::array(), 0, 1)});
    server->injectFault(kSummaryPagePath, {.body = pageReply(std::nullopt, 5, 1)});
    server->injectFault(kReportPagePath, {.body = pageReply(records(1, 2), 0, 1)});
    client::UserDataScreen* screen = openData();
    ASSERT_NE(screen, nullptr);
    const struct {
        int tab;
        bool empty;
        const char* why;
    } cases[] = {{0, true, "an empty list"},
                 {1, true, "no list"},
                 {2, false, "entries though the total says 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        screen->selectTab(c.tab);
        client::UserDataHistory* history = screen->history(c.tab);
        EXPECT_EQ(history->showsEmpty(), c.empty);
        EXPECT_EQ(history->paginator()->isVisible(), !c.empty);
        const auto* empty = history->findChild<framework::Empty*>();
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->message()->text(), "暂无数据");
        EXPECT_EQ(empty->isVisible(), c.empty);
        if (!c.empty) {
            EXPECT_EQ(cardsOf(screen, c.tab).size(), 2);
            EXPECT_EQ(history->paginator()->pageCount(), 1);
        }
    }
}

TEST_F(UserDataHistoryTest, TheChevronOpensAnEnrolledSubjectOnItsTabAndToastsForOthers) {
    server->injectFault(
        kQuizPagePath,
        {.body = pageReply(framework::Json::array(
                               {record(1, {{"twinId", 5}}), record(2), record(3, {{"twinId", 0}})}),
                           3, 1)});
    server->injectFault(
        kSummaryPagePath,
        {.body = pageReply(framework::Json::array({record(1, {{"archiveId", 7}}), record(2),
                                                   record(3, {{"archiveId", 0}})}),
                           3, 1)});
    client::UserDataScreen* screen = openData();
    ASSERT_NE(screen, nullptr);
    // The reports are the stand-in's: of subjects 5, 6 and none.
    const struct {
        int tab;
        int card;
        std::optional<qint64> subject;
        const char* route;
    } cases[] = {{0, 0, 5, "/subject/detail/1"}, {0, 1, std::nullopt, nullptr},
                 {0, 2, std::nullopt, nullptr},  {1, 0, 7, "/subject/detail/2"},
                 {1, 1, std::nullopt, nullptr},  {1, 2, std::nullopt, nullptr},
                 {2, 1, 6, "/subject/detail/3"}, {2, 2, std::nullopt, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tab << "/" << c.card);
        screen->selectTab(c.tab);
        const QList<Card*> cards = cardsOf(screen, c.tab);
        ASSERT_GT(cards.size(), c.card);
        captured.reset();
        research->setUserSubject(std::nullopt);
        const QStringList before = toasts();
        QTest::mouseClick(cards[c.card]->openButton(), Qt::LeftButton);
        if (!c.subject) {
            EXPECT_EQ(toasts(), before + QStringList{"无法查看未入组数据"});
            QTest::qWait(50);
            EXPECT_FALSE(captured.has_value()) << "nothing opens";
            EXPECT_FALSE(research->userSubject().has_value());
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return captured.has_value(); }));
        EXPECT_EQ(captured->path, QLatin1String(c.route));
        ASSERT_TRUE(research->userSubject().has_value());
        EXPECT_EQ(research->userSubject()->id, *c.subject);
        EXPECT_EQ(toasts(), before);
        router->pop();
        ASSERT_TRUE(waitUntil([&] { return page<client::UserDataScreen>() == screen; }));
    }
}

// "高级导出" opens the export configuration with the chosen project, group and configuration;
// a project without groups leaves no group chosen, and the button says so instead.
TEST_F(UserDataHistoryTest, AdvancedExportTakesTheChosenProjectGroupAndConfiguration) {
    extraShellRoutes.insert(extraShellRoutes.begin(),
                            {.path = QStringLiteral("/dashboard/export/config"),
                             .builder = [this](const framework::RouteState& state) {
                                 captured = state;
                                 return new QLabel(state.path);
                             }});
    client::UserDataScreen* screen = openData(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->advancedExportButton(), nullptr);
    ASSERT_GT(screen->groupId(), 0);
    screen->advancedExportButton()->click();
    ASSERT_TRUE(waitUntil([&] { return captured.has_value(); }));
    const QVariantMap extra = captured->extra.toMap();
    EXPECT_EQ(extra.value(QStringLiteral("projectId")).toLongLong(), screen->projectId());
    EXPECT_EQ(extra.value(QStringLiteral("groupId")).toLongLong(), screen->groupId());
    EXPECT_EQ(extra.value(QStringLiteral("dataTypes")).toList(),
              QVariantList{screen->chatConfigId().toLongLong()});
    router->pop();
    ASSERT_TRUE(waitUntil([&] { return page<client::UserDataScreen>() == screen; }));

    captured.reset();
    screen->selectProject(2);  // a project without groups
    ASSERT_EQ(screen->groupId(), -1);
    const QStringList before = toasts();
    screen->advancedExportButton()->click();
    EXPECT_EQ(toasts(), before + QStringList{"请先选择分组"});
    QTest::qWait(50);
    EXPECT_FALSE(captured.has_value()) << "nothing opens";
}

TEST_F(UserDataHistoryTest, AQuestionnaireCardShowsItsSettleItemsNamesAndTime) {
    const framework::Json quizzes = framework::Json::array(
        {record(1, {{"simples", R"([{"original":12,"originalTotal":40},)"
                                R"({"original":7.5,"originalTotal":10}])"},
                    {"twinName", "张晓明"},
                    {"userName", "研究员"},
                    {"twinId", 5}}),
         record(2), record(3, {{"simples", "not a list"}, {"twinName", "李思雨"}})});
    server->injectFault(kQuizPagePath, {.body = pageReply(quizzes, 3, 1)});
    client::UserDataScreen* screen = openData();
    ASSERT_NE(screen, nullptr);
    const QList<Card*> cards = cardsOf(screen, 0);
    ASSERT_EQ(cards.size(), 3);
    // The cards are laid out on the next turns of the event loop.
    ASSERT_TRUE(waitUntil([&] { return cards[2]->text()->width() == window->width() / 4; }))
        << "a quarter of the window";
    const struct {
        QStringList settle;
        const char* names;
    } cases[] = {
        {{"12.0/40.0", "7.5/10.0"}, "张晓明/研究员"}, {{}, "未入组/无"}, {{}, "李思雨/无"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QStringList settle;
        for (const QLabel* l : cards[i]->settleTexts()) settle.append(l->text());
        EXPECT_EQ(settle, cases[i].settle);
        EXPECT_EQ(cards[i]->findChildren<framework::QuizPercentIndicator*>().size(),
                  cases[i].settle.size());
        EXPECT_EQ(cards[i]->names()->fullText(), QString::fromUtf8(cases[i].names));
        EXPECT_EQ(cards[i]->names()->width(), 120);
        EXPECT_EQ(cards[i]->time()->fullText(), "03-05 14:07");
        EXPECT_EQ(cards[i]->time()->width(), 110);
        EXPECT_EQ(cards[i]->text()->width(), window->width() / 4);
        EXPECT_TRUE(sideBySide(cards[i]));
    }
    window->resize(1000, 800);
    ASSERT_TRUE(waitUntil([&] { return cards[0]->text()->width() == 250; }))
        << "a quarter of the window as it is now";
    screen->selectTab(2);
    const QList<Card*> reports = cardsOf(screen, 2);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_TRUE(reports[0]->settleTexts().isEmpty());
    EXPECT_EQ(reports[0]->names()->fullText(), "张晓明/无");
    EXPECT_EQ(reports[0]->time()->fullText().size(), QStringLiteral("yyyy-MM-dd HH:mm").size());
    ASSERT_TRUE(waitUntil([&] { return reports[0]->width() > 0 && reports[0]->isVisible(); }));
    EXPECT_TRUE(sideBySide(reports[0]));
    EXPECT_EQ(reports[0]->time()->shownText(), reports[0]->time()->fullText()) << "not cut";
}

TEST_F(UserDataHistoryTest, TabGoesThroughTheChevronsInOrderAndThenThePageBar) {
    client::UserDataScreen* screen = openData();
    ASSERT_NE(screen, nullptr);
    // The stand-in's three reports, two columns of them at this width.
    screen->selectTab(2);
    const QList<Card*> cards = cardsOf(screen, 2);
    ASSERT_EQ(cards.size(), 3);
    QApplication::setActiveWindow(window.get());
    cards[0]->openButton()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), cards[0]->openButton());
    for (int i = 1; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), cards[i]->openButton()) << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->parentWidget(), screen->history(2)->paginator());
}

TEST(UserDataScreenPageTest, ThePageIndexCountsTabsFromOne) {
    for (const auto& [pageIndex, tab] : {std::pair{0, 0}, {1, 0}, {2, 1}, {5, 4}, {9, 4}}) {
        EXPECT_EQ(client::UserDataScreen::tabOf(pageIndex), tab) << pageIndex;
    }
}

}  // namespace
