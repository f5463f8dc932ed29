#include "client/data/export/export_writers.h"

#include <gtest/gtest.h>

#include "support/print_to.h"
#include "velmora/core/office/readers/xlsx_reader.h"

namespace {

using framework::Json;

models::CohortWideSnapshotTable snapshot() {
    models::CohortWideSnapshotTable t;
    t.columns = {{QStringLiteral("subject_id"), QStringLiteral("标号"), QStringLiteral("base")},
                 {QStringLiteral("nickname"), QStringLiteral("昵称, 全名"), QStringLiteral("base")},
                 {QStringLiteral("note"), QStringLiteral("备注"), QStringLiteral("form")}};
    t.subjectIds = {1, 2};
    t.rows = {{1,
               QStringLiteral("a"),
               {{"subject_id", Json(1)},
                {"nickname", Json("=1+2")},
                {"note", Json("说\"好\"")},
                {"hidden", Json("x")}}},
              {2, QStringLiteral("b"), {{"subject_id", Json(-2)}, {"nickname", Json("-3")}}}};
    return t;
}

TEST(ExportWriters, CsvIsQuotedFormulaGuardedUtf8WithBom) {
    const auto encoded = client::encodeExportCsv(snapshot());
    ASSERT_TRUE(encoded.bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(encoded.bytes.mid(3)), QStringLiteral("标号,\"昵称, 全名\",备注\r\n"
                                                                      "1,'=1+2,\"说\"\"好\"\"\"\r\n"
                                                                      "-2,'-3,\r\n"));
    EXPECT_EQ(encoded.recordCount, 2);
}

TEST(ExportWriters, CsvFieldGuardsEveryFormulaLead) {
    for (const char* lead : {"=", "+", "-", "@", "\t", "\r"}) {
        const QString field = client::csvField(QString::fromUtf8(lead) + "SUM(A1)", true);
        EXPECT_TRUE(field.startsWith("'") || field.startsWith("\"'")) << lead;
    }
    EXPECT_EQ(client::csvField(QStringLiteral("-5"), false), "-5") << "numbers stay numbers";
}

TEST(ExportWriters, JsonKeepsColumnsAndEveryRowKey) {
    const auto encoded = client::encodeExportJson(snapshot());
    const Json j = Json::parse(encoded.bytes.toStdString());
    ASSERT_EQ(j["columns"].size(), 3u);
    EXPECT_EQ(j["columns"][1]["displayName"], "昵称, 全名");
    EXPECT_EQ(j["rows"][0]["values"]["hidden"], "x");
    EXPECT_EQ(j["rows"][1]["subjectId"], 2);
}

TEST(ExportWriters, MultiSheetCsvWritesSheetsInTurnAndReportsProgress) {
    models::CohortMultiSheetData sheets;
    models::SubjectTimeSeriesTable sheet;
    sheet.columns = {
        {QStringLiteral("timestamp"), QStringLiteral("结束时间"), QStringLiteral("base")}};
    for (int i = 0; i < 1500; ++i) sheet.rows.append({QDateTime(), {{"timestamp", Json("t")}}});
    sheets.subjectTables = {sheet, sheet};
    QList<double> reports;
    const auto encoded =
        client::encodeExportCsv(sheets, [&reports](double p) { reports.append(p); });
    EXPECT_EQ(encoded.recordCount, 3000);
    EXPECT_EQ(reports, (QList<double>{1000.0 / 3000, 2000.0 / 3000, 1.0}));
    EXPECT_EQ(QString::fromUtf8(encoded.bytes).count(QStringLiteral("结束时间")), 2);
}

TEST(ExportWriters, XlsxWritesOneSheetPerSubjectWithTypedCells) {
    models::CohortMultiSheetData sheets;
    models::SubjectTimeSeriesTable sheet;
    sheet.subjectId = 5;
    sheet.subjectNickname = QStringLiteral("张/三[1]");
    sheet.columns = {{QStringLiteral("a"), QStringLiteral("分数"), QStringLiteral("quiz")},
                     {QStringLiteral("b"), QStringLiteral("备注"), QStringLiteral("form")},
                     {QStringLiteral("c"), QStringLiteral("空"), QStringLiteral("form")}};
    sheet.rows = {{QDateTime(), {{"a", Json(3)}, {"b", Json("=SUM(A1)")}}}};
    sheets.subjectTables = {sheet, sheet};
    const auto encoded = client::encodeExportXlsx(sheets);
    EXPECT_EQ(encoded.recordCount, 2);
    const auto content = velmora::XlsxReader::parse(encoded.bytes, "export.xlsx");
    ASSERT_EQ(content.sheets.size(), 2);
    EXPECT_EQ(content.sheets[0].name, "张_三_1_");
    EXPECT_EQ(content.sheets[1].name, "张_三_1__2");
    const auto& rows = content.sheets[0].rows;
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0]->value, "分数");
    EXPECT_EQ(rows[1][0]->type, velmora::XlsxCellType::number);
    EXPECT_EQ(rows[1][1]->type, velmora::XlsxCellType::string);
    EXPECT_FALSE(rows[1][1]->formula);
    EXPECT_EQ(rows[1][1]->value, "=SUM(A1)");
}

TEST(ExportWriters, XlsxCutsColumnsAtTheSheetLimit) {
    models::CohortWideSnapshotTable wide;
    for (int c = 0; c < 16390; ++c) {
        wide.columns.append(
            {QStringLiteral("k%1").arg(c), QStringLiteral("c%1").arg(c), QStringLiteral("quiz")});
    }
    wide.rows = {{1, QStringLiteral("a"), {{"k16389", Json(1)}}}};
    const auto encoded = client::encodeExportXlsx(wide);
    const auto content = velmora::XlsxReader::parse(encoded.bytes, "wide.xlsx");
    ASSERT_EQ(content.sheets.size(), 1);
    EXPECT_EQ(content.sheets[0].name, "小组快照");
    EXPECT_EQ(content.sheets[0].rows[0].size(), 16384);
    const auto csv = client::encodeExportCsv(wide);
    EXPECT_TRUE(csv.bytes.contains("c16389")) << "CSV is not cut";
}

}  // namespace
