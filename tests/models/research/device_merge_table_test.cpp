#include <gtest/gtest.h>

#include <QDateTime>
#include <QSet>
#include <algorithm>

#include "framework/models/user/common_user_data.h"
#include "models/devices/dwd_device_records.h"
#include "models/research/merged_results.h"

namespace {

using models::DeviceMergeDetailData;
using models::UserMergeTableRow;

// 2023-11-14 22:13:20 UTC, not on a minute: rows keep the record's own time.
constexpr qint64 kT = 1'700'000'000'000;
constexpr qint64 kMargin = 30'000'000;

QString localText(qint64 t) {
    return QDateTime::fromMSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::string dump(const QList<UserMergeTableRow>& rows) {
    std::string out;
    for (const UserMergeTableRow& row : rows) out += row.toJson().dump() + "\n";
    return out;
}

TEST(DeviceMergeTableTest, ARecordGetsItsRowAmongAHundredFillerRowsEachSide) {
    DeviceMergeDetailData data;
    data.heartRateList = QList<models::DwdDeviceStaticHeartData>{{7, kT, 72}};
    const QList<UserMergeTableRow> rows = data.generateTableData(kT - 3'600'000, kT + 3'600'000);
    ASSERT_EQ(rows.size(), 200);
    EXPECT_EQ(rows.first().recordTime, kT - kMargin);
    EXPECT_EQ(rows.last().recordTime, kT + kMargin - 300'000);
    int withHeart = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].datetime, localText(rows[i].recordTime)) << i;
        EXPECT_EQ(rows[i].userId, 0);
        if (i > 0) {
            EXPECT_LT(rows[i - 1].recordTime, rows[i].recordTime);
        }
        if (rows[i].staticHeartData) {
            ++withHeart;
            EXPECT_EQ(rows[i].recordTime, kT);
        }
    }
    EXPECT_EQ(withHeart, 1);
    EXPECT_EQ(dump(data.generateTableData(kT - 3'600'000, kT + 3'600'000)), dump(rows))
        << "a second build gives the same table";
}

