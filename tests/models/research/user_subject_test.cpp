#include "models/research/user_subject.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/core/json/json.h"
#include "support/local_time_zone.h"
#include "support/print_to.h"

namespace {

using framework::Clock;
using framework::Json;
using framework::json::parse;

// The required keys only.
Json minimalSubject() {
    return parse(QStringLiteral(R"({"id":5,"name":"张晓明","gender":1,"age":30,"groupId":7,)"
                                R"("status":1,"baseTime":1,"createTime":2,"updateTime":3})"));
}

QString dayKey(const QDateTime& t) {
    return QString::number(t.date().year() % 100) + t.toString(QStringLiteral("MMdd"));
}

class UserSubjectTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::setFixed(std::nullopt); }
};

TEST_F(UserSubjectTest, AbsentFiguresReadAsMinusOneAndAbsentOptionalsWriteNull) {
    Json j = minimalSubject();
    j["clinicalId"] = nullptr;
    j["age"] = 30.9;
    const models::UserSubject s = models::UserSubject::fromJson(j);
    EXPECT_EQ(s.age, 30) << "a real number keeps its integer part";
    for (qint64 v : {s.userId, s.researchId, s.mainProgress, s.mainAverage, s.subProgress,
                     s.subAverage, s.taskProgress, s.taskTotal}) {
        EXPECT_EQ(v, -1);
    }
    EXPECT_FALSE(s.clinicalId);

    const Json out = s.toJson();
    ASSERT_EQ(out.size(), 39u);
    const char* order[] = {"id",     "userId", "clinicalId", "researchId", "name",
                           "gender", "age",    "groupId",    "status",     "subjectNum"};
    auto it = out.begin();
    for (const char* key : order) EXPECT_EQ((it++).key(), key);
    EXPECT_TRUE(out["clinicalId"].is_null());
    EXPECT_EQ(out["mainProgress"], -1);
    EXPECT_EQ(out.back(), -1) << "taskTotal ends the object";
    EXPECT_FALSE(out.contains("reportActivityMap"));
}

TEST_F(UserSubjectTest, DecodingWhatItWroteGivesTheSameRecord) {
    models::UserSubject s = models::UserSubject::fromJson(minimalSubject());
    s.clinicalId = 12;
    s.subjectNum = QStringLiteral("S001");
    s.phoneNumber = QStringLiteral("13800001111");
    s.deviceActivity = QStringLiteral(R"({"260315":2})");
    s.assistantId = 3;
    s.familyAge = 61;
    s.guardianName = QStringLiteral("张父");
    s.taskTotal = 12;
    s.deviceActivityMap();  // the cache is no part of the value
    const models::UserSubject back = models::UserSubject::fromJson(s.toJson());
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.toJson(), s.toJson());
}

TEST_F(UserSubjectTest, RefusesMissingRequiredKeysAndMistypedValues) {
    for (const char* key : {"id", "name", "gender", "age", "groupId", "status", "baseTime",
                            "createTime", "updateTime"}) {
        Json j = minimalSubject();
        j.erase(key);
        EXPECT_THROW(models::UserSubject::fromJson(j), framework::JsonTypeError) << key;
        j = minimalSubject();
        j[key] = nullptr;
        EXPECT_THROW(models::UserSubject::fromJson(j), framework::JsonTypeError) << key;
    }
    const struct {
        const char* key;
        Json value;
    } mistyped[] = {
        {"name", 5}, {"userId", "1"}, {"clinicalId", "x"}, {"remark", 1}, {"familyAge", true}};
    for (const auto& m : mistyped) {
        Json j = minimalSubject();
        j[m.key] = m.value;
        EXPECT_THROW(models::UserSubject::fromJson(j), framework::JsonTypeError) << m.key;
    }
}

TEST_F(UserSubjectTest, DerivedTexts) {
    models::UserSubject s = models::UserSubject::fromJson(minimalSubject());
    EXPECT_EQ(s.subjectNumStr(), "无编号");
    s.subjectNum = QString();
    EXPECT_EQ(s.subjectNumStr(), "无编号");
    s.subjectNum = QStringLiteral("S9");
    EXPECT_EQ(s.subjectNumStr(), "S9");
    EXPECT_FALSE(s.hasIndex());
    s.subjectIndex = QStringLiteral("");
    EXPECT_FALSE(s.hasIndex());
    s.subjectIndex = QStringLiteral("1");
    EXPECT_TRUE(s.hasIndex());

    const struct {
        std::optional<QString> phone;
        QString shown;
    } phones[] = {{std::nullopt, QStringLiteral("未绑定")},
                  {QStringLiteral("abcdefghijk"), QStringLiteral("abc****hijk")},
                  {QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij")},
                  {QStringLiteral(""), QStringLiteral("")}};
    for (const auto& p : phones) {
        s.phoneNumber = p.phone;
        EXPECT_EQ(s.phoneNumberHide(), p.shown) << p.phone.value_or("absent").toStdString();
    }
}

TEST_F(UserSubjectTest, BaseTimeZeroReadsAsEightOClockInUtcPlusEight) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    models::UserSubject s = models::UserSubject::fromJson(minimalSubject());
    s.baseTime = 0;
    EXPECT_EQ(s.baseTimeStr(), "1970-01-01 08:00");
}

TEST_F(UserSubjectTest, ActivityMapsHoldTheSevenDaysOfTheirFirstRead) {
    const QDateTime now(QDate(2026, 3, 15), QTime(10, 0));
    Clock::setFixed(now);
    models::UserSubject s = models::UserSubject::fromJson(minimalSubject());
    s.reportActivity = QStringLiteral(R"({"%1":5,"%2":3,"%3":2.7})")
                           .arg(dayKey(now), dayKey(now.addDays(-10)), dayKey(now.addDays(-6)));

    const framework::UsageMap device = s.deviceActivityMap();
    ASSERT_EQ(device.size(), 7);
    EXPECT_EQ(device.first().first, "260315");
    for (const auto& [day, count] : device) EXPECT_EQ(count, 0) << day.toStdString();

    const framework::UsageMap report = s.reportActivityMap();
    ASSERT_EQ(report.size(), 7);
    EXPECT_EQ(report[0], qMakePair(QStringLiteral("260315"), 5));
    EXPECT_EQ(report[6], qMakePair(dayKey(now.addDays(-6)), 2));
    for (const auto& [day, count] : report) EXPECT_NE(day, dayKey(now.addDays(-10)));

    Clock::setFixed(now.addDays(1));
    EXPECT_EQ(s.reportActivityMap(), report) << "kept from the first read";
    const models::UserSubject copy = s;
    EXPECT_EQ(copy.reportActivityMap(), report);
}

TEST_F(UserSubjectTest, AMalformedActivityTextGivesZeros) {
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    for (const char* text : {"not json", "[1,2]", R"({"260315":"5"})", "7"}) {
        models::UserSubject s = models::UserSubject::fromJson(minimalSubject());
        s.deviceActivity = QString::fromUtf8(text);
        const framework::UsageMap map = s.deviceActivityMap();
        ASSERT_EQ(map.size(), 7) << text;
        for (const auto& entry : map) EXPECT_EQ(entry.second, 0) << text;
    }
}

}  // namespace
