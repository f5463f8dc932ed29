#include "client/features/subject/subject_overview.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "client/app/shell/shell_fixture.h"
#include "client/features/subject/overview_result_list.h"
#include "client/features/subject/subject_overview_state.h"
#include "devserver/endpoints/subject_workspace_seed.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/timeline_month_view.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/buttons.h"
#include "models/api/device_api.h"
#include "models/api/user_api.h"
#include "velmora/core/office/office_archive.h"
#include "velmora/core/office/xlsx_reader.h"
#include "widgets/date/date_range_controller.h"
#include "widgets/device/device_history_widget.h"
#include "widgets/device/panel/stat_panel.h"
#include "widgets/device/user_task_calendar.h"

namespace {

using testing_support::waitUntil;

class SavingPicker : public framework::FilePicker {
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
        names << suggested;
        std::optional<QString> path = dir.filePath(suggested);
        co_return path;
    }
    QTemporaryDir dir;
    QStringList names;
};

class SubjectOverviewTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto& getIt = framework::getIt();
        getIt.registerSingleton<models::DeviceApi>(std::make_shared<models::DeviceApi>(dio));
        getIt.registerSingleton<models::UserApi>(std::make_shared<models::UserApi>(dio));
        getIt.registerSingleton<framework::FilePicker>(picker);
        toastHandle = framework::Application::on(
            framework::EventType::toast, [this](const QVariant& v) { toasts << v.toString(); },
            true);
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::toast, toastHandle);
        auto& getIt = framework::getIt();
        getIt.unregister<framework::FilePicker>();
        getIt.unregister<models::UserApi>();
        getIt.unregister<models::DeviceApi>();
        ShellTest::TearDown();
    }
    // The overview's services, from the locator set up above.
    client::SubjectPageServices services() const {
        auto& getIt = framework::getIt();
        return {.research = research,
                .auth = authStore,
                .userApi = getIt.get<models::UserApi>(),
                .deviceApi = getIt.get<models::DeviceApi>(),
                .files = picker};
    }
    QStringList exportButtons(const QWidget& overview) const {
        QStringList names;
        for (auto* b : overview.findChildren<framework::IconTextButton*>()) {
            if (b->isVisibleTo(&overview) || !b->isHidden()) names << b->objectName();
        }
        return names;
    }
    // The card's top row that starts with `title`.
    static QWidget* topRow(const QWidget& overview, const QString& title) {
        for (auto* label : overview.findChildren<QLabel*>()) {
            if (label->text() == title) return label->parentWidget();
        }
        return nullptr;
    }
    // Every widget of the row lies whole inside the row's view.
    static void expectShownWhole(QWidget* row) {
        ASSERT_TRUE(row);
        QWidget* view = row->parentWidget();
        for (auto* w : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->isVisible()) continue;
            const QRect shown(w->mapTo(view, QPoint(0, 0)), w->size());
            EXPECT_TRUE(shown.top() >= 0 && shown.bottom() < view->height())
                << w->metaObject()->className() << " " << w->objectName().toStdString() << " at "
                << shown.top() << ".." << shown.bottom() << " in a row " << view->height()
                << " px high";
        }
    }
    std::shared_ptr<SavingPicker> picker = std::make_shared<SavingPicker>();
    framework::EventBus::Handle toastHandle = 0;
    QStringList toasts;
};

