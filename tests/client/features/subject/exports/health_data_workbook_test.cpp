#include "client/features/subject/exports/health_data_workbook.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "support/local_time_zone.h"
#include "velmora/core/office/office_archive.h"
#include "velmora/core/office/xlsx_reader.h"

namespace {

qint64 minuteTime(int hour, int minute, int second, int day = 1) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second)).toMSecsSinceEpoch();
}

struct Readback {
    velmora::XlsxSheet sheet;
    QString cell(int row, int column) const {
        const auto& cells = sheet.rows.at(row);
        return column < cells.size() && cells.at(column) ? cells.at(column)->value : QString();
    }
    velmora::XlsxCellType type(int row, int column) const {
        const auto& cells = sheet.rows.at(row);
        return column < cells.size() && cells.at(column) ? cells.at(column)->type
                                                         : velmora::XlsxCellType::empty;
    }
};

Readback readBack(const QByteArray& bytes) {
    const auto content = velmora::XlsxReader::parse(bytes, QStringLiteral("h.xlsx"));
    return {content.sheets.at(0)};
}

class HealthDataWorkbookTest : public testing::TestWithParam<const char*> {};

TEST_P(HealthDataWorkbookTest, OneRowPerLocalMinuteWithTheSleepStagesByPosition) {
    testing_support::LocalTimeZone zone(GetParam());
    models::DeviceMergeDetailData detail;
    models::DwdDeviceStaticHeartData heart;
    heart.recordTime = minuteTime(8, 15, 20);
    heart.onceHeartValue = 72;
    models::DwdDeviceStaticHeartData later = heart;
    later.recordTime = minuteTime(8, 16, 5);
    later.onceHeartValue = 0;  // zeros are written as empty cells
    detail.heartRateList = QList{heart, later};
    models::DwdDeviceSpo2Data spo2;
    spo2.recordTime = minuteTime(8, 15, 50);
    spo2.bloodOxygen = 97;
    detail.spo2List = QList{spo2};
    models::DwdDeviceDetailStepData steps;
    steps.recordTime = minuteTime(8, 15, 0);
    steps.totalStep = 30;
    steps.calories = 1.5;
    steps.arraySteps = QStringLiteral("10,10,10");
    detail.stepDetailList = QList{steps};
    models::DwdDeviceSleepData night;
    night.recordTime = minuteTime(23, 40, 30);
    night.arraySleepQuality = QStringLiteral("1,2,x,4");
    night.goBedTime = minuteTime(23, 30, 0);
    night.sleepScore = 88;
    night.validData = 0.9;
    detail.sleepList = QList{night};

    const QByteArray bytes = client::buildHealthDataWorkbook(
        detail, {QStringLiteral("演示戒指"), QStringLiteral("S-01"), QStringLiteral("=1+1")});
    const Readback book = readBack(bytes);
    EXPECT_EQ(book.sheet.name, "健康数据");
    ASSERT_EQ(book.sheet.rows.size(), 1 + 5);  // 08:15, 08:16, 23:40, 23:41, 23:43
    EXPECT_EQ(book.cell(0, 0), "记录时间");
    EXPECT_EQ(book.cell(0, 31), "睡眠数据有效性");
    // 08:15: heart rate, SpO2 and steps share the minute.
    EXPECT_EQ(book.cell(1, 0), "2026-03-01 08:15");
    EXPECT_EQ(book.cell(1, 1), "S-01");
    EXPECT_EQ(book.cell(1, 2), "=1+1");  // a text, never a formula
    EXPECT_EQ(book.type(1, 2), velmora::XlsxCellType::string);
    EXPECT_EQ(book.cell(1, 3), "演示戒指");
    EXPECT_EQ(book.cell(1, 4), "");
    EXPECT_EQ(book.cell(1, 6), "72");
    EXPECT_EQ(book.type(1, 6), velmora::XlsxCellType::number);
    EXPECT_EQ(book.cell(1, 9), "97");
    EXPECT_EQ(book.cell(1, 10), "30");
    EXPECT_EQ(book.cell(1, 11), "1.5");
    EXPECT_EQ(book.cell(1, 13), "3");
    EXPECT_EQ(book.cell(2, 0), "2026-03-01 08:16");
    EXPECT_EQ(book.type(2, 6), velmora::XlsxCellType::empty);
    // The night: 23:40 deep with the night's figures, 23:41 light, 23:42 none, 23:43 awake.
    EXPECT_EQ(book.cell(3, 0), "2026-03-01 23:40");
    EXPECT_EQ(book.cell(3, 21), "深睡");
    EXPECT_EQ(book.cell(3, 22), "2026-03-01 23:30");
    EXPECT_EQ(book.cell(3, 23), "");
    EXPECT_EQ(book.cell(3, 28), "88");
    EXPECT_EQ(book.cell(3, 31), "0.9");
    EXPECT_EQ(book.cell(4, 0), "2026-03-01 23:41");
    EXPECT_EQ(book.cell(4, 21), "浅睡");
    EXPECT_EQ(book.cell(4, 28), "");
    EXPECT_EQ(book.cell(5, 0), "2026-03-01 23:43");
    EXPECT_EQ(book.cell(5, 21), "清醒");
    const QString xml = QString::fromUtf8(
        velmora::OfficeArchive(bytes).read(QStringLiteral("xl/worksheets/sheet1.xml")).value());
    EXPECT_FALSE(xml.contains(QStringLiteral("<f>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("mergeCell")));
}

INSTANTIATE_TEST_SUITE_P(Zones, HealthDataWorkbookTest,
                         testing::Values("Asia/Shanghai", "Europe/Berlin"));

TEST(HealthDataWorkbookNamesTest, StageNames) {
    EXPECT_EQ(client::exportSleepStageName(1), "深睡");
    EXPECT_EQ(client::exportSleepStageName(2), "浅睡");
    EXPECT_EQ(client::exportSleepStageName(3), "快速眼动");
    for (qint64 other : {0, 4, 5, 7, -1}) EXPECT_EQ(client::exportSleepStageName(other), "清醒");
}

}  // namespace
