#include "client/features/subject/psy_report/psy_report_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/stores/research_store.h"
#include "client/features/subject/psy_report/psy_raw_signal_chart.h"
#include "client/features/subject/psy_report/psy_report_grid.h"
#include "client/features/subject/psy_review_widget.h"
#include "framework/core/event/event_type.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/fire_and_forget.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "pyruntime/py_runtime_plugin.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/simulated_plugins.h"
#include "support/temp_dir_fixture.h"
#include "velmora/core/office/xlsx_reader.h"
#include "widgets/charts/core/chart_zoom_controller.h"
#include "widgets/charts/core/signal_chart_view.h"

namespace {

using client::BiosignalDeviceInfo;
using client::PsyReportArgs;
using client::PsyReportWidget;
using framework::Json;
using testing_support::runTask;
using testing_support::SimulatedBiosignalPlugin;
using testing_support::waitUntil;

const QString kRespiBan = QLatin1String(SimulatedBiosignalPlugin::kRespiBan);

class PsyReportWidgetTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        runTask(provider->open());
        for (const QString& topic :
             {framework::EventType::toast, framework::EventType::bleDeviceDataViewStatusChange}) {
            bus.on(
                topic,
                [this, topic](const QVariant& v) {
                    events.append({topic, v});
                },
                true);
        }
        service = std::make_shared<client::BiosignalService>(client::BiosignalService::Dependencies{
            .plugin = std::make_shared<hardware::BiosignalPlugin>(),
            .provider = provider,
            .bus = &bus,
            .downloadsDir = downloads(),
            .busyWaitMs = 200,
        });
    }

    QString downloads() const { return path(QStringLiteral("Downloads")); }

    client::PsyReportServices services() {
        return {.biosignal = service,
                .runtime = std::make_shared<pyruntime::PyRuntimePlugin>(),
                .researchStore = research,
                .provider = provider,
                .bus = &bus,
                .pickDirectory = [this](QWidget*) -> QCoro::Task<std::optional<QString>> {
                    co_return std::optional<QString>(picked);
                }};
    }

    std::unique_ptr<PsyReportWidget> show(PsyReportArgs args) {
        auto widget = std::make_unique<PsyReportWidget>(std::move(args), services());
        widget->resize(1200, 800);
        widget->show();
        return widget;
    }

    QStringList toasts() const {
        QStringList out;
        for (const auto& [topic, value] : events) {
            if (topic == framework::EventType::toast) out << value.toString();
        }
        return out;
    }

    // Clicks the button of an open dialog; false when none shows it.
    static bool answerDialog(const QString& button) {
        return waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                for (auto* dialog : top->findChildren<QDialog*>()) {
                    if (!dialog->isVisible()) continue;
                    for (auto* b : dialog->findChildren<QPushButton*>()) {
                        if (b->text() == button) {
                            b->click();
                            return true;
                        }
                    }
                }
                if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
                    for (auto* b : dialog->findChildren<QPushButton*>()) {
                        if (b->text() == button) {
                            b->click();
                            return true;
                        }
                    }
                }
            }
            return false;
        });
    }

    // A recorded RespiBAN session of the demo subject, its acquisition started now or at
    // `startedAt`; the folder path.
    QString recordSession(std::optional<QDateTime> startedAt = std::nullopt) {
        models::UserSubject subject;
        subject.id = 12;
        subject.userId = 345;
        service->initUserInfo(subject, QStringLiteral("demo"));
        auto device =
            std::make_shared<BiosignalDeviceInfo>(QStringLiteral("RespiBAN"), kRespiBan, 0, 2);
        EXPECT_TRUE(runTask(service->connectDevices({device})));
        EXPECT_TRUE(waitUntil(
            [&] { return device->connState == hardware::BiosignalConnState::CONNECTED; }));
        device->properties = Json{{"description", "RespiBAN"}};
        EXPECT_TRUE(runTask(service->startAcquisition(startedAt)));
        EXPECT_TRUE(waitUntil([&] { return device->rowDataCount() > 0; }));
        return *service->savePath();
    }

    SimulatedBiosignalPlugin plugin;
    testing_support::SimulatedPyRuntime runtime;
    framework::EventBus bus;
    QList<std::pair<QString, QVariant>> events;
    std::shared_ptr<framework::LocalBiosignalProvider> provider =
        std::make_shared<framework::LocalBiosignalProvider>(path());
    std::shared_ptr<client::BiosignalService> service;
    std::shared_ptr<client::ResearchStore> research = std::make_shared<client::ResearchStore>();
    std::optional<QString> picked;  // what the directory picker answers
};

models::UserReport reportWith(const QString& contents) {
    models::UserReport report;
    report.contents = contents;
    return report;
}

