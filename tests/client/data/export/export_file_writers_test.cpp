#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "client/data/export/export_csv_writer.h"
#include "client/data/export/export_json_writer.h"
#include "client/data/export/export_utils.h"
#include "client/data/export/export_xlsx_writer.h"
#include "framework/platform/workbook/workbook.h"
#include "support/local_time_zone.h"
#include "support/print_to.h"
#include "velmora/core/office/office_archive.h"
#include "velmora/core/office/xlsx_reader.h"

namespace {

using client::ExportCsvWriter;
using client::ExportUtils;
using client::ExportXlsxWriter;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString cellText(const velmora::XlsxContent& content, int sheet, int row, int column) {
    const auto& rows = content.sheets.at(sheet).rows;
    if (row >= rows.size() || column >= rows.at(row).size()) return {};
    const auto& cell = rows.at(row).at(column);
    return cell ? cell->value : QString();
}

models::SubjectTimeSeriesTable timeSeries(qint64 id, QString nickname, int rows) {
    models::SubjectTimeSeriesTable t;
    t.subjectId = id;
    t.subjectNickname = std::move(nickname);
    t.generatedAt = QDateTime(QDate(2024, 3, 12), QTime(9, 30, 5, 7));
    t.columns = {{"timestamp", "时间", "timestamp"},
                 {"q1", "问卷一", "questionnaire"},
                 {"hr", "心率", "health"}};
    for (int i = 0; i < rows; ++i) {
        models::TimeSeriesRow row;
        row.timestamp = QDateTime(QDate(2024, 3, 5 + i), QTime(8, 0));
        row.values["timestamp"] = "2024-03-05";
        row.values["q1"] = i % 2 ? framework::Json("=答") : framework::Json(3.0);
        row.values["hr"] = 72.5 + i;
        t.rows.append(row);
    }
    return t;
}

TEST(ExportCsvWriterTest, QuotesGuardsAndWritesNumbersByteForByte) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const models::ExcelRows rows{
        {QStringLiteral("a"), QStringLiteral("b,c"), QStringLiteral("\"")},
        {QStringLiteral("x\ny"), QStringLiteral("r\rs"), QVariant()},
        {QStringLiteral("x\r=1+1"), QStringLiteral("\r\n"), QStringLiteral("y")},
        {3.0, 2.5, qint64(-7)},
        {true, false, nan},
        {inf, -inf, 0.1},
        {QStringLiteral("=SUM(A1)"), QStringLiteral("-"), QStringLiteral("-5")},
        {QStringLiteral("@me"), QStringLiteral("+1e3"), QStringLiteral("\tx")},
        {QStringLiteral("\r"), QStringLiteral("+"), QStringLiteral("a=b")},
        {QDateTime(QDate(2024, 3, 5), QTime(8, 1, 2, 3)), 1e20, QString()}};
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "a,\"b,c\",\"\"\"\"\n"
        "\"x\ny\",\"r\rs\",\n"
        "\"x\r=1+1\",\"'\r\n\",y\n"
        "3,2.5,-7\n"
        "true,false,NaN\n"
        "Infinity,-Infinity,0.1\n"
        "'=SUM(A1),-,-5\n"
        "'@me,+1e3,'\tx\n"
        "\"'\r\",'+,a=b\n"
        "2024-03-05 08:01:02.003,100000000000000000000,\n";
    EXPECT_EQ(ExportCsvWriter::encode(rows), expected);
    EXPECT_EQ(ExportCsvWriter::encode(models::ExcelRows{}), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(ExportCsvWriter::encode(timeSeries(1, "a", 0)),
              QByteArray("\xEF\xBB\xBF时间,问卷一,心率\n"));
    // Streamed row by row, a table reads as its spreadsheet rows do.
    for (const int rows : {1, 3}) {
        const auto table = timeSeries(1, "a", rows);
        EXPECT_EQ(ExportCsvWriter::encode(table), ExportCsvWriter::encode(table.toExcelRows()));
    }
}

TEST(ExportJsonWriterTest, WritesKeysInOrderWithLocalTimesAndTypedNumbers) {
    const QByteArray json = client::ExportJsonWriter::encode(timeSeries(7, "张三", 1));
    const QByteArray expected = R"({
  "subjectId": 7,
  "subjectNickname": "张三",
  "generatedAt": "2024-03-12T09:30:05.007",
  "columns": [
    {
      "key": "timestamp",
      "displayName": "时间",
      "category": "timestamp"
    },
    {
      "key": "q1",
      "displayName": "问卷一",
      "category": "questionnaire"
    },
    {
      "key": "hr",
      "displayName": "心率",
      "category": "health"
    }
  ],
  "rows": [
    {
      "timestamp": "2024-03-05T08:00:00.000",
      "values": {
        "hr": 72.5,
        "q1": 3.0,
        "timestamp": "2024-03-05"
      }
    }
  ]
})";
    EXPECT_EQ(json, expected);
    models::CohortWideSnapshotTable empty;
    empty.generatedAt = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    EXPECT_EQ(client::ExportJsonWriter::encode(empty), QByteArray(R"({
  "subjectIds": [],
  "generatedAt": "2024-01-01T00:00:00.000",
  "columns": [],
  "rows": []
})"));
}

