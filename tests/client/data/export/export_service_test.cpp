#include "client/data/export/export_service.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "client/data/export/export_csv_writer.h"
#include "client/data/export/export_json_writer.h"
#include "client/data/export/export_xlsx_writer.h"
#include "framework/platform/file_picker.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/core/office/xlsx_reader.h"

namespace {

using models::ExportFormat;
using models::ExportScheme;

// Answers every save dialog with `answer` and remembers what it was asked.
class SavePicker : public framework::FilePicker {
public:
    std::optional<QString> answer;
    QString title;
    QString suggested;
    int asked = 0;
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString, QString) override {
        return give();
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        return give();
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString t, QString name,
                                                     QString) override {
        ++asked;
        title = t;
        suggested = name;
        return give();
    }

private:
    QCoro::Task<std::optional<QString>> give() {
        std::optional<QString> copy = answer;
        co_return copy;
    }
};

models::SubjectTimeSeriesTable seriesTable(qint64 id, int rows) {
    models::SubjectTimeSeriesTable t;
    t.subjectId = id;
    t.subjectNickname = QStringLiteral("被试%1").arg(id);
    t.generatedAt = QDateTime(QDate(2024, 3, 12), QTime(9, 0));
    t.columns = {{"q", "问卷", "questionnaire"}, {"note", "备注", "base"}};
    for (int i = 0; i < rows; ++i) {
        t.rows.append({QDateTime(QDate(2024, 3, 5), QTime(8, i)),
                       {{"q", framework::Json(i + 0.5)}, {"note", framework::Json("=答")}}});
    }
    return t;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ExportServiceTest : public testing::Test {
protected:
    models::ExportResult run(client::WideTable table, ExportScheme scheme, ExportFormat format) {
        models::ExportConfig config = models::ExportConfig::defaults();
        config.scheme = scheme;
        config.format = format;
        progress.clear();
        return testing_support::runTask(service.exportTable(
            std::move(table), config, [this](double p) { progress.append(p); }));
    }

    QTemporaryDir dir;
    std::shared_ptr<SavePicker> picker = std::make_shared<SavePicker>();
    client::ExportService service{picker};
    QList<double> progress;
};

TEST_F(ExportServiceTest, WritesTheChosenFileAndReportsEachStep) {
    const QString path = dir.filePath("series.csv");
    picker->answer = path;
    const auto table = seriesTable(7, 3);
    const auto result = run(table, ExportScheme::timeSeries, ExportFormat::csv);
    ASSERT_TRUE(result.success) << result.errorMessage.value_or("").toStdString();
    EXPECT_EQ(result.filePath, path);
    EXPECT_EQ(result.recordCount, 3);
    EXPECT_EQ(fileBytes(path), client::ExportCsvWriter::encode(table));
    EXPECT_EQ(result.fileSize, fileBytes(path).size());
    EXPECT_EQ(progress, (QList<double>{0.8, 0.95, 1.0}));
    EXPECT_EQ(picker->title, "选择保存位置");
    EXPECT_TRUE(picker->suggested.startsWith("个人时序数据_")) << picker->suggested.toStdString();
    EXPECT_TRUE(picker->suggested.endsWith(".csv"));

    // A JSON document of several megabytes reaches the file whole.
    const auto large = seriesTable(7, 30'000);
    picker->answer = dir.filePath("series.json");
    const auto json = run(large, ExportScheme::timeSeries, ExportFormat::json);
    ASSERT_TRUE(json.success) << json.errorMessage.value_or("").toStdString();
    const QByteArray written = fileBytes(*picker->answer);
    EXPECT_GT(written.size(), 3 << 20);
    EXPECT_EQ(written, client::ExportJsonWriter::encode(large));
    EXPECT_EQ(json.fileSize, written.size());

    models::CohortMultiSheetData sheets;
    sheets.subjectIds = {1, 2, 3};
    sheets.subjectTables = {seriesTable(1, 2), seriesTable(2, 1), seriesTable(3, 0)};
    picker->answer = dir.filePath("multi.xlsx");
    const auto multi = run(sheets, ExportScheme::multiSheet, ExportFormat::excel);
    ASSERT_TRUE(multi.success) << multi.errorMessage.value_or("").toStdString();
    EXPECT_EQ(multi.recordCount, 3);
    ASSERT_EQ(progress.size(), 5);
    const double expected[] = {0.3, 0.6, 0.9, 0.95, 1.0};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(progress[i], expected[i], 1e-12) << i;
    const auto content = velmora::XlsxReader::parse(fileBytes(*picker->answer), "multi.xlsx");
    ASSERT_EQ(content.sheets.size(), 4);
    EXPECT_EQ(content.sheets[3].name, "汇总");
    EXPECT_TRUE(picker->suggested.startsWith("小组多Sheet数据_"));
}

TEST_F(ExportServiceTest, RefusalsAndFailuresComeBackAsFailedResults) {
    models::CohortMultiSheetData sheets;
    sheets.subjectTables = {seriesTable(1, 1)};
    picker->answer = dir.filePath("never.json");
    for (const ExportFormat format : {ExportFormat::json, ExportFormat::csv}) {
        const auto refused = run(sheets, ExportScheme::multiSheet, format);
        EXPECT_FALSE(refused.success);
        EXPECT_EQ(refused.errorMessage, "Exception: 多Sheet数据仅支持Excel格式导出");
        EXPECT_EQ(refused.fileSize, 0);
        EXPECT_EQ(refused.recordCount, 0);
        EXPECT_FALSE(refused.filePath);
        EXPECT_FALSE(refused.cancelled) << "a refusal is a failure";
    }
    EXPECT_EQ(picker->asked, 0) << "no dialog for a refused table";

    picker->answer.reset();
    const auto cancelled = run(seriesTable(1, 2), ExportScheme::timeSeries, ExportFormat::json);
    EXPECT_EQ(cancelled.errorMessage, "Exception: 用户取消保存");
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.recordCount, 0);

    // More columns than a sheet holds: the library refuses, the old file stays as it was.
    const QString path = dir.filePath("kept.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    picker->answer = path;
    auto tooWide = seriesTable(1, 1);
    for (int i = int(tooWide.columns.size()); i <= 16384; ++i) {
        tooWide.columns.append({QStringLiteral("c%1").arg(i), QStringLiteral("列"), "base"});
    }
    const auto failed = run(tooWide, ExportScheme::timeSeries, ExportFormat::excel);
    EXPECT_FALSE(failed.success);
    ASSERT_TRUE(failed.errorMessage);
    EXPECT_FALSE(failed.errorMessage->isEmpty());
    EXPECT_FALSE(failed.errorMessage->startsWith("Exception: ")) << "the library's own text";
    EXPECT_EQ(fileBytes(path), "old");
}

TEST_F(ExportServiceTest, TextsLongerThanACellAreCutAndSaidOnce) {
    auto table = seriesTable(1, 3);
    table.rows[0].values["note"] = std::string(40000, 'x');
    // A surrogate pair straddling the cut is not split.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    table.rows[1].values["note"] = (QString(32760, u'y') + emoji.repeated(5)).toStdString();
    table.rows[2].values["note"] = QString(framework::kWorkbookCellLimit, u'z')
                                       .toStdString();  // exactly at the limit: kept whole
    picker->answer = dir.filePath("cut.xlsx");
    const auto result = run(table, ExportScheme::timeSeries, ExportFormat::excel);
    ASSERT_TRUE(result.success) << result.errorMessage.value_or("").toStdString();
    ASSERT_EQ(result.warnings.size(), 1) << "one line for every cut cell";
    EXPECT_EQ(result.warnings[0],
              QStringLiteral("2 个单元格超过 32767 个字符，已截断并以“…（已截断）”结尾"));
    const auto content = velmora::XlsxReader::parse(fileBytes(*picker->answer), "cut.xlsx");
    const auto note = [&](int row) { return content.sheets[0].rows.at(row).at(1)->value; };
    const QString mark = framework::kWorkbookCutMark;
    EXPECT_EQ(note(1), QString(32767 - mark.size(), u'x') + mark);
    EXPECT_TRUE(note(2).endsWith(mark));
    EXPECT_LE(note(2).size(), 32767);
    EXPECT_FALSE(note(2).chopped(mark.size()).back().isHighSurrogate());
    EXPECT_EQ(note(3), QString(32767, u'z'));

    picker->answer = dir.filePath("whole.csv");
    EXPECT_TRUE(run(table, ExportScheme::timeSeries, ExportFormat::csv).warnings.isEmpty())
        << "a CSV file has no cell limit";
}

}  // namespace