// Records inside the asked period and days beyond it, in zones with a daylight-saving change
// inside the span and with a quarter-hour offset: each local minute is one row holding both
// metrics of that minute, the rows in time order.
TEST(DeviceMergeTableTest, EveryLocalMinuteIsOneRowInsideAndOutsideTheAskedPeriod) {
    // 2023-10-28 12:00 UTC, the day before Europe's autumn change; the period is two days.
    constexpr qint64 start = 1'698'494'400'000;
    constexpr qint64 day = 86'400'000;
    const QByteArray zone = qgetenv("TZ");
    for (const char* tz : {"UTC", "Europe/Berlin", "Asia/Kathmandu"}) {
        SCOPED_TRACE(tz);
        qputenv("TZ", tz);
        QList<models::DwdDeviceStaticHeartData> heart;
        QList<models::DwdDeviceSpo2Data> oxygen;
        QSet<QString> minutes;
        for (qint64 t = start - 3 * day; t < start + 6 * day; t += 7 * 60'000 + 13'000) {
            heart.append({7, t, 70});
            oxygen.append({7, t + 20'000, 97});
            minutes.insert(localText(t));
            minutes.insert(localText(t + 20'000));
        }
        DeviceMergeDetailData data;
        data.heartRateList = heart;
        data.spo2List = oxygen;
        const QList<UserMergeTableRow> rows = data.generateTableData(start, start + 2 * day);
        QSet<QString> seen;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_FALSE(seen.contains(rows[i].datetime)) << rows[i].datetime.toStdString();
            seen.insert(rows[i].datetime);
            if (i > 0) {
                EXPECT_LE(rows[i - 1].recordTime, rows[i].recordTime) << i;
            }
            if (rows[i].staticHeartData || rows[i].spo2data) {
                EXPECT_TRUE(minutes.contains(rows[i].datetime)) << rows[i].datetime.toStdString();
            }
        }
        for (const QString& minute : std::as_const(minutes)) {
            EXPECT_TRUE(seen.contains(minute)) << minute.toStdString();
        }
    }
    if (zone.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", zone);
    }
}

TEST(DeviceMergeTableTest, WithoutRecordsOnlyAShortRangeGetsFillerRows) {
    const DeviceMergeDetailData none;
    EXPECT_TRUE(none.generateTableData(kT, kT + 60'000'001).isEmpty());
    const QList<UserMergeTableRow> rows = none.generateTableData(kT, kT + 1'000'000);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().recordTime, kT + 1'000'000 - kMargin);
    EXPECT_LT(rows.last().recordTime, kT + kMargin);
    EXPECT_GE(rows.last().recordTime + 300'000, kT + kMargin);
    EXPECT_EQ(rows.size(), 197);
}

TEST(DeviceMergeTableTest, OneMinuteHoldsTheLaterRecordAndSleepFillsAMinutePerPoint) {
    const qint64 minute = (kT / 60'000 + 1) * 60'000;
    DeviceMergeDetailData data;
    models::DwdDeviceHrvData early;
    early.recordTime = minute + 10'000;
    early.hrv = 40;
    models::DwdDeviceHrvData late = early;
    late.recordTime = minute + 30'000;
    late.hrv = 55;
    data.hrvList = QList<models::DwdDeviceHrvData>{early, late};
    models::DwdDeviceSleepData sleep;
    sleep.recordTime = minute + 3'600'000;
    sleep.arraySleepQuality = QStringLiteral("1,2,3");
    data.sleepList = QList<models::DwdDeviceSleepData>{sleep};
    auto extra = std::make_shared<framework::CommonUserData>();
    extra->createTime = minute + 7'200'000;

    const QList<UserMergeTableRow> rows = data.generateTableData(minute, minute, {extra});
    auto rowOf = [&rows](qint64 t) -> const UserMergeTableRow* {
        for (const UserMergeTableRow& row : rows)
            if (row.datetime == localText(t)) return &row;
        return nullptr;
    };
    const UserMergeTableRow* hrvRow = rowOf(minute);
    ASSERT_TRUE(hrvRow);
    ASSERT_TRUE(hrvRow->hrvData);
    EXPECT_EQ(hrvRow->hrvData->hrv, 55);
    EXPECT_EQ(hrvRow->recordTime, early.recordTime) << "the row keeps the time that made it";

    const UserMergeTableRow* night = rowOf(sleep.recordTime);
    ASSERT_TRUE(night && night->sleepData && night->sleepQualityData);
    EXPECT_EQ(night->sleepQualityData->sleepQuality, 1);
    for (qint64 k : {1, 2}) {
        const UserMergeTableRow* next = rowOf(sleep.recordTime + k * 60'000);
        ASSERT_TRUE(next && next->sleepQualityData) << k;
        EXPECT_FALSE(next->sleepData);
        EXPECT_EQ(next->sleepQualityData->sleepQuality, k + 1);
    }
    const UserMergeTableRow* entryRow = rowOf(extra->createTime);
    ASSERT_TRUE(entryRow);
    EXPECT_FALSE(entryRow->hrvData || entryRow->sleepData);
    EXPECT_EQ(rows.last().recordTime, extra->createTime + kMargin - 300'000);

    // A night whose stages do not parse keeps its row and adds no stage points.
    data.sleepList->first().arraySleepQuality = QStringLiteral("1,x");
    const auto kept = data.generateTableData(minute, minute);
    const auto badNight = std::find_if(kept.cbegin(), kept.cend(), [&](const auto& r) {
        return r.recordTime == sleep.recordTime;
    });
    ASSERT_NE(badNight, kept.cend());
    EXPECT_TRUE(badNight->sleepData);
    EXPECT_FALSE(badNight->sleepQualityData);
}

TEST(DeviceMergeTableTest, ATimeBelowOneIsTheSlashMinuteWithoutWideningTheSpan) {
    DeviceMergeDetailData data;
    data.spo2List = QList<models::DwdDeviceSpo2Data>{{7, 0, 97}, {7, kT, 95}};
    const QList<UserMergeTableRow> rows = data.generateTableData(kT, kT);
    ASSERT_EQ(rows.size(), 1 + 200) << "the filler stays around the one real time";
    EXPECT_EQ(rows.first().datetime, "/");
    EXPECT_EQ(rows.first().recordTime, 0);
    ASSERT_TRUE(rows.first().spo2data);
    EXPECT_EQ(rows.first().spo2data->bloodOxygen, 97);
    EXPECT_EQ(rows[1].recordTime, kT - kMargin);
    EXPECT_EQ(rows.last().recordTime, kT + kMargin - 300'000);
}

}  // namespace
