#include "client/data/stores/export_store_tables.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/core/errors.h"
#include "support/print_to.h"

namespace {

using client::WideTableInput;
using framework::Json;
using models::ExportScheme;

const qint64 kT0 = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).toMSecsSinceEpoch();
constexpr qint64 kMinute = 60'000;

models::UserSubject subject(qint64 id, qint64 userId, QString subjectNo, QString subjectIndex) {
    models::UserSubject s;
    s.id = id;
    s.userId = userId;
    s.name = QStringLiteral("被试%1").arg(id);
    s.gender = id % 3;  // 0, 1, 2
    s.age = 30;
    if (!subjectNo.isEmpty()) s.subjectNo = subjectNo;
    if (!subjectIndex.isEmpty()) s.subjectIndex = subjectIndex;
    s.subjectNum = QStringLiteral("S%1").arg(id);
    return s;
}

models::UserQuiz quiz(qint64 twinId, qint64 userId, qint64 jsonId, qint64 createTime,
                      QString scores, std::optional<QString> results = std::nullopt) {
    models::UserQuiz q;
    q.twinId = twinId;
    q.userId = userId;
    q.jsonId = jsonId;
    q.createTime = createTime;
    q.startTime = createTime - kMinute;
    q.scores = std::move(scores);
    q.results = std::move(results);
    return q;
}

models::UserSummary summary(qint64 twinId, qint64 jsonId, qint64 createTime, QString text) {
    models::UserSummary s;
    s.twinId = twinId;
    s.jsonId = jsonId;
    s.createTime = createTime;
    s.summary = std::move(text);
    return s;
}

models::TableRow tableRow(std::initializer_list<std::pair<const char*, Json>> cells) {
    models::TableRow row;
    for (const auto& [prop, value] : cells) row.grids.append({QString::fromUtf8(prop), value});
    return row;
}

models::QuizMetadata quizMeta() {
    models::QuizMetadata m;
    m.jsonId = 12;
    m.text = QStringLiteral("焦虑量表");
    m.quizList = {{11, QStringLiteral("紧张")}, {12, QStringLiteral("担忧")}};
    m.dimList = {{QStringLiteral("1"), QStringLiteral("焦虑")}};
    return m;
}

models::FormMetadata formMeta() {
    models::FormMetadata m;
    m.jsonId = 3;
    m.text = QStringLiteral("基线表");
    models::CategoryItemData height;
    height.nodeId = 1;
    height.text = QStringLiteral("身高");
    models::CategoryItemData longText;
    longText.nodeId = 2;
    longText.text = QString(60, QLatin1Char('x'));
    models::CategoryItemData unnamed;
    unnamed.nodeId = 4;
    m.categories = {height, longText, unnamed};
    return m;
}

models::DataTypeMetadataVO deviceMeta() {
    return {1,
            QStringLiteral("心率"),
            {{QStringLiteral("时间"), QStringLiteral("recordTime")},
             {QStringLiteral("心率"), QStringLiteral("heartRate")}}};
}

models::DataTypeMetadataVO patientMeta() {
    return {1,
            QStringLiteral("门诊记录"),
            {{QStringLiteral("时间"), QStringLiteral("recordTime")},
             {QStringLiteral("诊断"), QStringLiteral("diagnosis")}}};
}

client::PatientExportData patient(QString patIndex, QString patIdNo, QString diagnosis,
                                  qint64 time) {
    models::OraPatientExportVO table{1,
                                     QStringLiteral("门诊记录"),
                                     {tableRow({{"recordTime", time}, {"diagnosis", diagnosis}})}};
    return {patIndex, patIdNo, {table}};
}

client::DeviceHealthExportData device(qint64 userId, qint64 heartRate, qint64 time) {
    models::DeviceHealthExportVO table{
        1, QStringLiteral("心率"), {tableRow({{"recordTime", time}, {"heartRate", heartRate}})}};
    return {userId, {table}};
}

models::MultiSourceData source(qint64 twinId, qint64 userId) {
    models::MultiSourceData s;
    s.twinId = twinId;
    s.userId = userId;
    s.nickname = QStringLiteral("昵称%1").arg(twinId);
    s.code = QStringLiteral("C%1").arg(twinId);
    return s;
}

QString text(const models::ExportValues& values, const char* key) {
    const framework::Json* cell = values.find(QString::fromUtf8(key));
    if (!cell) return QStringLiteral("<absent>");
    return cell->is_string() ? QString::fromStdString(cell->get<std::string>())
                             : QString::fromStdString(cell->dump());
}

