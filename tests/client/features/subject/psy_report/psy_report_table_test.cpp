#include "client/features/subject/psy_report/psy_report_table.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <limits>

#include "support/print_to.h"

namespace {

using client::psy_report::buildReportTable;
using client::psy_report::DecodedResultFile;
using client::psy_report::PsyReportResults;
using pyruntime::RspAnalysisResp;

RspAnalysisResp result(const char* sensor, QMap<QString, double> analysis, qint64 start = 0) {
    RspAnalysisResp r;
    r.sensor = QLatin1String(sensor);
    r.analysis = std::move(analysis);
    r.start = start;
    return r;
}

PsyReportResults resultsOf(const QString& device, QList<RspAnalysisResp> list) {
    PsyReportResults results;
    results.merge(device, DecodedResultFile{{{QString(), std::move(list)}}}, QString());
    return results;
}

QString cell(const client::psy_report::PsyReportTable& table, const char* name, int column) {
    for (const auto& row : table.rows) {
        if (row.value(QStringLiteral("Name")) == QString::fromUtf8(name)) {
            return row.value(QStringLiteral("Value%1").arg(column));
        }
    }
    return QStringLiteral("<no row>");
}

TEST(PsyReportTableTest, ColumnsFollowTheFirstListAndMarksNameTheirSegments) {
    const QDateTime at(QDate(2026, 12, 19), QTime(10, 0, 0));
    const qint64 second = at.toMSecsSinceEpoch() * 1000 + 250'000;  // µs, inside the second
    QList<models::MarkItemNodeData> marks(3);
    marks[0].text = QStringLiteral("放松结束");
    marks[0].timestamp = at.toMSecsSinceEpoch();
    marks[1].text = QStringLiteral("放松开始");
    marks[1].timestamp = at.toMSecsSinceEpoch() + 900;
    marks[2].text = QStringLiteral("其它");
    marks[2].timestamp = at.toMSecsSinceEpoch() + 1000;

    auto results =
        resultsOf(QStringLiteral("RespiBAN"), {result("RESPI", {}), result("RESPI", {}, second),
                                               result("RESPI", {}, second + 60'000'000)});
    results.merge(
        QStringLiteral("biosignalsplux"),
        DecodedResultFile{
            {{QStringLiteral("ECG"),
              {result("ECG", {{"ECG_Rate_Mean", 1}}), result("ECG", {{"ECG_Rate_Mean", 2}}),
               result("ECG", {{"ECG_Rate_Mean", 3}}), result("ECG", {{"ECG_Rate_Mean", 4}}),
               result("ECG", {{"ECG_Rate_Mean", 5}})}}}},
        QString());
    const auto table = buildReportTable(results, marks);
    QStringList titles;
    for (const auto& column : table.columns) titles << column.title;
    EXPECT_EQ(titles, (QStringList{"参数", "单位", "参考范围", "整体", "放松",
                                   at.addSecs(60).toString("yyyy-MM-dd HH:mm")}));
    EXPECT_TRUE(table.columns[0].frozen && table.columns[2].frozen && !table.columns[3].frozen);
    EXPECT_EQ(table.columns[0].width, 120);
    EXPECT_EQ(table.rows.size(), 36);
    EXPECT_EQ(cell(table, "ECG_Rate_Mean", 2), QStringLiteral("3.0000"));
    EXPECT_FALSE(table.rows[17].contains(QStringLiteral("Value3"))) << "only three columns";
    EXPECT_EQ(cell(table, "呼吸率平均值", 0), QStringLiteral("-"));
    EXPECT_EQ(table.rows[0].value(QStringLiteral("Normal_Range")), QStringLiteral("12-20"));

    EXPECT_TRUE(buildReportTable(PsyReportResults(), marks).columns.isEmpty());
}

TEST(PsyReportTableTest, CellRulesForPercentagesCyclesRangesAndOddNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto table = buildReportTable(
        resultsOf(
            QStringLiteral("RespiBAN"),
            {result("RESP", {{"pearson_corr", -0.12},
                             {"RSP_Phase_Duration_Inspiration", 1.5},
                             {"RSP_Phase_Duration_Expiration", 2.25},
                             {"cycles", 6.6},
                             {"RSP_Rate_Mean", nan},
                             {"RRV_HF", std::numeric_limits<double>::infinity()}}),
             result("RESP", {{"pearson_corr", 0.8734}, {"RSP_Phase_Duration_Inspiration", 1.5}}),
             result("RESP", {{"RSP_Phase_Duration_Inspiration", 0},
                             {"RSP_Phase_Duration_Expiration", 0}})}),
        {});
    EXPECT_EQ(cell(table, "呼吸重合度", 0), QStringLiteral("0.00"));
    EXPECT_EQ(cell(table, "呼吸重合度", 1), QStringLiteral("87.34"));
    EXPECT_EQ(cell(table, "呼吸重合度", 2), QStringLiteral("-"));
    EXPECT_EQ(cell(table, "呼吸周期时间(RCT)", 0), QStringLiteral("3.7500"));
    EXPECT_EQ(cell(table, "呼吸周期时间(RCT)", 1), QStringLiteral("-")) << "one phase only";
    EXPECT_EQ(cell(table, "呼吸周期时间(RCT)", 2), QStringLiteral("-")) << "a zero cycle";
    EXPECT_EQ(cell(table, "呼吸练习轮数", 0), QStringLiteral("7"));
    EXPECT_EQ(cell(table, "呼吸率平均值", 0), QStringLiteral("NaN"));
    EXPECT_EQ(cell(table, "高频功率(HF)", 0), QStringLiteral("Infinity"));
    EXPECT_EQ(cell(table, "HRV_SDNN", 0), QStringLiteral("-")) << "no ECG results";

    const auto ranges =
        buildReportTable(resultsOf(QStringLiteral("biosignalsplux"),
                                   {result("EDA", {{"EDA_SCL_MIN", 1.25}, {"EDA_SCL_MAX", 3.4}}),
                                    result("EDA", {{"EDA_SCL_MIN", 1.25}})}),
                         {});
    EXPECT_EQ(cell(ranges, "SCL变化范围（Range of SCL）", 0), QStringLiteral("1.25-3.40"));
    EXPECT_EQ(cell(ranges, "SCL变化范围（Range of SCL）", 1), QStringLiteral("-"));
}

TEST(PsyReportTableTest, ACardioBanReplacesEarlierEcgResultsAndLaterOnesAppend) {
    const auto cardio = DecodedResultFile{{{QString(), {result("ECG", {{"ECG_Rate_Mean", 60}})}}}};
    const auto plux =
        DecodedResultFile{{{QStringLiteral("ECG"), {result("ECG", {{"ECG_Rate_Mean", 99}})}}}};

    PsyReportResults pluxFirst;
    pluxFirst.merge(QStringLiteral("biosignalsplux"), plux, QString());
    pluxFirst.merge(QStringLiteral("CardioBAN"), cardio, QString());
    ASSERT_EQ(pluxFirst.bySensor().size(), 1);
    EXPECT_EQ(pluxFirst.bySensor()[0].second.size(), 1);
    EXPECT_EQ(pluxFirst.bySensor()[0].second[0].analysis.value("ECG_Rate_Mean"), 60);

    PsyReportResults cardioFirst;
    cardioFirst.merge(QStringLiteral("CardioBAN"), cardio, QString());
    cardioFirst.merge(QStringLiteral("biosignalsplux"), plux, QString());
    EXPECT_EQ(cardioFirst.bySensor()[0].second.size(), 2);
}

}  // namespace
