#include "client/data/stores/export_store.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>

#include "client/data/export/export_api_service.h"
#include "client/data/export/export_service.h"
#include "client/data/export/export_utils.h"
#include "client/features/export/widgets/export_progress_section.h"
#include "devserver/dev_database.h"
#include "framework/core/utils/csv_reader.h"
#include "framework/platform/file_picker.h"
#include "models/api/export_api.h"
#include "models/api/mirror_api.h"
#include "models/api/subject_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/core/office/xlsx_reader.h"

namespace {

using models::ExportFormat;
using models::ExportScheme;
using testing_support::runTask;

// Answers every save dialog with `answer`, again and again.
class ScriptedPicker : public framework::FilePicker {
public:
    std::optional<QString> answer;
    QString suggested;
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString, QString) override {
        return give();
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        return give();
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString name,
                                                     QString) override {
        suggested = name;
        return give();
    }

private:
    // A copy: the task's promise takes its value by moving it.
    QCoro::Task<std::optional<QString>> give() {
        std::optional<QString> copy = answer;
        co_return copy;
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
            std::make_shared<client::ExportService>(picker), [this] { return mayExport; });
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

    QString readText(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    qint64 demo = -1;
    bool mayExport = true;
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
    EXPECT_EQ(store->estimatedFileSize(), "300.0 KB") << "three subjects of a time series";
    store->updateScheme(ExportScheme::multiSheet);
    EXPECT_EQ(store->estimatedFileSize(), "1.5 MB");
    store->setSubjects({});
    EXPECT_EQ(store->estimatedFileSize(), "0 B");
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
    runTask(store->performExport());
    EXPECT_EQ(store->errorMessage(), "导出条件不满足");
    EXPECT_FALSE(store->canExport()) << "the refused window still blocks";
    EXPECT_TRUE(server->requestsTo("/user/queryGroupQuizList").isEmpty()) << "nothing asked";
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
    EXPECT_EQ(rows[0].values.value("device_1_heartRate"), "72") << "the newest of three readings";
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
        const QString path = dir.filePath(client::ExportUtils::extension(format));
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
    EXPECT_TRUE(picker->suggested.startsWith("小组快照数据_")) << picker->suggested.toStdString();
    EXPECT_TRUE(picker->suggested.endsWith(".json"));
    EXPECT_EQ(store->patientMetadataCache().size(), 4) << "the four clinical record types";
}

// The export demo's first page as the stand-in lists it: its first two subjects are the
// hospital's patients, the third's subject number is the second's index.
TEST_F(ExportStoreTest, TheDemoProjectsSubjectsCarryOnlyTheirOwnClinicalRowsAndProfiles) {
    models::SubjectApi subjects(dioClient);
    models::SubjectPageFilter filter;
    filter.projectId = 41;
    filter.size = 20;
    const auto page = runTask(subjects.querySubjectPage(1, 0, filter));
    ASSERT_EQ(page.total(), 60);
    ASSERT_TRUE(page.result && page.result->size() == 20);
    store->setSubjects(page.result->mid(0, 3));
    store->setPatientDataTypes({1, 99});
    store->setQuizIds({701});
    store->updateScheme(ExportScheme::wideSnapshot);
    store->updateTimeRange(0, 4'000'000'000'000);
    runTask(store->generatePreview());
    ASSERT_FALSE(store->errorMessage()) << store->errorMessage()->toStdString();
    const auto& rows = store->previewData()->snapshotPreview->rows;
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].values.value("patient_1_diagnosis").is_string());
    EXPECT_TRUE(rows[1].values.value("patient_1_diagnosis").is_string());
    EXPECT_FALSE(rows[2].values.contains("patient_1_diagnosis"))
        << "another patient's index is no key of this subject";
    EXPECT_EQ(rows[0].values.value("profile_birth_date"), "1991-04-02");
    EXPECT_EQ(rows[1].values.value("profile_birth_date"), "1973-09-18");
    EXPECT_EQ(rows[2].values.value("profile_birth_date"), "");

    picker->answer = dir.filePath("demo.csv");
    store->updateFormat(ExportFormat::csv);
    runTask(store->performExport());
    ASSERT_TRUE(store->result() && store->result()->success);
    EXPECT_EQ(store->warnings(), QStringList{"获取患者档案失败（不影响导出）: 1 个患者"});
}