// Two subjects whose keys cross: subject 1's number is subject 2's index.
WideTableInput crossedKeys(ExportScheme scheme) {
    WideTableInput in;
    in.scheme = scheme;
    in.startTime = kT0 - 60 * kMinute;
    in.endTime = kT0 + 60 * kMinute;
    in.selectedSubjectIds = {1, 2, 3};
    in.selectedSubjectsMap = {{1, subject(1, 101, QStringLiteral("K"), QStringLiteral("I1"))},
                              {2, subject(2, 0, QString(), QStringLiteral("K"))},
                              {3, subject(3, 103, QString(), QString())}};
    in.sources = {source(1, 101), source(2, 0), source(3, 103)};
    in.quizMetadata = {quizMeta()};
    in.formMetadata = {formMeta()};
    in.deviceMetadata = {deviceMeta()};
    in.patientMetadata = {patientMeta()};
    in.patientData = {patient(QStringLiteral("K"), QString(), QStringLiteral("二号诊断"), kT0),
                      patient(QString(), QStringLiteral("K"), QStringLiteral("一号诊断"), kT0)};
    in.deviceData = {device(101, 70, kT0 + kMinute), device(999, 99, kT0 + kMinute)};
    return in;
}

TEST(ExportWideTables, SnapshotColumnsComeInTheirFixedOrder) {
    WideTableInput in = crossedKeys(ExportScheme::wideSnapshot);
    in.selectedPatientDataTypes = {99};
    const auto table = std::get<models::CohortWideSnapshotTable>(client::buildWideTable(in));
    QStringList keys;
    for (const auto& c : table.columns) keys.append(c.key);
    ASSERT_EQ(keys.size(), 4 + 24 + 3 + (1 + 2 + 2 + 2) + (3 + 2) + 2 + 2);
    EXPECT_EQ(keys.mid(0, 5),
              (QStringList{"subject_id", "nickname", "subject_num", "subject_index", "demo_name"}));
    EXPECT_EQ(keys.mid(28, 3), (QStringList{"quiz_count", "summary_count", "total_records"}));
    EXPECT_EQ(keys.mid(31, 7),
              (QStringList{"quiz_12_name", "quiz_12_dim_1_score", "quiz_12_dim_1_result",
                           "quiz_12_node_11", "quiz_12_node_12", "quiz_12_start_time",
                           "quiz_12_timestamp"}));
    EXPECT_EQ(keys.mid(38, 5), (QStringList{"form_3_node_1", "form_3_node_2", "form_3_node_4",
                                            "form_3_start_time", "form_3_timestamp"}));
    EXPECT_EQ(keys.mid(43), (QStringList{"device_1_recordTime", "device_1_heartRate",
                                         "patient_1_recordTime", "patient_1_diagnosis"}));
    EXPECT_EQ(table.columns[32].displayName, "焦虑 得分");
    EXPECT_EQ(table.columns[34].displayName, "紧张") << "snapshot questions by their own text";
    EXPECT_EQ(table.columns[39].displayName, QString(47, QLatin1Char('x')) + "...");
    EXPECT_EQ(table.columns[40].displayName, "未命名");
    EXPECT_EQ(table.columns[44].displayName, "静态心率 心率");
    EXPECT_EQ(table.columns[46].displayName, "门诊 诊断");
    EXPECT_EQ(table.columns[43].category, "device_health");
    EXPECT_TRUE(table.dataTypes.isEmpty());
}

TEST(ExportWideTables, SnapshotRowsCarryOnlyTheSubjectsOwnRecords) {
    WideTableInput in = crossedKeys(ExportScheme::wideSnapshot);
    in.sources[0].quizList = {
        quiz(1, 101, 12, kT0, R"({"11":{"score":2}})"),
        quiz(1, 101, 12, kT0 + kMinute, R"({"11":{"score":3},"12":{"score":null}})"),
        quiz(1, 101, 77, kT0, "{}")};  // not selected: counted only
    in.sources[0].summaryList = {summary(1, 3, kT0, R"([{"nodeId":1,"value":172}])")};
    const auto table = std::get<models::CohortWideSnapshotTable>(client::buildWideTable(in));
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.subjectIds, (QList<qint64>{1, 2, 3}));

    const auto& first = table.rows[0].values;
    EXPECT_EQ(text(first, "quiz_12_node_11"), "3") << "the newest result";
    EXPECT_EQ(text(first, "quiz_12_node_12"), "");
    EXPECT_EQ(text(first, "quiz_count"), "3");
    EXPECT_EQ(text(first, "total_records"), "4");
    EXPECT_EQ(text(first, "form_3_node_1"), "172");
    EXPECT_EQ(text(first, "quiz_12_timestamp"), "2026-03-01 08:01");
    EXPECT_EQ(text(first, "device_1_heartRate"), "70");
    EXPECT_EQ(text(first, "patient_1_diagnosis"), "一号诊断") << "matched by subject number";

    const auto& second = table.rows[1].values;
    EXPECT_EQ(text(second, "patient_1_diagnosis"), "二号诊断") << "matched by subject index";
    EXPECT_EQ(text(second, "device_1_heartRate"), "<absent>") << "no account, no device keys";
    EXPECT_EQ(text(second, "quiz_12_name"), "");
    EXPECT_EQ(text(second, "quiz_12_start_time"), "");

    const auto& third = table.rows[2].values;
    EXPECT_EQ(text(third, "patient_1_diagnosis"), "<absent>") << "no keys, no clinical rows";
    EXPECT_EQ(text(third, "device_1_heartRate"), "<absent>") << "its account has no entry";
}

