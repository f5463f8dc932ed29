#include <gtest/gtest.h>

#include <QSet>

#include "framework/core/clock.h"
#include "framework/core/json/json.h"
#include "models/export/export_config.h"
#include "models/export/export_metadata.h"
#include "models/export/export_requests.h"
#include "models/export/export_result.h"
#include "models/export/export_tables.h"
#include "models/export/table_records.h"
#include "models/export/wide_tables.h"
#include "models/json_literal.h"
#include "support/print_to.h"

namespace {

using framework::Clock;
using framework::Json;

qint64 localMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toMSecsSinceEpoch();
}

class ExportConfigTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::setFixed(std::nullopt); }
};

TEST_F(ExportConfigTest, DefaultsCoverTheSevenDaysBeforeTodayAndToday) {
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(0, 0, 30)));
    const models::ExportConfig early = models::ExportConfig::defaults();
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(23, 59, 30)));
    const models::ExportConfig late = models::ExportConfig::defaults();
    EXPECT_EQ(early, late);
    EXPECT_EQ(early.startTime, localMs(2026, 3, 15) - 604800000);
    EXPECT_EQ(early.endTime, localMs(2026, 3, 15, 23, 59, 59));
    EXPECT_EQ(framework::json::dump(early.toJson()),
              QStringLiteral(R"({"scheme":"timeSeries","format":"excel","startTime":%1,)"
                             R"("endTime":%2,"dataTypes":[],"groupId":-1,)"
                             R"("completionThreshold":0.0,"deduplicate":false})")
                  .arg(early.startTime)
                  .arg(early.endTime));
}

TEST_F(ExportConfigTest, CopyWithReplacesWhatIsGivenAndResetsThreeFields) {
    models::ExportConfig c = models::ExportConfig::defaults();
    c.groupId = 7;
    c.dataTypes = {1, 2};
    c.completionThreshold = 0.5;
    c.deduplicate = true;
    const models::ExportConfig same = c.copyWith();
    EXPECT_EQ(same.groupId, 7);
    EXPECT_EQ(same.startTime, c.startTime);
    EXPECT_TRUE(same.dataTypes.isEmpty());
    EXPECT_EQ(same.completionThreshold, 0.0);
    EXPECT_FALSE(same.deduplicate);

    const models::ExportConfig csv = c.copyWith({}, models::ExportFormat::csv);
    EXPECT_EQ(csv.format, models::ExportFormat::csv);
    EXPECT_EQ(csv.scheme, models::ExportScheme::timeSeries);
    const models::ExportConfig range = c.copyWith({}, {}, 10, 20);
    EXPECT_EQ(range.startTime, 10);
    EXPECT_EQ(range.endTime, 20);
    EXPECT_EQ(models::exportSchemeName(models::ExportScheme::wideSnapshot), "wideSnapshot");
    EXPECT_EQ(models::exportFormatName(models::ExportFormat::json), "json");
}

TEST(ExportColumn, EqualAndHashedByKeyAlone) {
    const models::ExportColumn a{QStringLiteral("hr"), QStringLiteral("心率"), QStringLiteral("a")};
    const models::ExportColumn b{QStringLiteral("hr"), QStringLiteral("HR"), QStringLiteral("b")};
    EXPECT_EQ(a, b);
    EXPECT_EQ(QSet<models::ExportColumn>({a, b}).size(), 1);
    EXPECT_FALSE(a == (models::ExportColumn{QStringLiteral("spo2"), a.displayName, a.category}));
}