// A time series file as its rows of texts, the header first.
QList<QStringList> readTable(const QString& path, ExportFormat format) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    QList<QStringList> out;
    if (format == ExportFormat::csv) {
        QString text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return framework::CsvReader::readAll(text, framework::CsvReader::lineEndOf(text));
    }
    if (format == ExportFormat::excel) {
        for (const auto& row : velmora::XlsxReader::parse(bytes, "t.xlsx").sheets.value(0).rows) {
            QStringList texts;
            for (const auto& cell : row) texts.append(cell ? cell->value : QString());
            out.append(texts);
        }
        return out;
    }
    const framework::Json doc = framework::json::parse(bytes);
    QStringList header;
    for (const auto& column : doc.at("columns")) {
        header.append(QString::fromStdString(column.at("displayName").get<std::string>()));
    }
    out.append(header);
    for (const auto& row : doc.at("rows")) {
        QStringList texts;
        for (const auto& column : doc.at("columns")) {
            const framework::Json v =
                row.at("values").value(column.at("key").get<std::string>(), framework::Json(""));
            texts.append(v.is_string() ? QString::fromStdString(v.get<std::string>())
                                       : QString::fromStdString(v.dump()));
        }
        out.append(texts);
    }
    return out;
}

// One subject's device and clinical rows over a range that crosses midnight: the device table's
// "时间" column shows each record time as a local date-time in every format, and every clinical
// row of the stand-in is placed at its own time inside the range.
TEST_F(ExportStoreTest, ATimeSeriesShowsDeviceAndClinicalRecordsAtTheirLocalTimes) {
    const QDateTime start(QDate(2024, 5, 1), QTime(23, 58));
    store->setSubjects({subject(5, demo)});
    store->setDeviceHealthDataTypes({1});
    store->setPatientDataTypes({1});
    store->updateScheme(ExportScheme::timeSeries);
    store->updateTimeRange(start.toMSecsSinceEpoch(), start.addDays(1).toMSecsSinceEpoch());
    for (ExportFormat format : {ExportFormat::csv, ExportFormat::excel, ExportFormat::json}) {
        SCOPED_TRACE(client::ExportUtils::extension(format).toStdString());
        const QString path = dir.filePath("series" + client::ExportUtils::extension(format));
        picker->answer = path;
        store->updateFormat(format);
        runTask(store->performExport());
        ASSERT_TRUE(store->result() && store->result()->success)
            << store->errorMessage().value_or("").toStdString();
        const QList<QStringList> table = readTable(path, format);
        ASSERT_FALSE(table.isEmpty());
        const QStringList& header = table.first();
        const qsizetype source = header.indexOf("数据来源");
        const qsizetype end = header.indexOf("结束时间");
        const qsizetype deviceTime = header.indexOf("静态心率 时间");
        const qsizetype visit = header.indexOf("门诊 就诊时间");
        ASSERT_TRUE(source >= 0 && end >= 0 && deviceTime >= 0 && visit >= 0)
            << header.join(u',').toStdString();
        QStringList deviceTimes;
        QStringList clinicalTimes;
        for (const QStringList& row : table.mid(1)) {
            if (row.value(source) == "设备数据") {
                EXPECT_EQ(row.value(deviceTime), row.value(end));
                deviceTimes.append(row.value(deviceTime));
            }
            if (row.value(source) == "临床数据") {
                EXPECT_EQ(row.value(visit), row.value(end)) << "its visit is its record";
                clinicalTimes.append(row.value(end));
            }
        }
        EXPECT_EQ(deviceTimes,
                  (QStringList{"2024-05-01 23:58", "2024-05-01 23:59", "2024-05-02 00:00"}));
        ASSERT_EQ(clinicalTimes.size(), 60) << "every row of the stand-in's one clinical type";
        EXPECT_EQ(clinicalTimes.first(), "2024-05-01 23:58");
        EXPECT_LE(clinicalTimes.last(), "2024-05-02 23:58") << "inside the range";
    }
}