// The streamed documents read exactly as a whole JSON tree dumped with two-space indentation.
TEST(ExportJsonWriterTest, StreamedDocumentsMatchTheirTreeDumpedWhole) {
    const auto columnsJson = [](const QList<models::ExportColumn>& columns) {
        framework::Json out = framework::Json::array();
        for (const auto& c : columns) {
            out.push_back({{"key", c.key.toStdString()},
                           {"displayName", c.displayName.toStdString()},
                           {"category", c.category.toStdString()}});
        }
        return out;
    };
    const auto valuesJson = [](const models::ExportValues& values) {
        framework::Json out = framework::Json::object();
        for (auto it = values.begin(); it != values.end(); ++it) out[it.key().toStdString()] = *it;
        return out;
    };
    const auto iso = [](const QDateTime& t) {
        return t.toString("yyyy-MM-dd'T'HH:mm:ss.zzz").toStdString();
    };
    models::CohortWideSnapshotTable snapshot;
    snapshot.subjectIds = {3, 4};
    snapshot.generatedAt = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6));
    snapshot.columns = {{"a", "甲", "base"}};
    snapshot.rows = {{3, "三", {{"a", framework::Json::parse(R"({"x":[1,{"y":null}],"z":{}})")}}},
                     {4, "四", {}}};
    framework::Json tree = {{"subjectIds", {3, 4}},
                            {"generatedAt", iso(snapshot.generatedAt)},
                            {"columns", columnsJson(snapshot.columns)},
                            {"rows", framework::Json::array()}};
    for (const auto& row : snapshot.rows) {
        tree["rows"].push_back({{"subjectId", row.subjectId},
                                {"nickname", row.nickname.toStdString()},
                                {"values", valuesJson(row.values)}});
    }
    EXPECT_EQ(client::ExportJsonWriter::encode(snapshot), QByteArray::fromStdString(tree.dump(2)));

    // 20,000 rows take several of the writer's chunks.
    for (const int rows : {3, 20'000}) {
        const auto series = timeSeries(9, "引号\"名", rows);
        framework::Json seriesTree = {{"subjectId", 9},
                                      {"subjectNickname", series.subjectNickname.toStdString()},
                                      {"generatedAt", iso(series.generatedAt)},
                                      {"columns", columnsJson(series.columns)},
                                      {"rows", framework::Json::array()}};
        for (const auto& row : series.rows) {
            seriesTree["rows"].push_back(
                {{"timestamp", iso(row.timestamp)}, {"values", valuesJson(row.values)}});
        }
        EXPECT_EQ(client::ExportJsonWriter::encode(series),
                  QByteArray::fromStdString(seriesTree.dump(2)))
            << rows;
    }
}