// The snapshot shows a subject's latest reading of each device type, whatever order the
// server sends its rows in; a row without a time is older than any timed row.
TEST(ExportWideTables, SnapshotTakesTheNewestDeviceRowInAnyOrder) {
    const auto reading = [](qint64 heartRate, std::optional<qint64> time) {
        return time ? tableRow({{"recordTime", *time}, {"heartRate", heartRate}})
                    : tableRow({{"heartRate", heartRate}});
    };
    const struct {
        const char* name;
        QList<models::TableRow> rows;
        const char* heartRate;
    } cases[] = {
        {"oldest first",
         {reading(70, kT0), reading(71, kT0 + kMinute), reading(72, kT0 + 2 * kMinute)},
         "72"},
        {"newest first",
         {reading(72, kT0 + 2 * kMinute), reading(71, kT0 + kMinute), reading(70, kT0)},
         "72"},
        {"shuffled",
         {reading(71, kT0 + kMinute), reading(72, kT0 + 2 * kMinute), reading(70, kT0)},
         "72"},
        {"an untimed row", {reading(60, std::nullopt), reading(70, kT0)}, "70"},
        {"equal times keep the first", {reading(70, kT0), reading(71, kT0)}, "70"},
        {"none timed", {reading(60, std::nullopt), reading(61, std::nullopt)}, "60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WideTableInput in = crossedKeys(ExportScheme::wideSnapshot);
        in.deviceData = {{101, {{1, QStringLiteral("心率"), c.rows}}}};
        const auto table = std::get<models::CohortWideSnapshotTable>(client::buildWideTable(in));
        EXPECT_EQ(text(table.rows[0].values, "device_1_heartRate"), c.heartRate);
    }
}

TEST(ExportWideTables, SnapshotWithoutSourcesHasColumnsAndNoRows) {
    WideTableInput in = crossedKeys(ExportScheme::wideSnapshot);
    in.sources.clear();
    const auto table = std::get<models::CohortWideSnapshotTable>(client::buildWideTable(in));
    EXPECT_FALSE(table.columns.isEmpty());
    EXPECT_TRUE(table.rows.isEmpty());
    EXPECT_TRUE(table.subjectIds.isEmpty());
}

TEST(ExportWideTables, MultiSheetGivesEachSubjectItsOwnDeviceAndClinicalRows) {
    WideTableInput in = crossedKeys(ExportScheme::multiSheet);
    const auto table = std::get<models::CohortMultiSheetData>(client::buildWideTable(in));
    ASSERT_EQ(table.subjectTables.size(), 3);
    EXPECT_EQ(table.subjectIds, (QList<qint64>{1, 2, 3}));
    EXPECT_TRUE(table.dataTypes.isEmpty());

    const auto& first = table.subjectTables[0];
    ASSERT_EQ(first.rows.size(), 2);
    EXPECT_EQ(text(first.rows[0].values, "data_source"), "临床数据");
    EXPECT_EQ(text(first.rows[0].values, "patient_1_diagnosis"), "一号诊断");
    EXPECT_EQ(text(first.rows[1].values, "data_source"), "设备数据");
    EXPECT_EQ(text(first.rows[1].values, "device_1_heartRate"), "70");
    EXPECT_EQ(first.rows[1].timestamp.time().second(), 0);

    const auto& second = table.subjectTables[1];
    ASSERT_EQ(second.rows.size(), 1) << "its own clinical row and no one's device rows";
    EXPECT_EQ(text(second.rows[0].values, "patient_1_diagnosis"), "二号诊断");
    EXPECT_TRUE(table.subjectTables[2].rows.isEmpty());
    EXPECT_EQ(first.columns, second.columns);
}

TEST(ExportWideTables, TimeSeriesKeepsRecordsInRangeInStableTimeOrder) {
    WideTableInput in = crossedKeys(ExportScheme::timeSeries);
    in.selectedPatientDataTypes = {99};
    auto& s = in.sources[0];
    s.quizList = {quiz(1, 101, 12, kT0, R"({"11":{"score":1}})",
                       R"([{"dimId":1,"original":5},{"dimId":"1","original":7,"result":"中"}])"),
                  quiz(1, 101, 12, kT0, R"({"11":{"score":2}})"),
                  quiz(1, 101, 12, in.endTime + 1, "{}"),      // after the range
                  quiz(1, 101, 99, kT0 + 2 * kMinute, "{}")};  // no metadata
    s.summaryList = {summary(1, 3, kT0 - kMinute, R"([{"nodeId":"1","value":1},{"nodeId":1}])")};
    in.profiles.byIdNo[QStringLiteral("K")].sexName = QStringLiteral("男");
    const auto table = std::get<models::SubjectTimeSeriesTable>(client::buildWideTable(in));

    QStringList sources;
    for (const auto& row : table.rows) sources.append(text(row.values, "data_source"));
    EXPECT_EQ(sources, (QStringList{"表单", "问卷", "问卷", "临床数据", "设备数据", "问卷"}));
    const auto& firstQuiz = table.rows[1].values;
    EXPECT_EQ(text(firstQuiz, "quiz_12_node_11"), "1") << "equal times keep their order";
    EXPECT_EQ(text(table.rows[2].values, "quiz_12_node_11"), "2");
    EXPECT_EQ(text(firstQuiz, "quiz_12_dim_1_score"), "7") << "a numeric dimId never matches";
    EXPECT_EQ(text(firstQuiz, "quiz_12_dim_1_result"), "中");
    EXPECT_EQ(text(firstQuiz, "form_3_node_1"), "") << "other kinds' columns are empty texts";
    EXPECT_EQ(text(firstQuiz, "start_time"), "2026-03-01 07:59");
    EXPECT_EQ(text(firstQuiz, "subject_code"), "C1");
    EXPECT_EQ(text(firstQuiz, "profile_sex"), "男");
    EXPECT_EQ(text(firstQuiz, "demo_gender"), "男");
    EXPECT_EQ(text(table.rows[0].values, "form_3_node_1"), "")
        << "a text nodeId never matches, a null value is empty";
    EXPECT_EQ(text(table.rows[0].values, "quiz_12_node_11"), "");
    EXPECT_EQ(text(table.rows[5].values, "quiz_12_name"), "<absent>");
    EXPECT_EQ(table.columns[5 + 24 + 3].displayName, "焦虑量表_紧张");
}

TEST(ExportWideTables, TimeSeriesReadsRecordTimesOfTableRows) {
    WideTableInput in = crossedKeys(ExportScheme::timeSeries);
    in.deviceData = {{101,
                      {{1,
                        QStringLiteral("心率"),
                        {tableRow({{"recordTime", "2026-03-01 08:00"}, {"heartRate", 1}}),
                         tableRow({{"timestamp", kT0}, {"heartRate", 2}}),
                         tableRow({{"recordTime", nullptr},
                                   {"timestamp", QString::number(kT0).toStdString()},
                                   {"heartRate", 3}}),
                         tableRow({{"heartRate", 4}})}}}}};
    in.patientData.clear();
    const auto table = std::get<models::SubjectTimeSeriesTable>(client::buildWideTable(in));
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(text(table.rows[0].values, "device_1_heartRate"), "2");
    EXPECT_EQ(text(table.rows[1].values, "device_1_heartRate"), "3");
}

TEST(ExportWideTables, TimeSeriesWithoutSourcesFails) {
    WideTableInput in = crossedKeys(ExportScheme::timeSeries);
    in.sources.clear();
    EXPECT_THROW(client::buildWideTable(in), framework::StateError);
}

TEST(ExportWideTables, PatientKeyPairsSkipSubjectsWithoutKeys) {
    const QHash<qint64, models::UserSubject> map = {
        {1, subject(1, 1, QStringLiteral("N1"), QString())},
        {2, subject(2, 2, QString(), QString())},
        {3, subject(3, 3, QStringLiteral("N3"), QStringLiteral("I3"))}};
    const auto pairs = client::buildPatientIndexNoPairs({1, 2, 3, 4}, map);
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].patIndex, "");
    EXPECT_EQ(pairs[0].patIdNo, "N1");
    EXPECT_EQ(pairs[1].patIndex, "I3");
}

}  // namespace