TEST(WideTables, ExcelRowsPassValuesOnAndBlankWhatIsMissing) {
    models::SubjectTimeSeriesTable t;
    t.columns = {{QStringLiteral("a"), QStringLiteral("A"), {}},
                 {QStringLiteral("b"), QStringLiteral("B"), {}},
                 {QStringLiteral("never"), QStringLiteral("N"), {}}};
    t.rows = {
        {QDateTime(QDate(2026, 3, 15), QTime(8, 0)),
         {{QStringLiteral("a"), Json(0)}, {QStringLiteral("b"), Json(nullptr)}}},
        {QDateTime(QDate(2026, 3, 15), QTime(9, 0)),
         {{QStringLiteral("a"), Json(false)},
          {QStringLiteral("b"), Json("文本")},
          {QStringLiteral("extra"), Json(1)}}},
        {QDateTime(QDate(2026, 3, 15), QTime(10, 0)),
         {{QStringLiteral("a"), Json(2.5)}, {QStringLiteral("b"), models_test::j(R"({"x":1})")}}}};
    const models::ExcelRows rows = t.toExcelRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QList<QVariant>{"A", "B", "N"}));
    EXPECT_EQ(rows[1][0].typeId(), QMetaType::LongLong) << "numbers stay numbers";
    EXPECT_EQ(rows[1][0].toLongLong(), 0);
    EXPECT_EQ(rows[1][1], QVariant(QString())) << "null is blank";
    EXPECT_EQ(rows[2][0].typeId(), QMetaType::Bool);
    EXPECT_EQ(rows[2][1], QVariant(QStringLiteral("文本")));
    EXPECT_EQ(rows[3][0].toDouble(), 2.5);
    EXPECT_EQ(rows[3][1], QVariant(QStringLiteral(R"({"x":1})")));
    for (int r = 1; r < 4; ++r) EXPECT_EQ(rows[r][2], QVariant(QString()));

    models::CohortWideSnapshotTable empty;
    empty.rows = {{5, QStringLiteral("张"), {}}, {6, QStringLiteral("李"), {}}};
    const models::ExcelRows bare = empty.toExcelRows();
    ASSERT_EQ(bare.size(), 3);
    for (const auto& row : bare) EXPECT_TRUE(row.isEmpty());
    empty.rows.clear();
    EXPECT_EQ(empty.toExcelRows().size(), 1) << "the header only";
}

TEST(WideTables, JsonFormsWriteLocalIsoTimes) {
    models::SubjectTimeSeriesTable t;
    t.subjectId = 5;
    t.subjectNickname = QStringLiteral("张晓明");
    t.generatedAt = QDateTime(QDate(2026, 3, 15), QTime(8, 0, 1, 250));
    t.rows = {{QDateTime(QDate(2026, 3, 15), QTime(7, 0)), {{QStringLiteral("a"), Json(1)}}}};
    EXPECT_EQ(framework::json::dump(t.toJson()),
              R"({"subjectId":5,"subjectNickname":"张晓明","rows":[{"timestamp":)"
              R"("2026-03-15T07:00:00.000","values":{"a":1}}],)"
              R"("generatedAt":"2026-03-15T08:00:01.250"})");

    models::CohortMultiSheetData multi;
    EXPECT_EQ(multi.totalRecords(), 0);
    multi.subjectTables = {t, t};
    EXPECT_EQ(multi.totalRecords(), 2);
    EXPECT_EQ(multi.toJson()["subjectTables"].size(), 2u);

    models::MultiSourceData source;
    const Json s = source.toJson();
    EXPECT_TRUE(s["healthDataList"].is_null());
    EXPECT_EQ(s.begin().key(), "twinId");

    models::ExportResult failed;
    failed.errorMessage = QStringLiteral("磁盘已满");
    failed.durationMs = 12;
    EXPECT_EQ(framework::json::dump(failed.toJson()),
              R"({"success":false,"filePath":null,"fileSize":0,"recordCount":0,)"
              R"("errorMessage":"磁盘已满","durationMs":12})");
}