// Rows built over a column layout (cells by slot, a repeated column key, keys outside the
// columns, empty texts that cost no storage) write the same bytes as the rows kept by key.
TEST(ExportWritersTest, RowsOverALayoutWriteTheBytesOfRowsKeptByKey) {
    const auto layout = std::make_shared<models::ExportKeyLayout>(
        QList<models::ExportColumn>{{"timestamp", "时间", "timestamp"},
                                    {"q1", "问卷一", "questionnaire"},
                                    {"hr", "心率", "health"},
                                    {"q1", "问卷一again", "questionnaire"},
                                    {"empty", "空", "base"}});
    models::SubjectTimeSeriesTable slotted;
    slotted.subjectId = 4;
    slotted.generatedAt = QDateTime(QDate(2024, 3, 12), QTime(9, 30));
    slotted.columns = layout->columns();
    for (int i = 0; i < 3; ++i) {
        models::ExportValues values(layout);
        values.insert("timestamp", "2024-03-05");
        values.insert("zz_outside", i);
        values.insert("a_outside", "=x");
        if (i != 1) values.insert("q1", i == 0 ? framework::Json("=答") : framework::Json(2.5));
        values.insert("hr", "");
        values.fillAbsentWithEmptyText({layout->slotOf("empty")});
        slotted.rows.append({QDateTime(QDate(2024, 3, 5 + i), QTime(8, 0)), std::move(values)});
    }
    models::SubjectTimeSeriesTable byKey = slotted;
    byKey.columns.detach();
    for (auto& row : byKey.rows) {
        models::ExportValues plain;
        for (auto it = row.values.begin(); it != row.values.end(); ++it)
            plain.insert(it.key(), *it);
        row.values = std::move(plain);
    }
    EXPECT_EQ(ExportCsvWriter::encode(slotted), ExportCsvWriter::encode(byKey));
    EXPECT_EQ(client::ExportJsonWriter::encode(slotted), client::ExportJsonWriter::encode(byKey));
    EXPECT_TRUE(client::ExportJsonWriter::encode(slotted).contains(R"("a_outside": "=x",)"));
    EXPECT_EQ(slotted.toExcelRows(), byKey.toExcelRows());
    const auto workbookParts = [](const models::SubjectTimeSeriesTable& table) {
        ExportXlsxWriter writer;
        velmora::OfficeArchive archive(readAll(writer.writeTimeSeries(table)));
        QByteArray parts;
        for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
            parts += archive.read(part).value_or(QByteArray());
        }
        return parts;
    };
    const QByteArray parts = workbookParts(slotted);
    EXPECT_TRUE(parts.contains("问卷一again"));
    EXPECT_EQ(parts, workbookParts(byKey));
}

TEST(ExportUtilsTest, SheetNamesFileNamesSizesAndDurations) {
    const QString emoji = QStringLiteral("😀");
    const struct {
        QString in, out;
    } names[] = {
        {QStringLiteral("A/B:C_7"), QStringLiteral("A_B_C_7")},
        {QStringLiteral("a\\b*c?d[e]f g\nh"), QStringLiteral("a_b_c_d_e_f_gh")},
        {QString(40, u'x'), QString(31, u'x')},
        {QString(31, u'y'), QString(31, u'y')},
        {QStringLiteral("'引号'"), QStringLiteral("_引号_")},
        {QString(30, u'z') + emoji, QString(30, u'z')},
        {QString(29, u'z') + emoji, QString(29, u'z') + emoji},
        {QString(), QStringLiteral("_")},
        // Line breaks go, as a line feed does; every other control character is replaced.
        {QStringLiteral("张\r\n三"), QStringLiteral("张三")},
        {QStringLiteral("\r王五_9"), QStringLiteral("王五_9")},
        {QStringLiteral("a\tb"), QStringLiteral("a_b")},
        {QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0x7f) + QChar(0x85),
         QStringLiteral("a_b__")},
        {QStringLiteral("\r"), QStringLiteral("_")},
    };
    for (const auto& n : names)
        EXPECT_EQ(ExportUtils::sanitizeSheetName(n.in), n.out) << n.in.toStdString();

    for (const char* zone : {"Asia/Shanghai", "Europe/Berlin"}) {
        testing_support::LocalTimeZone tz(zone);
        const qint64 start = QDateTime(QDate(2024, 3, 5), QTime(0, 0)).toMSecsSinceEpoch();
        const qint64 end = QDateTime(QDate(2024, 3, 12), QTime(23, 59, 59)).toMSecsSinceEpoch();
        const QString name = ExportUtils::generateFileName(QStringLiteral("个人时序数据"),
                                                           models::ExportFormat::excel, start, end);
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^个人时序数据_20240305-20240312_\\d+\\.xlsx$"))
                .match(name)
                .hasMatch())
            << zone << " " << name.toStdString();
        EXPECT_TRUE(ExportUtils::generateFileName("p", models::ExportFormat::csv, start, end)
                        .endsWith(".csv"));
    }

    const std::pair<qint64, const char*> sizes[] = {
        {1023, "1023 B"}, {1024, "1.0 KB"}, {1536000, "1.5 MB"}, {3LL << 30, "3.0 GB"}};
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(ExportUtils::formatFileSize(bytes), text);
    const std::pair<qint64, const char*> durations[] = {
        {999, "999 ms"}, {1500, "1.5 s"}, {61000, "1m 1s"}, {119600, "1m 60s"}};
    for (const auto& [ms, text] : durations) EXPECT_EQ(ExportUtils::formatDuration(ms), text);
}