TEST_F(SubjectOverviewTest, LoadsBothCardsAndExportsBothWorkbooks) {
    loginDemo();
    const qint64 user = server->database().demoAccountId();
    std::optional<QString> selectedDay;
    client::SubjectOverviewV2 overview(
        user, 7, services(), [&](const auto&, bool, const QString& day) { selectedDay = day; });
    overview.resize(1200, 800);
    overview.show();
    client::SubjectOverviewState* state = overview.state();
    // The periods run from local midnight of the first day to the end of the last.
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(state->devicePeriodStart(), framework::getSomeDayStart(now.addDays(-7)));
    EXPECT_EQ(state->devicePeriodEnd(), framework::getSomeDayEnd(now));
    EXPECT_EQ(state->taskPeriodStart(), framework::getSomeDayStart(now.addDays(-14)));

    // The selector picks the last binding, whose record and minute detail then load.
    ASSERT_TRUE(waitUntil([&] { return state->selectedBinding().has_value(); }));
    ASSERT_TRUE(
        waitUntil([&] { return !state->deviceLoading() && !state->mergedDetail()->isEmpty(); },
                  std::chrono::seconds(20)));
    EXPECT_TRUE(state->deviceRecord());
    EXPECT_FALSE(state->tableRows()->isEmpty());
    EXPECT_FALSE(state->statistics().isEmpty());
    // The task card comes after the first frame.
    ASSERT_TRUE(waitUntil([&] { return state->mergedTaskData() && overview.resultList(); }));
    EXPECT_EQ(state->mergedTaskData()->userTaskList.size(), 5);
    EXPECT_EQ(overview.resultList()->entries().size(), state->mergedTaskData()->list().size());
    // A narrower task range moves the calendar to its last month.
    state->taskRange()->setDate(now.addDays(-100), now.addDays(-70));
    EXPECT_EQ(state->taskPeriodEnd(), framework::getSomeDayEnd(now.addDays(-70)));
    EXPECT_EQ(overview.taskCalendar()->calendar()->month().month(),
              now.addDays(-70).date().month());
    // A researcher sees the task card's "导出" only.
    EXPECT_EQ(exportButtons(overview).count(QStringLiteral("导出")), 1);

    // The task workbook without resident tasks is saved and reads back with merged headers.
    state->exportTaskData(&overview, {}, {}, false);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(toasts.back().startsWith("文件保存成功,")) << toasts.back().toStdString();
    const QString taskPath = toasts.back().mid(QStringLiteral("文件保存成功,").size());
    EXPECT_TRUE(picker->names.back().contains("_任务数据_"));
    QFile taskFile(taskPath);
    ASSERT_TRUE(taskFile.open(QIODevice::ReadOnly));
    const QByteArray taskBytes = taskFile.readAll();
    const auto tasks = velmora::XlsxReader::parse(taskBytes, taskPath);
    EXPECT_EQ(tasks.sheets.at(0).name, "任务数据");
    const QString xml = QString::fromUtf8(
        velmora::OfficeArchive(taskBytes).read(QStringLiteral("xl/worksheets/sheet1.xml")).value());
    EXPECT_TRUE(xml.contains(QStringLiteral("<mergeCell ref=\"M1:N1\"")));
    EXPECT_FALSE(state->exportRunning());

    // The demo's own subject holds no malformed record: its resident tasks export too.
    toasts.clear();
    state->exportTaskData(&overview, {}, {}, true);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(toasts.back().startsWith("文件保存成功,")) << toasts.back().toStdString();

    // The health workbook of the minute detail.
    toasts.clear();
    state->exportDeviceData(&overview);
    EXPECT_TRUE(state->exportRunning());
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(toasts.back().startsWith("文件保存成功,")) << toasts.back().toStdString();
    EXPECT_TRUE(picker->names.back().contains("_健康数据_"));
    QFile healthFile(toasts.back().mid(QStringLiteral("文件保存成功,").size()));
    ASSERT_TRUE(healthFile.open(QIODevice::ReadOnly));
    const auto health = velmora::XlsxReader::parse(healthFile.readAll(), healthFile.fileName());
    EXPECT_EQ(health.sheets.at(0).name, "健康数据");
    EXPECT_GT(health.sheets.at(0).rows.size(), 1);

    // A day picked from the results reaches the page's handler.
    const auto& entry = *overview.resultList()->entries().front();
    state->selectDay(entry.createTime);
    ASSERT_TRUE(waitUntil([&] { return selectedDay.has_value(); }));
    EXPECT_EQ(*selectedDay, QDateTime::fromMSecsSinceEpoch(entry.createTime)
                                .toString(QStringLiteral("yyyy年MM月dd日")));
}

TEST_F(SubjectOverviewTest, TheTopCardComesFirstAndTheRestFollowsInPageOrder) {
    loginDemo();
    client::SubjectOverviewV2 overview(server->database().demoAccountId(), 7, services(), {});
    // Made at once: the device card's top and its graphic overview, nothing below the fold.
    EXPECT_TRUE(overview.graphicOverview());
    EXPECT_TRUE(overview.findChildren<widgets::StatPanelFrame*>().isEmpty());
    EXPECT_FALSE(overview.taskCalendar());
    overview.resize(1280, 800);
    overview.show();

    ASSERT_TRUE(waitUntil([&] {
        return overview.findChildren<widgets::StatPanelFrame*>().size() == 15 &&
               overview.taskCalendar() && overview.resultList();
    }));
    const auto label = [&](const QString& text) -> QLabel* {
        for (auto* l : overview.findChildren<QLabel*>()) {
            if (l->text() == text) return l;
        }
        return nullptr;
    };
    const QStringList order{"智能监测：", "今天", "近7天", "近14天", "任务数据："};
    const auto tops = [&] {
        QList<int> out;
        for (const QString& text : order) {
            QLabel* l = label(text);
            out.append(l ? l->mapTo(&overview, QPoint(0, 0)).y() : -1);
        }
        return out;
    };
    EXPECT_TRUE(waitUntil([&] {
        const QList<int> y = tops();
        return !y.contains(-1) && std::is_sorted(y.begin(), y.end());
    })) << "top to bottom: "
        << order.join(' ').toStdString();
    // The card titles keep their look with a font and a palette of their own.
    for (const QString& title : {QStringLiteral("智能监测："), QStringLiteral("任务数据：")}) {
        QLabel* l = label(title);
        ASSERT_TRUE(l) << title.toStdString();
        EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0x7B, 0xB6, 0x62));
        EXPECT_EQ(l->font().pixelSize(), 16);
        EXPECT_TRUE(l->font().bold());
    }
}