TEST_F(PsyReportWidgetTest, ReviewFixturesThatNameNoSessionFolderShowNothing) {
    {
        const auto widget = show({.report = reportWith(QString())});
        QApplication::processEvents();
        EXPECT_FALSE(widget->pathReceived());
        EXPECT_TRUE(toasts().isEmpty()) << "empty contents do nothing";
        EXPECT_TRUE(widget->results().isEmpty());
    }
    QDir().mkpath(path(QStringLiteral("outside/12_1/s")));
    const QString outside = path(QStringLiteral("outside/12_1/s"));
    QDir().mkpath(downloads() + QStringLiteral("/one_level"));
    for (const QString& contents :
         {QStringLiteral("[1,2]"), QStringLiteral("not json"),
          QStringLiteral(R"({"localPath":"%1","cloudPath":""})").arg(outside),
          QStringLiteral(R"({"localPath":"%1/one_level","cloudPath":""})").arg(downloads()),
          QStringLiteral(R"({"localPath":"%1/12_1/../../outside/12_1/s","cloudPath":""})")
              .arg(downloads())}) {
        SCOPED_TRACE(contents.toStdString());
        events.clear();
        const auto widget = show({.report = reportWith(contents)});
        ASSERT_TRUE(waitUntil([&] { return !toasts().isEmpty(); }));
        EXPECT_EQ(toasts(), QStringList{"本地数据解析发生错误,请稍后重试~"});
        EXPECT_FALSE(widget->pathReceived());
    }
    EXPECT_TRUE(runtime.calls.isEmpty());
}

TEST_F(PsyReportWidgetTest, LiveWithoutASessionHidesThePanelsAndAsksBeforeEnding) {
    int confirmed = 0;
    const auto widget = show({.message = std::make_shared<models::PsyReportMessage>(),
                              .onConfirm = [&] { ++confirmed; }});
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events[0].first, framework::EventType::bleDeviceDataViewStatusChange);
    EXPECT_EQ(events[0].second, QVariant(false));
    widget->finish();
    ASSERT_TRUE(answerDialog(QStringLiteral("暂不")));
    EXPECT_EQ(confirmed, 0);
    widget->finish();
    ASSERT_TRUE(answerDialog(QStringLiteral("退出")));
    ASSERT_TRUE(waitUntil([&] { return confirmed == 1; }));
}

TEST_F(PsyReportWidgetTest, LiveAfterAStopSavesTheSideFilesAndAnalysesTheFolder) {
    const QString folder = recordSession();
    ASSERT_TRUE(runTask(service->stopAcquisition()));
    auto message = std::make_shared<models::PsyReportMessage>();
    message->marks.resize(1);
    message->marks[0].text = QStringLiteral("放松开始");
    message->marks[0].timestamp = 1000;
    message->marks[0].nodeType = 140;
    const QList<QList<models::BreathStageData>> stages{
        {{QStringLiteral("inhale"), QStringLiteral("nose"), 4, 0}}};
    const auto widget = show({.message = message, .breathStages = stages, .userId = 345});
    QSignalSpy finished(widget.get(), &PsyReportWidget::analysisFinished);
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));

    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/marks.json")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/breath_stage.json")));
    ASSERT_EQ(runtime.calls.size(), 1);
    EXPECT_EQ(runtime.calls[0].first, QStringLiteral("respiFromFile"));
    EXPECT_EQ(runtime.calls[0].second["splitList"], Json::array({1000}));
    EXPECT_EQ(runtime.calls[0].second["rspContactRatioSplitList"], Json::array({1000}));
    EXPECT_EQ(widget->sessionPath(), folder);
    EXPECT_TRUE(widget->copyOnExport());
    ASSERT_FALSE(widget->results().isEmpty());
    EXPECT_EQ(widget->results().bySensor()[0].first, QStringLiteral("RESP"));
    EXPECT_EQ(widget->grid()->model().rowCount(), 36);
    EXPECT_EQ(widget->grid()->model().data(widget->grid()->model().index(0, 3), Qt::DisplayRole),
              QStringLiteral("14.0000"));
    EXPECT_FALSE(widget->isLoading());
    EXPECT_FALSE(service->savePath()) << "the run forgets the service's session";
    // One raw signal chart per result, all on the report's one zoom.
    ASSERT_EQ(widget->charts()->count(), widget->results().charts().size());
    ASSERT_GE(widget->charts()->count(), 1);
    QList<client::psy_report::PsyRawSignalChart*> charts;
    for (int i = 0; i < widget->charts()->count(); ++i) {
        charts << qobject_cast<client::psy_report::PsyRawSignalChart*>(
            widget->charts()->itemAt(i)->widget());
        ASSERT_NE(charts.last(), nullptr);
        EXPECT_EQ(charts.last()->plot()->data().series[0].color, QColor(Qt::green));
    }
    EXPECT_EQ(widget->zoom()->maxScale(), 1000) << "up to the sampling rate";
    widget->zoom()->zoomBy(4, 0);
    EXPECT_EQ(widget->zoom()->scale(), 4);

    // A second run on the same folder asks before analysing again; "直接读取" reads the file.
    runtime.calls.clear();
    framework::fireAndForget(widget->onBleDeviceDataSavePath(folder, false, false),
                             QStringLiteral("test"));
    ASSERT_TRUE(answerDialog(QStringLiteral("直接读取")));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
    EXPECT_TRUE(runtime.calls.isEmpty());
    EXPECT_FALSE(widget->results().isEmpty());
    EXPECT_EQ(widget->marks().size(), 1) << "from marks.json";
    EXPECT_EQ(widget->breathStages().size(), 2) << "breath_stage.json adds to the stages held";
}