TEST(ExportXlsxWriterTest, TheSnapshotReadsBackWithItsMetadataWidthsAndTypedCells) {
    models::CohortWideSnapshotTable table;
    table.subjectIds = {1, 2};
    table.generatedAt = QDateTime(QDate(2024, 3, 12), QTime(9, 30));
    table.columns = {{"nickname", "昵称", "base"},
                     {"q1", "问卷一", "questionnaire"},
                     {"at", "时间", "timestamp"},
                     {"flag", "标记", "other"}};
    for (int i = 0; i < 2; ++i) {
        models::CohortSnapshotRow row;
        row.subjectId = i + 1;
        row.nickname = QStringLiteral("被试%1").arg(i);
        row.values["nickname"] = row.nickname.toStdString();
        row.values["q1"] = i ? framework::Json(2.5) : framework::Json(3.0);
        row.values["flag"] = i == 0;
        table.rows.append(row);
    }
    ExportXlsxWriter writer;
    const QByteArray xlsx = readAll(writer.writeSnapshot(table));
    const auto content = velmora::XlsxReader::parse(xlsx, "snapshot.xlsx");
    ASSERT_EQ(content.sheets.size(), 2);
    EXPECT_EQ(content.sheets[0].name, QStringLiteral("小组快照"));
    EXPECT_EQ(content.sheets[1].name, QStringLiteral("元数据"));
    EXPECT_EQ(cellText(content, 0, 0, 1), QStringLiteral("问卷一"));
    EXPECT_EQ(cellText(content, 0, 1, 1), QStringLiteral("3"));
    EXPECT_EQ(content.sheets[0].rows[1][1]->type, velmora::XlsxCellType::number);
    EXPECT_EQ(cellText(content, 0, 2, 1), QStringLiteral("2.5"));
    EXPECT_EQ(cellText(content, 0, 1, 3), QStringLiteral("是"));
    EXPECT_EQ(cellText(content, 0, 2, 3), QStringLiteral("否"));
    EXPECT_EQ(cellText(content, 1, 0, 1), QStringLiteral("2024-03-12 09:30:00"));
    EXPECT_EQ(cellText(content, 1, 2, 0), QStringLiteral("数据类型数量"));
    EXPECT_EQ(cellText(content, 1, 2, 1), QStringLiteral("0"));
    EXPECT_EQ(cellText(content, 1, 4, 1), QStringLiteral("2"));
    velmora::OfficeArchive archive(xlsx);
    const QString sheet = QString::fromUtf8(archive.read("xl/worksheets/sheet1.xml").value_or(""));
    for (const char* width : {"width=\"12", "width=\"25", "width=\"18", "width=\"15"}) {
        EXPECT_TRUE(sheet.contains(QLatin1String(width))) << width;
    }
    // The header is bold, 12 points and centred; the metadata labels bold at 11.
    const QString styles = QString::fromUtf8(archive.read("xl/styles.xml").value_or(""));
    EXPECT_TRUE(styles.contains("<b/><sz val=\"12\"/>")) << styles.toStdString();
    EXPECT_TRUE(styles.contains("<b/><sz val=\"11\"/>"));
    EXPECT_TRUE(styles.contains("horizontal=\"center\""));
    const QString header = sheet.mid(sheet.indexOf("<row r=\"1\""));
    const QString body = sheet.mid(sheet.indexOf("<row r=\"2\""));
    EXPECT_TRUE(header.left(header.indexOf("</row>")).contains(" s=\"")) << "styled header";
    EXPECT_FALSE(body.left(body.indexOf("</row>")).contains(" s=\"1\"")) << "plain rows";
}