TEST_F(SubjectOverviewTest, TheCardsTopRowsShowTheirControlsWhole) {
    loginDemo();
    client::SubjectOverviewV2 overview(server->database().demoAccountId(), 7, services(), {});
    overview.resize(1248, 640);
    overview.show();
    client::SubjectOverviewState* state = overview.state();
    ASSERT_TRUE(
        waitUntil([&] { return state->deviceRecord().has_value(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(waitUntil([&] { return !state->deviceLoading(); }));
    ASSERT_TRUE(waitUntil([&] { return state->mergedTaskData() && overview.taskCalendar(); }));
    QTest::qWait(20);
    QWidget* device = topRow(overview, QStringLiteral("智能监测："));
    expectShownWhole(device);
    expectShownWhole(topRow(overview, QStringLiteral("任务数据：")));

    // The buttons give way to a spinner while the device data reloads, and come back.
    auto* refresh = device->findChild<framework::IconTextButton*>(QStringLiteral("刷新"),
                                                                  Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(refresh);
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_TRUE(state->deviceLoading());
    ASSERT_TRUE(waitUntil([&] { return !state->deviceLoading(); }, std::chrono::seconds(20)));
    QTest::qWait(20);
    expectShownWhole(device);
}

// The malformed score text sits on a subject of its own: with resident tasks its workbook fails
// and nothing is saved, without them it is saved.
TEST_F(SubjectOverviewTest, TheMalformedScoreFailsOnlyItsOwnSubjectsResidentWorkbook) {
    loginDemo();
    client::SubjectOverviewV2 overview(devserver::kMalformedScoreUserId,
                                       devserver::kSubjectPagesGroup, services(),
                                       [](const auto&, bool, const QString&) {});
    overview.resize(1200, 800);
    overview.show();
    client::SubjectOverviewState* state = overview.state();
    ASSERT_TRUE(waitUntil([&] { return state->mergedTaskData() != nullptr; }));
    state->exportTaskData(&overview, {}, {}, true);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(toasts.back(), "导出失败,请联系管理员~");
    EXPECT_TRUE(picker->names.isEmpty());

    toasts.clear();
    state->exportTaskData(&overview, {}, {}, false);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(toasts.back().startsWith("文件保存成功,")) << toasts.back().toStdString();
}

TEST_F(SubjectOverviewTest, OnlyTheNewestBindingsAnswerIsApplied) {
    loginDemo();
    client::SubjectOverviewV2 overview(server->database().demoAccountId(), 7, services(), {});
    client::SubjectOverviewState* state = overview.state();
    ASSERT_TRUE(
        waitUntil([&] { return state->deviceRecord().has_value(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(waitUntil([&] { return !state->deviceLoading(); }));
    const auto& bindings = overview.findChild<widgets::DeviceHistoryWidget*>()->histories();
    ASSERT_EQ(bindings.size(), 2);
    // The ring's record answers late; the band, chosen after it, must keep the card.
    server->injectFault(QStringLiteral("/user/queryDeviceInfo/1"), {.delayMs = 1500});
    state->selectBinding(bindings[0]);
    state->selectBinding(bindings[1]);
    ASSERT_TRUE(waitUntil([&] { return !state->deviceLoading(); }, std::chrono::seconds(20)));
    EXPECT_EQ(state->deviceRecord()->id, 2);
    QTest::qWait(2000);  // the ring's late answer has come and gone
    EXPECT_EQ(state->deviceRecord()->id, 2);
    EXPECT_EQ(state->selectedBinding()->deviceId, 2);
    EXPECT_FALSE(state->deviceLoading());
}

TEST_F(SubjectOverviewTest, AnAdministratorMayExportHealthDataAndNobodyLoadsNothing) {
    loginAdmin();
    client::SubjectOverviewV2 overview(0, 7, services(), {});
    overview.show();
    // The task card's button comes after the first frame.
    EXPECT_TRUE(waitUntil([&] { return overview.taskCalendar(); }));
    EXPECT_EQ(exportButtons(overview).count(QStringLiteral("导出")), 2);
    EXPECT_FALSE(overview.state()->mergedTaskData());
    EXPECT_FALSE(overview.state()->selectedBinding());
    // Without data the health export says so and never starts.
    overview.state()->exportDeviceData(&overview);
    EXPECT_EQ(toasts.back(), "无数据可导出");
    EXPECT_FALSE(overview.state()->exportRunning());
    overview.state()->exportTaskData(&overview, {}, {}, true);
    EXPECT_EQ(toasts.back(), "暂无任务数据");
    EXPECT_FALSE(overview.state()->exportRunning());
}

}  // namespace