TEST_F(PsyReportWidgetTest, TheStopDialogStopsTheAcquisitionAndAnalysesTheSavedFolder) {
    recordSession();
    const auto widget = show({.message = std::make_shared<models::PsyReportMessage>()});
    QSignalSpy finished(widget.get(), &PsyReportWidget::analysisFinished);
    ASSERT_TRUE(answerDialog(QStringLiteral("停止")));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_FALSE(widget->results().isEmpty());
    EXPECT_FALSE(service->isAcquisitionOn());
}

TEST_F(PsyReportWidgetTest, AFailedStopEndsTheWaitAndDecliningShowsThePanels) {
    // Acquiring without a named session: the stop answers false.
    ASSERT_TRUE(runTask(service->connectDevices({std::make_shared<BiosignalDeviceInfo>(
        QStringLiteral("x"), QLatin1String(SimulatedBiosignalPlugin::kPlux), 0, 1,
        QStringLiteral("ACQUISITION_OK"))})));
    {
        const auto widget = show({.message = std::make_shared<models::PsyReportMessage>()});
        ASSERT_TRUE(answerDialog(QStringLiteral("停止")));
        ASSERT_TRUE(waitUntil([&] { return !toasts().isEmpty(); }));
        EXPECT_EQ(toasts(), QStringList{"数据保存失败,请稍后重试"});
        EXPECT_FALSE(widget->isLoading());
    }
    events.clear();
    const auto widget = show({.message = std::make_shared<models::PsyReportMessage>()});
    ASSERT_TRUE(answerDialog(QStringLiteral("暂不")));
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events.last().first, framework::EventType::bleDeviceDataViewStatusChange);
    EXPECT_EQ(events.last().second, QVariant(true));
}

// A recorded session opened later from the recordings: analysed again, with its table.
TEST_F(PsyReportWidgetTest, AReviewOfARecordedSessionAnalysesItsFolder) {
    const QString folder = recordSession();
    ASSERT_TRUE(runTask(service->stopAcquisition()));
    const auto widget = show(
        {.report = reportWith(QStringLiteral(R"({"localPath":"%1","cloudPath":""})").arg(folder))});
    QSignalSpy finished(widget.get(), &PsyReportWidget::analysisFinished);
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_TRUE(toasts().isEmpty()) << toasts().join(u'|').toStdString();
    EXPECT_FALSE(widget->results().isEmpty());
    EXPECT_FALSE(runtime.calls.isEmpty());
}

TEST_F(PsyReportWidgetTest, ASessionListWithoutEntriesOrWithUnknownDevicesShowsTheEmptyReport) {
    const QString folder = downloads() + QStringLiteral("/12_345_无编号_1/20261219120000000001");
    QDir().mkpath(folder);
    const auto widget = show({.report = reportWith(QString())});
    QSignalSpy finished(widget.get(), &PsyReportWidget::analysisFinished);
    runTask(widget->onBleDeviceDataSavePath(folder, false, false));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(toasts(), QStringList{"文件夹不存在设备数据,请检查后重试~"});

    QFile file(folder + QStringLiteral("/session.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"deviceName":"Other","startAcquisitionTime":"20261219120000"}])");
    file.close();
    events.clear();
    runTask(widget->onBleDeviceDataSavePath(folder, false, false));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_TRUE(widget->results().isEmpty());
    EXPECT_TRUE(provider->listAll().isEmpty()) << "review inserts no row";
}

}  // namespace