TEST(ExportXlsxWriterTest, MultiSheetKeepsClashingNamesApartAndReportsEachSheet) {
    models::CohortMultiSheetData data;
    data.subjectIds = {7, 8, 9};
    data.generatedAt = QDateTime(QDate(2024, 3, 12), QTime(9, 30));
    const QString longName = QString(40, u'长');
    data.subjectTables = {timeSeries(7, "A/B:C", 2), timeSeries(8, longName, 1),
                          timeSeries(9, longName, 0)};
    QList<double> progress;
    ExportXlsxWriter writer;
    const QByteArray xlsx =
        readAll(writer.writeMultiSheet(data, [&](double f) { progress.append(f); }));
    ASSERT_EQ(progress.size(), 3);
    EXPECT_DOUBLE_EQ(progress[0], 0.3);
    EXPECT_DOUBLE_EQ(progress[1], 0.6);
    EXPECT_DOUBLE_EQ(progress[2], 0.9);
    const auto content = velmora::XlsxReader::parse(xlsx, "multi.xlsx");
    ASSERT_EQ(content.sheets.size(), 4);
    EXPECT_EQ(content.sheets[0].name, QStringLiteral("A_B_C_7"));
    EXPECT_EQ(content.sheets[1].name, QString(31, u'长'));
    EXPECT_EQ(content.sheets[2].name, QString(28, u'长') + QStringLiteral("~2"));
    EXPECT_EQ(content.sheets[3].name, QStringLiteral("汇总"));
    EXPECT_EQ(cellText(content, 0, 2, 1), QStringLiteral("=答")) << "a text cell, never a formula";
    EXPECT_EQ(cellText(content, 3, 0, 0), QStringLiteral("小组数据汇总报告"));
    EXPECT_EQ(cellText(content, 3, 4, 1), QStringLiteral("3"));
    EXPECT_EQ(cellText(content, 3, 7, 0), QStringLiteral("1. A/B:C"));
    EXPECT_EQ(cellText(content, 3, 9, 1), QStringLiteral("0 条记录"));

    // A name holding a carriage return or a tab names its tab without them, and the workbook's
    // sheet list holds no control character.
    models::CohortMultiSheetData typed;
    typed.subjectIds = {7, 8};
    typed.subjectTables = {timeSeries(7, "李\r四", 1), timeSeries(8, "\r王\t五", 1)};
    ExportXlsxWriter typedWriter;
    const QByteArray typedXlsx = readAll(typedWriter.writeMultiSheet(typed, {}));
    const auto typedContent = velmora::XlsxReader::parse(typedXlsx, "typed.xlsx");
    ASSERT_EQ(typedContent.sheets.size(), 3);
    EXPECT_EQ(typedContent.sheets[0].name, QStringLiteral("李四_7"));
    EXPECT_EQ(typedContent.sheets[1].name, QStringLiteral("王_五_8"));
    const QByteArray workbookXml =
        velmora::OfficeArchive(typedXlsx).read("xl/workbook.xml").value_or(QByteArray());
    ASSERT_FALSE(workbookXml.isEmpty());
    EXPECT_FALSE(workbookXml.contains('\r')) << workbookXml.toStdString();
    EXPECT_FALSE(workbookXml.contains('\t'));
    EXPECT_FALSE(workbookXml.contains("&#"));

    ExportXlsxWriter names;
    EXPECT_EQ(names.uniqueSheetName("Abc"), "Abc");
    EXPECT_EQ(names.uniqueSheetName("abc"), "abc~2") << "names clash regardless of case";
    EXPECT_EQ(names.uniqueSheetName("ABC"), "ABC~3");
}

// Labels and the summary's subject list go through the same cut as the table's cells: a subject
// name or a column name longer than a cell holds leaves a workbook, never a refusal.
TEST(ExportXlsxWriterTest, EveryOverlongTextOfAWorkbookIsCutWithTheMark) {
    const QString mark = framework::kWorkbookCutMark;
    const QString name = QString(40000, u'名');
    models::CohortMultiSheetData data;
    data.subjectIds = {7};
    data.generatedAt = QDateTime(QDate(2024, 3, 12), QTime(9, 30));
    data.subjectTables = {timeSeries(7, name, 1)};
    data.subjectTables[0].columns[1].displayName = QString(33000, u'列');
    ExportXlsxWriter writer;
    const QByteArray xlsx = readAll(writer.writeMultiSheet(data, {}));
    EXPECT_EQ(writer.cutCells(), 2);
    const auto content = velmora::XlsxReader::parse(xlsx, "multi.xlsx");
    ASSERT_EQ(content.sheets.size(), 2);
    EXPECT_EQ(content.sheets[0].name, QString(31, u'名'));
    const struct {
        const char* what;
        QString cell;
        QString kept;
    } cases[] = {
        {"column name", cellText(content, 0, 0, 1), QString(33000, u'列')},
        {"summary's subject", cellText(content, 1, 7, 0), QStringLiteral("1. ") + name},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cell.size(), framework::kWorkbookCellLimit) << c.what;
        EXPECT_TRUE(c.cell.endsWith(mark)) << c.what;
        EXPECT_TRUE(c.kept.startsWith(c.cell.chopped(mark.size()))) << c.what;
    }
    EXPECT_EQ(cellText(content, 1, 7, 1), QStringLiteral("1 条记录"));
}

TEST(ExportXlsxWriterTest, ALibraryRefusalThrows) {
    models::SubjectTimeSeriesTable table = timeSeries(1, "a", 1);
    for (int i = int(table.columns.size()); i <= 16384; ++i) {
        table.columns.append({QStringLiteral("c%1").arg(i), QStringLiteral("列"), "base"});
    }
    ExportXlsxWriter writer;
    EXPECT_THROW(writer.writeTimeSeries(table), framework::WorkbookError);
}

}  // namespace