TEST(TableRecords, ReadCellsByPropertyKey) {
    const models::TableRow row = models::TableRow::fromJson(
        models_test::j(R"({"id":3.9,"grids":[{"prop":"a","value":1},{"prop":"a","value":2},)"
                       R"({"prop":"n","value":null}]})"));
    EXPECT_EQ(row.id, 3);
    EXPECT_EQ(row.getValue(QStringLiteral("a")), Json(1)) << "the first match";
    EXPECT_TRUE(row.getValue(QStringLiteral("n")).is_null());
    EXPECT_TRUE(row.getValue(QStringLiteral("missing")).is_null());

    models::TableRow ordered = models::TableRow::fromJson(
        models_test::j(R"({"grids":[{"prop":"a","value":1},{"prop":"b","value":2}]})"));
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(ordered.getValue(QStringLiteral("a")), Json(1));
        EXPECT_EQ(ordered.getValue(QStringLiteral("b")), Json(2));
    }
    ordered.grids.append({QStringLiteral("a"), Json(3)});
    EXPECT_EQ(ordered.getValue(QStringLiteral("b")), Json(2));
    EXPECT_EQ(ordered.getValue(QStringLiteral("a")), Json(1)) << "a cell added later is second";
    EXPECT_EQ(models::TableRow::fromJson(row.toJson()), row);
    EXPECT_EQ(models::TableRow::fromJson(models_test::j(R"({"id":null,"grids":[]})")).id, 0);

    EXPECT_THROW(models::TableRow::fromJson(models_test::j(R"({"id":1})")),
                 framework::JsonTypeError);
    EXPECT_THROW(models::TableRow::fromJson(models_test::j(R"({"grids":[{"value":1}]})")),
                 framework::JsonTypeError);
    EXPECT_THROW(models::TableHeader::fromJson(models_test::j(R"({"label":"心率"})")),
                 framework::JsonTypeError);
    const models::TableHeader h =
        models::TableHeader::fromJson(models_test::j(R"({"label":"心率","prop":"hr"})"));
    EXPECT_EQ(framework::json::dump(h.toJson()), R"({"label":"心率","prop":"hr"})");
}

TEST(ExportMetadataRecords, ReadStrictlyAndWriteTheirKeys) {
    const Json form = models_test::j(R"({"jsonId":12.0,"text":"表","categories":[]})");
    const models::FormMetadata f = models::FormMetadata::fromJson(form);
    EXPECT_EQ(f.jsonId, 12);
    EXPECT_TRUE(f.categories.isEmpty());
    EXPECT_EQ(models::FormMetadata::fromJson(f.toJson()), f);
    EXPECT_THROW(models::FormMetadata::fromJson(
                     models_test::j(R"({"jsonId":"12","text":"表","categories":[]})")),
                 framework::JsonTypeError);

    const models::QuizMetadata q = models::QuizMetadata::fromJson(
        models_test::j(R"({"jsonId":1,"text":"q","quizList":[{"nodeId":2,"text":"题"}],)"
                       R"("dimList":[{"dimId":"d","text":"维度"}]})"));
    EXPECT_EQ(q.quizList[0].nodeId, 2);
    EXPECT_EQ(models::QuizMetadata::fromJson(q.toJson()), q);

    const models::OraPatientsExportVO p =
        models::OraPatientsExportVO::fromJson(models_test::j(R"({"dataRows":[]})"));
    EXPECT_EQ(p.patIndex, "");
    EXPECT_EQ(p.patIdNo, "");
    EXPECT_EQ(framework::json::dump(p.toJson()), R"({"patIndex":"","patIdNo":"","dataRows":[]})");
    EXPECT_THROW(models::OraPatientsExportVO::fromJson(models_test::j(R"({"patIndex":"1"})")),
                 framework::JsonTypeError);

    const models::OraPatientsExportRequest empty;
    EXPECT_EQ(framework::json::dump(empty.toJson()),
              R"({"pair":[],"startTime":0,"endTime":0,"dataTypes":[],"format":null})");
}

// Device-health types and hospital record types arrive in the same shape.
TEST(ExportMetadataRecords, ADataTypeKeepsItsThreeRequiredKeysInOrder) {
    const char* text = R"({"type":3,"name":"心率","headers":[]})";
    const models::DataTypeMetadataVO type =
        models::DataTypeMetadataVO::fromJson(models_test::j(text));
    EXPECT_EQ(type.type, 3);
    EXPECT_EQ(type.name, "心率");
    EXPECT_EQ(framework::json::dump(type.toJson()), text);
    for (const char* missing : {R"({"name":"心率","headers":[]})", R"({"type":3,"headers":[]})",
                                R"({"type":3,"name":"心率"})"}) {
        SCOPED_TRACE(missing);
        EXPECT_THROW(models::DataTypeMetadataVO::fromJson(models_test::j(missing)),
                     framework::JsonTypeError);
    }
}

}  // namespace