namespace {

QStringList sheetRow(const velmora::XlsxSheet& sheet, int row) {
    QStringList out;
    for (const auto& cell : sheet.rows.value(row)) out << (cell ? cell->value : QString());
    return out;
}

TEST_F(PsyReportWidgetTest, TheExportCopiesTheFolderAndWritesTheGridBesideItsFiles) {
    // Started a while after the folder was named, as an operator starts it.
    const QString folder = recordSession(QDateTime::currentDateTime().addSecs(90));
    ASSERT_TRUE(runTask(service->stopAcquisition()));
    models::UserSubject subject;
    subject.id = 12;
    subject.name = QStringLiteral("张/三");
    research->setUserSubject(subject);
    const auto widget =
        show({.message = std::make_shared<models::PsyReportMessage>(), .userId = 345});
    QSignalSpy finished(widget.get(), &PsyReportWidget::analysisFinished);
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    QSignalSpy exported(widget.get(), &PsyReportWidget::exportFinished);
    const QString name = QFileInfo(folder).fileName();
    const QString book =
        QStringLiteral("张_三_无编号_345_") + name + QStringLiteral("_analysis.xlsx");

    picked = std::nullopt;
    widget->exportData();
    ASSERT_TRUE(waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts().last(), QStringLiteral("请选择导出数据储存的位置"));

    // Twice into one directory: the copy and the workbook are written over.
    const QString out = path(QStringLiteral("export"));
    QDir().mkpath(out);
    picked = out;
    for (int round = 1; round <= 2; ++round) {
        widget->exportData();
        ASSERT_TRUE(waitUntil([&] { return exported.size() == round; }));
        EXPECT_EQ(toasts().last(), QStringLiteral("导出成功，数据储存位置: ") + out);
    }
    const QDir copy(QDir(out).filePath(name));
    // The recording is named by the acquisition's start, not by the folder.
    const QStringList recorded = QDir(folder).entryList(QDir::Files);
    EXPECT_TRUE(recorded.contains(QStringLiteral("session.json")));
    EXPECT_FALSE(
        recorded.filter(QRegularExpression(QStringLiteral("^RespiBAN_\\d{14}\\.txt$"))).isEmpty())
        << recorded.join(u',').toStdString();
    for (const QString& file : recorded) {
        EXPECT_TRUE(QFileInfo::exists(copy.filePath(file)))
            << file.toStdString() << " in " << copy.entryList().join(u',').toStdString();
    }
    QFile file(copy.filePath(book));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << copy.entryList().join(u',').toStdString();
    const auto content = velmora::XlsxReader::parse(file.readAll(), book);
    ASSERT_EQ(content.sheets.size(), 1);
    EXPECT_EQ(content.sheets[0].name, name);
    EXPECT_EQ(sheetRow(content.sheets[0], 0).mid(0, 4),
              (QStringList{"参数", "单位", "参考范围", "整体"}));
    EXPECT_EQ(content.sheets[0].rows.size(), 37);
    EXPECT_EQ(sheetRow(content.sheets[0], 1).value(3), QStringLiteral("14.0000"));

    // Into the session folder's own parent: nothing is copied onto itself, the workbook goes in.
    const QString parent = QFileInfo(folder).absolutePath();
    picked = parent;
    widget->exportData();
    ASSERT_TRUE(waitUntil([&] { return exported.size() == 3; }));
    EXPECT_EQ(toasts().last(), QStringLiteral("数据储存位置: ") + parent);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(book)));
    // Into the session folder itself: no copy into its own inside.
    picked = folder;
    widget->exportData();
    ASSERT_TRUE(waitUntil([&] { return exported.size() == 4; }));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral("/session.json"))));
}

TEST_F(PsyReportWidgetTest, TheReviewPageShowsAStoredReportOrSaysTheDataIsBroken) {
    {
        client::PsyReviewWidget page(QVariant(QStringLiteral("not a report")), services());
        EXPECT_EQ(page.title(), QStringLiteral("报告查看"));
        EXPECT_EQ(page.report(), nullptr);
        bool shown = false;
        for (auto* label : page.findChildren<QLabel*>()) {
            shown |= label->text() == QStringLiteral("数据异常,无法查看");
        }
        EXPECT_TRUE(shown);
    }
    models::UserReport report = reportWith(QString());
    report.text = QStringLiteral("Biosignal-本地数据");
    client::PsyReviewWidget page(QVariant::fromValue(report), services());
    page.resize(1000, 700);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(page.title(), QStringLiteral("Biosignal-本地数据"));
    ASSERT_NE(page.report(), nullptr);
    EXPECT_FALSE(page.report()->isLiveMode());
    bool exportShown = false;
    bool finishShown = false;
    for (auto* b : page.findChildren<QPushButton*>()) {
        exportShown |= b->text() == QStringLiteral("数据导出") && b->isVisible();
        finishShown |= b->text() == QStringLiteral("结束") && b->isVisible();
    }
    EXPECT_FALSE(exportShown) << "no session folder";
    EXPECT_FALSE(finishShown);
    bool empty = false;
    for (auto* label : page.findChildren<QLabel*>()) {
        empty |= label->text() == QStringLiteral("数据不足，无法显示报告") && label->isVisible();
    }
    EXPECT_TRUE(empty);
}

}  // namespace
