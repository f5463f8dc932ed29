#include "client/stores/export_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "client/data/export/export_api_service.h"
#include "client/data/export/export_service.h"
#include "devserver/dev_database.h"
#include "framework/platform/file_picker.h"
#include "models/api/export_api.h"
#include "models/api/mirror_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using models::ExportFormat;
using models::ExportScheme;
using testing_support::runTask;

// Answers every save dialog with `answer`.
class ScriptedPicker : public framework::FilePicker {
public:
    std::optional<QString> answer;
    QString suggested;
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString) override { co_return answer; }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString name,
                                                     QString) override {
        suggested = name;
        co_return answer;
    }
};

models::UserSubject subject(qint64 id, qint64 userId) {
    models::UserSubject s;
    s.id = id;
    s.userId = userId;
    s.name = id == 5 ? QStringLiteral("张晓明") : QStringLiteral("李思雨");
    s.subjectNo = QStringLiteral("C10%1").arg(id - 4);  // 5 -> C101
    return s;
}

class ExportStoreTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        demo = server->database().demoAccountId();
        picker = std::make_shared<ScriptedPicker>();
        store = std::make_unique<client::ExportStore>(
            std::make_shared<client::ExportApiService>(
                std::make_shared<models::ExportApi>(dioClient),
                std::make_shared<models::MirrorApi>(dioClient)),
            std::make_shared<client::ExportService>(picker));
    }
    void TearDown() override {
        store.reset();
        NetworkTest::TearDown();
    }
    // Two subjects, one questionnaire and one device type, as a snapshot over a wide range.
    void selectTwo() {
        store->setSubjects({subject(5, demo), subject(6, -1)});
        store->setQuizIds({12});
        store->setDeviceHealthDataTypes({1});
        store->updateScheme(ExportScheme::wideSnapshot);
        store->updateTimeRange(0, 4'000'000'000'000);
    }

    qint64 demo = -1;
    std::shared_ptr<ScriptedPicker> picker;
    std::unique_ptr<client::ExportStore> store;
    QTemporaryDir dir;
};

TEST_F(ExportStoreTest, SelectionKeepsOrderAndAccountsOnly) {
    QSignalSpy canExport(store.get(), &client::ExportStore::canExportChanged);
    store->setSubjects({subject(6, -1), subject(5, demo), subject(7, 0)});
    EXPECT_EQ(store->selectedSubjectIds(), (QList<qint64>{6, 5, 7}));
    EXPECT_EQ(store->selectedUserIds(), (QList<qint64>{demo}));
    EXPECT_EQ(store->selectedSubjectsMap().size(), 3);
    EXPECT_FALSE(store->canExport()) << "no data item yet";
    store->setFormIds({3});
    EXPECT_TRUE(store->canExport());
    EXPECT_GE(canExport.count(), 2);
    EXPECT_EQ(store->estimatedFileSize(), "300KB") << "three subjects of a time series";
}

TEST_F(ExportStoreTest, PreviewIsOfferedOnlyForASnapshotInASpreadsheet) {
    selectTwo();
    const std::tuple<ExportScheme, ExportFormat, bool> cases[] = {
        {ExportScheme::wideSnapshot, ExportFormat::excel, true},
        {ExportScheme::wideSnapshot, ExportFormat::csv, true},
        {ExportScheme::wideSnapshot, ExportFormat::json, false},
        {ExportScheme::multiSheet, ExportFormat::excel, false},
        {ExportScheme::timeSeries, ExportFormat::csv, false},
    };
    for (const auto& [scheme, format, expected] : cases) {
        store->updateScheme(scheme);
        store->updateFormat(format);
        EXPECT_EQ(store->canPreview(), expected) << int(scheme) << int(format);
    }
    store->setQuizIds({});
    store->setDeviceHealthDataTypes({});
    EXPECT_FALSE(store->canPreview()) << "nothing to show";
}

TEST_F(ExportStoreTest, AnInvalidEnrolmentWindowIsRefusedAndBlocksUntilCleared) {
    selectTwo();
    store->updateBaseTimeRange(100, 200);
    store->updateBaseTimeRange(300, 200);
    EXPECT_EQ(store->errorMessage(), "入组时间范围无效：开始时间晚于结束时间");
    EXPECT_EQ(store->baseStartTime(), 100);
    EXPECT_FALSE(store->canPreview());
    EXPECT_FALSE(store->canExport());
    runTask(store->generatePreview());
    EXPECT_EQ(store->errorMessage(), "预览条件不满足");
    store->updateBaseTimeRange(300, 0);
    EXPECT_FALSE(store->errorMessage()) << "an open end is always accepted";
    EXPECT_EQ(store->baseEndTime(), 0);
    store->reset();
    EXPECT_TRUE(store->selectedSubjectIds().isEmpty());
    EXPECT_EQ(store->baseStartTime(), 0);
    EXPECT_EQ(store->config().scheme, ExportScheme::timeSeries);
    EXPECT_EQ(store->statusMessage(), "准备就绪");
}