// Closing the save dialog is no failure: the store is ready again, and the next press exports
// with the same choices.
TEST_F(ExportStoreTest, AClosedSaveDialogLeavesTheStoreReadyForTheNextExport) {
    selectTwo();
    picker->answer.reset();
    runTask(store->performExport());
    EXPECT_FALSE(store->errorMessage()) << store->errorMessage().value_or("").toStdString();
    EXPECT_FALSE(store->result());
    EXPECT_EQ(store->statusMessage(), "准备就绪");
    EXPECT_EQ(store->progress(), 0.0);
    EXPECT_FALSE(store->isExporting());
    EXPECT_TRUE(store->canExport());

    picker->answer = dir.filePath("after-cancel.xlsx");
    runTask(store->performExport());
    ASSERT_TRUE(store->result() && store->result()->success)
        << store->errorMessage().value_or("").toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("after-cancel.xlsx")));
}

// A run that failed shows why and blocks nothing: once the backend answers again, the same
// choices preview and export. Only a refused choice blocks until it changes.
TEST_F(ExportStoreTest, AFailedRunShowsWhyAndTheSameChoicesRunAgain) {
    const struct {
        const char* name;
        devserver::Fault fault;
        const char* error;
    } cases[] = {
        {"an error answer",
         {.envelopeCode = 500, .errorMsg = "坏了"},
         "Exception: 批量获取多源数据失败: "},
        // The client sends once more after a dropped connection.
        {"a dropped connection",
         {.closeSocket = true, .times = 2},
         "Exception: 批量获取多源数据失败: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selectTwo();
        const QString path = dir.filePath(QStringLiteral("again-%1.xlsx").arg(c.name));
        picker->answer = path;
        server->injectFault("/user/queryGroupQuizList", c.fault);
        runTask(store->performExport());
        EXPECT_EQ(store->statusMessage(), "导出出错");
        ASSERT_TRUE(store->errorMessage());
        EXPECT_TRUE(store->errorMessage()->startsWith(c.error))
            << store->errorMessage()->toStdString();
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(store->canExport()) << "a failed run blocks nothing";
        EXPECT_TRUE(store->canPreview());

        runTask(store->performExport());
        ASSERT_TRUE(store->result() && store->result()->success)
            << store->errorMessage().value_or("").toStdString();
        EXPECT_FALSE(store->errorMessage());
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(store->selectedSubjectIds(), (QList<qint64>{5, 6})) << "the same choices";

        server->injectFault("/user/queryGroupQuizList", c.fault);
        runTask(store->generatePreview());
        ASSERT_TRUE(store->errorMessage());
        EXPECT_TRUE(store->errorMessage()->startsWith("预览生成失败: "));
        EXPECT_TRUE(store->canPreview());
        runTask(store->generatePreview());
        EXPECT_FALSE(store->errorMessage());
        EXPECT_TRUE(store->previewData());
        store->clearResult();
    }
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

// The demo's workbook of a subject per sheet: each sheet is named after its subject and its
// result rows carry the subject's name, number and the questionnaire's dimension score.
TEST_F(ExportStoreTest, TheDemosWorkbookNamesItsSubjectsAndCarriesTheirScores) {
    models::SubjectApi subjects(dioClient);
    models::SubjectPageFilter filter;
    filter.projectId = 41;
    filter.size = 20;
    const auto page = runTask(subjects.querySubjectPage(1, 0, filter));
    ASSERT_TRUE(page.result && page.result->size() == 20);
    const QList<models::UserSubject> chosen = page.result->mid(3, 3);
    store->setSubjects(chosen);
    store->setQuizIds({701});
    store->updateScheme(ExportScheme::multiSheet);
    store->updateTimeRange(0, 4'000'000'000'000);
    const QString path = dir.filePath("demo.xlsx");
    picker->answer = path;
    runTask(store->performExport());
    ASSERT_TRUE(store->result() && store->result()->success)
        << store->errorMessage().value_or("").toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto content = velmora::XlsxReader::parse(file.readAll(), "demo.xlsx");
    for (const models::UserSubject& s : chosen) {
        SCOPED_TRACE(s.name.toStdString());
        const auto sheet = std::find_if(
            content.sheets.begin(), content.sheets.end(),
            [&](const velmora::XlsxSheet& sh) { return sh.name.startsWith(s.name + u'_'); });
        ASSERT_NE(sheet, content.sheets.end()) << content.plainText.toStdString();
        ASSERT_GE(sheet->rows.size(), 2);
        const auto& header = sheet->rows.first();
        const auto score = std::find_if(header.begin(), header.end(), [](const auto& cell) {
            return cell && cell->value == QStringLiteral("焦虑 得分");
        });
        ASSERT_NE(score, header.end()) << sheet->toPlainText().toStdString();
        const auto& cell = sheet->rows[1][score - header.begin()];
        EXPECT_TRUE(cell && cell->value == QStringLiteral("12"))
            << sheet->toPlainText().toStdString();
        EXPECT_TRUE(sheet->toPlainText().contains(s.name));
    }
}

// Each sheet's start column shows when a result or a summary was begun; a device or clinical
// record has one time only, its end.
TEST_F(ExportStoreTest, TheSheetsOfAWorkbookShowWhenEachResultAndSummaryBegan) {
    store->setSubjects({subject(5, demo), subject(6, -1)});
    store->setQuizIds({12});
    store->setFormIds({801});
    store->setDeviceHealthDataTypes({1});
    store->updateScheme(ExportScheme::multiSheet);
    store->updateTimeRange(0, 4'000'000'000'000);
    const QString path = dir.filePath("began.xlsx");
    picker->answer = path;
    runTask(store->performExport());
    ASSERT_TRUE(store->result() && store->result()->success)
        << store->errorMessage().value_or("").toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto content = velmora::XlsxReader::parse(file.readAll(), "began.xlsx");
    ASSERT_EQ(content.sheets.size(), 3);
    QStringList sources;
    for (const velmora::XlsxSheet& sheet : content.sheets.mid(0, 2)) {
        SCOPED_TRACE(sheet.name.toStdString());
        const auto text = [&](qsizetype row, qsizetype column) {
            const auto& cells = sheet.rows.at(row);
            return column < cells.size() && cells[column] ? cells[column]->value : QString();
        };
        ASSERT_GE(sheet.rows.size(), 3);
        const auto& header = sheet.rows.first();
        ASSERT_TRUE(header.size() > 4 && header[0] && header[1] && header[4]);
        ASSERT_EQ(header[0]->value, "开始时间");
        ASSERT_EQ(header[1]->value, "结束时间");
        ASSERT_EQ(header[4]->value, "数据来源");
        for (qsizetype r = 1; r < sheet.rows.size(); ++r) {
            const QString source = text(r, 4);
            sources.append(source);
            const QDateTime end = QDateTime::fromString(text(r, 1), "yyyy-MM-dd HH:mm");
            ASSERT_TRUE(end.isValid()) << text(r, 1).toStdString();
            if (source == "设备数据") {
                EXPECT_EQ(text(r, 0), "") << "a reading has no start";
            } else {
                EXPECT_EQ(text(r, 0), end.addSecs(-600).toString("yyyy-MM-dd HH:mm"))
                    << source.toStdString() << ": begun ten minutes before it ended";
            }
        }
    }
    EXPECT_TRUE(sources.contains("问卷") && sources.contains("表单") &&
                sources.contains("设备数据"))
        << sources.join(u',').toStdString();
}

TEST_F(ExportStoreTest, AWorkbookExportReportsEachStepAndReadsBack) {
    selectTwo();
    const QString path = dir.filePath("snapshot.xlsx");
    picker->answer = path;
    QList<double> seen;
    QObject::connect(store.get(), &client::ExportStore::progressChanged, store.get(),
                     [&] { seen.append(store->progress()); });
    runTask(store->performExport());
    ASSERT_TRUE(store->result() && store->result()->success)
        << store->errorMessage().value_or("").toStdString();
    const QList<double> expected = {0.1, 0.3, 0.37, 0.4, 0.5, 0.7, 0.94, 0.985, 1.0};
    ASSERT_EQ(seen.size(), expected.size());
    for (qsizetype i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-9) << i;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto content = velmora::XlsxReader::parse(file.readAll(), "snapshot.xlsx");
    ASSERT_EQ(content.sheets.size(), 2);
    EXPECT_EQ(content.sheets[0].name, "小组快照");
    EXPECT_EQ(content.sheets[0].rows.size(), 3) << "the header and two subjects";
    EXPECT_EQ(store->result()->fileSize, QFileInfo(path).size());
}

// The stand-in sends a subject's device rows oldest first; the snapshot file shows the newest.
TEST_F(ExportStoreTest, TheSnapshotFileShowsEachSubjectsNewestDeviceReading) {
    selectTwo();
    const QString path = dir.filePath("newest.xlsx");
    picker->answer = path;
    runTask(store->performExport());
    ASSERT_TRUE(store->result() && store->result()->success)
        << store->errorMessage().value_or("").toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto content = velmora::XlsxReader::parse(file.readAll(), "newest.xlsx");
    ASSERT_FALSE(content.sheets.isEmpty());
    const auto& rows = content.sheets[0].rows;
    ASSERT_GE(rows.size(), 2);
    const auto column = [&](const QString& name) {
        for (qsizetype i = 0; i < rows[0].size(); ++i) {
            if (rows[0][i] && rows[0][i]->value == name) return i;
        }
        return qsizetype(-1);
    };
    const qsizetype rate = column("静态心率 心率");
    const qsizetype time = column("静态心率 时间");
    ASSERT_TRUE(rate >= 0 && time >= 0) << content.plainText.toStdString();
    const auto cell = [&](qsizetype c) {
        return c < rows[1].size() && rows[1][c] ? rows[1][c]->value : QString();
    };
    EXPECT_EQ(cell(rate), "72") << "the third of three readings a minute apart";
    EXPECT_EQ(cell(time), QDateTime::fromMSecsSinceEpoch(2 * 60'000).toString("yyyy-MM-dd HH:mm"));
}

TEST_F(ExportStoreTest, GapsInOptionalDataAreWarningsOfASuccessfulExport) {
    selectTwo();
    store->setPatientDataTypes({1, 99});
    store->setSubjects({subject(5, demo), subject(6, -1), subject(7, -1)});
    server->injectFault("/user/queryMultiDeviceHealthTableRows", {.envelopeCode = 500});
    server->injectFault("/workbench/queryOraPatientProfileSimple", {.envelopeCode = 500});
    picker->answer = dir.filePath("gaps.csv");
    store->updateFormat(ExportFormat::csv);
    runTask(store->performExport());
    ASSERT_TRUE(store->result() && store->result()->success);
    ASSERT_EQ(store->warnings().size(), 2) << store->warnings().join("|").toStdString();
    EXPECT_TRUE(store->warnings()[0].startsWith("获取设备健康数据失败: "));
    EXPECT_EQ(store->warnings()[1], "获取患者档案失败（不影响导出）: 1 个患者");
    store->clearResult();
    EXPECT_TRUE(store->warnings().isEmpty());

    store->setSubjects({subject(6, -1)});
    runTask(store->performExport());
    ASSERT_TRUE(store->result() && store->result()->success);
    EXPECT_EQ(store->warnings(),
              QStringList{"选中的被试没有关联用户账号（userId 无效），无法获取设备健康数据"});
}

TEST_F(ExportStoreTest, ARunKeepsTheSelectionItStartedWith) {
    selectTwo();
    store->setPatientDataTypes({1, 99});
    const QString path = dir.filePath("kept.csv");
    picker->answer = path;
    store->updateFormat(ExportFormat::csv);
    auto running = store->performExport();
    // The run waits for its first answer; the page changes everything meanwhile.
    store->setPatientDataTypes({});
    store->setSubjects({subject(6, -1)});
    store->updateFormat(ExportFormat::json);
    store->updateScheme(ExportScheme::timeSeries);
    runTask(std::move(running));
    ASSERT_TRUE(store->result() && store->result()->success);
    EXPECT_EQ(store->result()->recordCount, 2);
    EXPECT_TRUE(picker->suggested.endsWith(".csv"));
    EXPECT_TRUE(picker->suggested.startsWith("小组快照数据_"));
    const QString text = readText(path);
    EXPECT_TRUE(text.contains("1991-04-02")) << "the profile of the selection the run began with";
}

TEST_F(ExportStoreTest, RefusalsBeforeAndAfterFetching) {
    selectTwo();
    mayExport = false;
    {
        testing_support::ToastRecorder toasts;
        runTask(store->performExport());
        runTask(store->generatePreview());
        EXPECT_EQ(toasts.toasts, (QStringList{"无导出权限", "无导出权限"}));
    }
    EXPECT_FALSE(store->result());
    EXPECT_FALSE(store->previewData());
    EXPECT_TRUE(server->requestsTo("/user/queryGroupQuizList").isEmpty()) << "nothing asked";

    mayExport = true;
    store->updateScheme(ExportScheme::multiSheet);
    store->updateFormat(ExportFormat::csv);
    picker->answer = dir.filePath("multi.csv");
    runTask(store->performExport());
    EXPECT_EQ(store->errorMessage(), "Exception: 多Sheet数据仅支持Excel格式导出");
    EXPECT_EQ(store->statusMessage(), "导出失败");
    EXPECT_FALSE(server->requestsTo("/user/queryGroupQuizList").isEmpty()) << "fetched first";
    EXPECT_TRUE(picker->suggested.isEmpty()) << "no dialog";
    EXPECT_FALSE(QFile::exists(dir.filePath("multi.csv")));
}

TEST_F(ExportStoreTest, TheProgressSectionShowsTheOutcomeAndItsGaps) {
    client::ExportProgressSection section(*store);
    EXPECT_TRUE(section.isHidden()) << "nothing to show yet";
    selectTwo();
    store->setPatientDataTypes({1, 99});
    store->setSubjects({subject(5, demo), subject(6, -1), subject(7, -1)});
    server->injectFault("/workbench/queryOraPatientProfileSimple", {.envelopeCode = 500});
    picker->answer = dir.filePath("shown.json");
    store->updateFormat(ExportFormat::json);
    runTask(store->performExport());
    ASSERT_TRUE(store->result() && store->result()->success);
    EXPECT_FALSE(section.isHidden());
    EXPECT_FALSE(section.successPanel()->isHidden());
    const QStringList items = section.resultItems();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], "文件路径: " + dir.filePath("shown.json"));
    EXPECT_EQ(items[1],
              "文件大小: " + client::ExportUtils::formatFileSize(store->result()->fileSize));
    EXPECT_EQ(items[2], "记录数量: 3");
    EXPECT_TRUE(items[3].startsWith("导出耗时: "));
    EXPECT_EQ(section.warningsLabel()->text(), "获取患者档案失败（不影响导出）: 1 个患者");
    EXPECT_EQ(section.statusLabel()->text(), "导出成功！");
    section.closeButton()->click();
    EXPECT_EQ(store->statusMessage(), "准备就绪");
    EXPECT_TRUE(section.isHidden());

    server->injectFault("/user/queryGroupQuizList", {.envelopeCode = 500, .errorMsg = "坏了"});
    runTask(store->performExport());
    EXPECT_FALSE(section.isHidden());
    EXPECT_TRUE(section.successPanel()->isHidden());
    EXPECT_FALSE(section.errorLabel()->isHidden());
    EXPECT_TRUE(section.errorLabel()->text().startsWith("Exception: 批量获取多源数据失败: "));

    picker->answer.reset();
    runTask(store->performExport());
    EXPECT_TRUE(section.isHidden()) << "a closed save dialog leaves nothing to report";
}

}  // namespace
