#include "client/data/stores/export_row_cells.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "support/print_to.h"

namespace {

using client::ExportRow;
using framework::Json;

QString cell(const ExportRow& row, const QString& key) {
    const Json* value = row.find(key);
    if (!value) return QStringLiteral("<absent>");
    return value->is_string() ? QString::fromStdString(value->get<std::string>())
                              : QString::fromStdString(value->dump());
}

struct QuizCase {
    const char* name;
    QString scores;
    std::optional<QString> results;
    QStringList expected;  // name, node 11, node 12, dim score, dim result
};

class ExportQuizCells : public ::testing::TestWithParam<QuizCase> {};

TEST_P(ExportQuizCells, WritesWhatTheEmbeddedTextsHold) {
    models::QuizMetadata meta;
    meta.jsonId = 5;
    meta.text = QStringLiteral("量表");
    meta.quizList = {{11, QStringLiteral("a")}, {12, QStringLiteral("b")}};
    meta.dimList = {{QStringLiteral("d"), QStringLiteral("维度")}};
    const QList<models::QuizMetadata> quizzes = {meta};
    const client::ExportMetadataIndex index(quizzes, {}, {}, {});
    models::UserQuiz quiz;
    quiz.jsonId = 5;
    quiz.scores = GetParam().scores;
    quiz.results = GetParam().results;
    ExportRow row;
    client::fillQuizRowWithMetadata(quiz, index, row);
    const QStringList got = {cell(row, "quiz_5_name"), cell(row, "quiz_5_node_11"),
                             cell(row, "quiz_5_node_12"), cell(row, "quiz_5_dim_d_score"),
                             cell(row, "quiz_5_dim_d_result")};
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportQuizCells,
    ::testing::Values(QuizCase{"full",
                               R"({"11":{"score":1},"12":{"score":2}})",
                               R"([{"dimId":"d","original":9,"result":"高"}])",
                               {"量表", "1", "2", "9", "高"}},
                      QuizCase{"empty_scores_with_results",
                               "",
                               R"([{"dimId":"d","original":3}])",
                               {"量表", "<absent>", "<absent>", "3", ""}},
                      QuizCase{"missing_and_null_scores",
                               R"({"11":{"score":null}})",
                               std::nullopt,
                               {"量表", "", "", "<absent>", "<absent>"}},
                      QuizCase{"numeric_dim_id",
                               "",
                               R"([{"dimId":7,"original":3}])",
                               {"量表", "<absent>", "<absent>", "", ""}},
                      QuizCase{"scores_not_json_stops",
                               "{not json",
                               R"([{"dimId":"d","original":3}])",
                               {"量表", "<absent>", "<absent>", "<absent>", "<absent>"}},
                      QuizCase{"member_of_wrong_kind_stops",
                               R"({"11":{"score":4},"12":5})",
                               std::nullopt,
                               {"量表", "4", "<absent>", "<absent>", "<absent>"}},
                      QuizCase{"deep_nesting_is_refused",
                               QString(200, QLatin1Char('[')) + QString(200, QLatin1Char(']')),
                               std::nullopt,
                               {"量表", "<absent>", "<absent>", "<absent>", "<absent>"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportRowCells, FormAndTableRowsWriteOnlyWhatTheirMetadataKnows) {
    models::FormMetadata form;
    form.jsonId = 3;
    models::CategoryItemData item;
    item.nodeId = 1;
    form.categories = {item};
    const models::DataTypeMetadataVO deviceType{2, QStringLiteral("血氧"), {}};
    const QList<models::FormMetadata> forms = {form};
    const QList<models::DataTypeMetadataVO> deviceTypes = {deviceType};
    const client::ExportMetadataIndex index({}, forms, {}, deviceTypes);

    models::UserSummary summary;
    summary.jsonId = 3;
    summary.summary =
        R"([{"nodeId":9,"value":1},{"nodeId":1,"value":"a"},{"nodeId":1e87,"value":"x"},)"
        R"({"nodeId":1.0,"value":"b"}])";
    ExportRow row;
    client::fillFormRowWithMetadata(summary, index, row);
    EXPECT_EQ(cell(row, "form_3_node_1"), "b")
        << "the later element wins; a real beyond the integers names none";
    EXPECT_EQ(cell(row, "form_3_node_9"), "<absent>");

    models::TableRow tableRow;
    tableRow.grids = {{QStringLiteral("spo2"), Json(97)}, {QStringLiteral("extra"), Json()}};
    client::fillDeviceHealthRowWithMetadata(tableRow, {2, QStringLiteral("血氧"), {}}, index, row);
    client::fillDeviceHealthRowWithMetadata(tableRow, {3, QStringLiteral("?"), {}}, index, row);
    EXPECT_EQ(cell(row, "device_2_spo2"), "97");
    EXPECT_EQ(cell(row, "device_2_extra"), "") << "every grid is written, null as empty";
    EXPECT_EQ(cell(row, "device_3_spo2"), "<absent>") << "a type without metadata";
}

qint64 localMs(int day, int hour, int minute, int second = 0, int ms = 0) {
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute, second, ms)).toMSecsSinceEpoch();
}

struct RecordTimeCase {
    const char* name;
    QString prop;
    Json value;
    QString expected;
};

void PrintTo(const RecordTimeCase& c, std::ostream* os) { *os << c.name; }

class ExportRecordTimeCells : public ::testing::TestWithParam<RecordTimeCase> {};

// Both table-row writers show a row's record time as a local date-time, the device table's
// "时间" column and the clinical rows' time alike.
TEST_P(ExportRecordTimeCells, ShowTheRecordTimeAsALocalDateTime) {
    const QList<models::DataTypeMetadataVO> types = {{4, QStringLiteral("类型"), {}}};
    const client::ExportMetadataIndex index({}, {}, types, types);
    models::TableRow tableRow;
    tableRow.grids = {{GetParam().prop, GetParam().value}};
    ExportRow row;
    client::fillDeviceHealthRowWithMetadata(tableRow, {4, QStringLiteral("类型"), {}}, index, row);
    client::fillPatientRowWithMetadata(tableRow, {4, QStringLiteral("类型"), {}}, index, row);
    EXPECT_EQ(cell(row, "device_4_" + GetParam().prop), GetParam().expected);
    EXPECT_EQ(cell(row, "patient_4_" + GetParam().prop), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRecordTimeCells,
    ::testing::Values(
        RecordTimeCase{"normal", "recordTime", localMs(1, 8, 30), "2024-05-01 08:30"},
        RecordTimeCase{"last_millisecond_of_a_day", "recordTime", localMs(1, 23, 59, 59, 999),
                       "2024-05-01 23:59"},
        RecordTimeCase{"midnight_starts_the_next_day", "recordTime", localMs(2, 0, 0),
                       "2024-05-02 00:00"},
        RecordTimeCase{"month_boundary", "recordTime", localMs(1, 0, 0) - 1, "2024-04-30 23:59"},
        RecordTimeCase{"zero_is_no_time", "recordTime", 0, ""},
        RecordTimeCase{"below_zero_is_no_time", "recordTime", -60000, ""},
        RecordTimeCase{"missing", "recordTime", Json(), ""},
        RecordTimeCase{"decimal_text", "recordTime",
                       QString::number(localMs(1, 8, 30)).toStdString(), "2024-05-01 08:30"},
        RecordTimeCase{"date_text_as_sent", "recordTime", "2024-05-01 08:00", "2024-05-01 08:00"},
        RecordTimeCase{"timestamp_fallback", "timestamp", localMs(1, 8, 30), "2024-05-01 08:30"},
        RecordTimeCase{"other_props_stay_numbers", "steps", localMs(1, 8, 30),
                       QString::number(localMs(1, 8, 30))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportRowCells, DemographicCellsFallBackFieldByField) {
    models::UserSubject subject;
    subject.name = QStringLiteral("甲");
    subject.gender = 0;
    subject.age = 40;
    subject.subjectNo = QStringLiteral("NO");
    subject.subjectIndex = QStringLiteral("IDX");
    models::OraPatientProfile byNo;
    byNo.weight = 60;
    models::OraPatientProfile byIndex;
    byIndex.height = 170;
    byIndex.weight = 99;
    ExportRow row;
    client::writeDemographicCells(&subject, {{{"NO", byNo}}, {{"IDX", byIndex}}, 2, 0}, row);
    EXPECT_EQ(row.size(), 24);
    EXPECT_EQ(cell(row, "demo_gender"), "") << "gender 0 is neither";
    EXPECT_EQ(cell(row, "demo_age"), "40");
    EXPECT_EQ(cell(row, "profile_height"), "170");
    EXPECT_EQ(cell(row, "profile_weight"), "60");
    // The profile under another patient's index is not the subject's by its number.
    ExportRow crossed;
    client::writeDemographicCells(&subject, {{}, {{"NO", byNo}}, 1, 0}, crossed);
    EXPECT_EQ(cell(crossed, "profile_weight"), "");

    models::OraPatientProfile keyless;
    keyless.sexName = QStringLiteral("女");
    ExportRow absent;
    client::writeDemographicCells(nullptr, {{{"", keyless}}, {}, 1, 0}, absent);
    EXPECT_EQ(cell(absent, "demo_name"), "");
    EXPECT_EQ(cell(absent, "profile_sex"), "女") << "found under the empty key";
    QStringList keys;
    const models::ExportValues cells = absent.takeValues();
    for (auto it = cells.begin(); it != cells.end(); ++it) keys.append(it.key());
    QStringList columns;
    for (const auto& column : client::demographicColumns()) columns.append(column.key);
    columns.sort();
    EXPECT_EQ(keys, columns) << "one cell under every column of the block, in key order";
}

}  // namespace