TEST_F(ExportStoreTest, PreviewShowsTheSnapshotOfWhatWasFetched) {
    selectTwo();
    runTask(store->generatePreview());
    ASSERT_FALSE(store->errorMessage()) << store->errorMessage()->toStdString();
    ASSERT_TRUE(store->previewData());
    const client::PreviewData& preview = *store->previewData();
    EXPECT_EQ(preview.totalSubjects, 2);
    EXPECT_EQ(preview.previewCount, 2);
    ASSERT_TRUE(preview.snapshotPreview);
    EXPECT_FALSE(preview.timeSeriesPreview);
    const auto& rows = preview.snapshotPreview->rows;
    EXPECT_EQ(rows[0].subjectId, 5);
    EXPECT_EQ(rows[0].values.value("device_1_heartRate"), "70");
    EXPECT_FALSE(rows[1].values.contains("device_1_heartRate")) << "no account, no device rows";
    EXPECT_EQ(store->statusMessage(), "预览生成完成");
    EXPECT_FALSE(store->isPreviewing());
    EXPECT_EQ(store->deviceHealthMetadataCache().size(), 7) << "the seven types the export reads";
    const auto deviceBody = server->requestsTo("/user/queryMultiDeviceHealthTableRows").last().body;
    EXPECT_EQ(framework::json::dump(deviceBody["userIds"]), QStringLiteral("[%1]").arg(demo));
}

TEST_F(ExportStoreTest, AFailedMetadataFetchFailsThePreview) {
    selectTwo();
    server->injectFault("/user/queryQuizMetadataList", {.envelopeCode = 500, .errorMsg = "坏了"});
    runTask(store->generatePreview());
    ASSERT_TRUE(store->errorMessage());
    EXPECT_TRUE(store->errorMessage()->startsWith("预览生成失败: Exception: 查询问卷元数据失败: "))
        << store->errorMessage()->toStdString();
    EXPECT_FALSE(store->previewData());
    EXPECT_FALSE(store->isPreviewing());
}

TEST_F(ExportStoreTest, AFailedDeviceFetchIsOnlyAWarning) {
    selectTwo();
    server->injectFault("/user/queryMultiDeviceHealthTableRows", {.envelopeCode = 500});
    runTask(store->generatePreview());
    EXPECT_FALSE(store->errorMessage());
    ASSERT_TRUE(store->previewData());
    EXPECT_FALSE(
        store->previewData()->snapshotPreview->rows[0].values.contains("device_1_heartRate"))
        << "an entry-less subject carries no device keys";
}

TEST_F(ExportStoreTest, ExportWritesTheChosenFileAndReportsItsResult) {
    selectTwo();
    store->setPatientDataTypes({1, 99});
    for (ExportFormat format : {ExportFormat::csv, ExportFormat::json}) {
        const QString path = dir.filePath(client::ExportService::extension(format));
        picker->answer = path;
        store->updateFormat(format);
        QSignalSpy progress(store.get(), &client::ExportStore::progressChanged);
        runTask(store->performExport());
        ASSERT_TRUE(store->result());
        ASSERT_TRUE(store->result()->success) << store->result()->errorMessage->toStdString();
        EXPECT_EQ(store->result()->filePath, path);
        EXPECT_EQ(store->result()->recordCount, 2);
        EXPECT_EQ(store->statusMessage(), "导出成功！");
        EXPECT_EQ(store->progress(), 1.0);
        EXPECT_FALSE(store->isExporting());
        EXPECT_GE(progress.count(), 5);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains("1991-04-02")) << "the profile of subject 5 (C101)";
        EXPECT_EQ(store->result()->fileSize, QFileInfo(path).size());
    }
    EXPECT_TRUE(picker->suggested.startsWith("export_"));
    EXPECT_TRUE(picker->suggested.endsWith(".json"));
    EXPECT_EQ(store->patientMetadataCache().size(), 4) << "the four clinical record types";
}

TEST_F(ExportStoreTest, ACancelledOrFailedExportSaysSo) {
    selectTwo();
    picker->answer.reset();
    runTask(store->performExport());
    EXPECT_EQ(store->errorMessage(), "已取消导出");
    EXPECT_EQ(store->statusMessage(), "导出失败");
    EXPECT_FALSE(store->isExporting());

    store->clearResult();
    EXPECT_FALSE(store->errorMessage());
    server->injectFault("/user/queryGroupQuizList", {.envelopeCode = 500, .errorMsg = "坏了"});
    picker->answer = dir.filePath("x.xlsx");
    runTask(store->performExport());
    EXPECT_EQ(store->statusMessage(), "导出出错");
    ASSERT_TRUE(store->errorMessage());
    EXPECT_TRUE(store->errorMessage()->startsWith("Exception: 批量获取多源数据失败: "));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.xlsx")));
}

TEST_F(ExportStoreTest, OneSubjectWithoutAccountFetchesNoDeviceRows) {
    store->setSubjects({subject(6, -1)});
    store->setDeviceHealthDataTypes({1});
    store->setQuizIds({12});
    picker->answer = dir.filePath("one.json");
    store->updateFormat(ExportFormat::json);
    runTask(store->performExport());
    ASSERT_TRUE(store->result() && store->result()->success);
    EXPECT_TRUE(server->requestsTo("/user/queryMultiDeviceHealthTableRows").isEmpty());
    EXPECT_EQ(server->requestsTo("/user/queryUserQuizList").last().body["userId"], -1);
}

}  // namespace
