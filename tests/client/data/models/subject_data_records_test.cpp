#include <gtest/gtest.h>

#include <QDateTime>

#include "client/data/models/id_request.h"
#include "client/data/models/subject_data_details.h"
#include "client/data/models/subject_data_simples.h"
#include "client/data/models/task_schedule_log.h"
#include "support/print_to.h"

namespace {

using client::SubjectDataDetails;
using framework::Json;

qint64 at(int month, int day, int hour, int minute) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

Json quiz(qint64 id, qint64 time) { return Json{{"id", id}, {"userId", 3}, {"createTime", time}}; }
Json summary(qint64 id, qint64 time) {
    return Json{{"id", id}, {"userId", 3}, {"createTime", time}};
}
Json report(qint64 id, qint64 time) {
    return Json{{"id", id},           {"userId", 3}, {"text", "报告"},
                {"createTime", time}, {"jsonId", 1}, {"flowType", 4}};
}

// The ids of a day, newest first.
QList<qint64> idsOf(const client::SubjectDataDetailNavList& day) {
    QList<qint64> out;
    for (const auto& r : day.list) {
        out << std::visit([](const framework::UserData& d) { return d.id; }, r);
    }
    return out;
}

TEST(SubjectDataDetailsTest, RecordsOfOneLocalDayShareAnEntryNewestFirst) {
    const Json data{{"quizList", Json::array({quiz(1, at(3, 4, 9, 0)), quiz(2, at(3, 5, 0, 1))})},
                    {"summaryList", Json::array({summary(3, at(3, 4, 23, 59)), summary(4, 0)})},
                    {"reportList", Json::array({report(5, at(3, 4, 9, 0))})}};
    SubjectDataDetails details = SubjectDataDetails::fromJson(data);
    details.resetList();

    ASSERT_EQ(details.navList.size(), 3);
    EXPECT_EQ(details.navList[0].text, QStringLiteral("2026 年 03 月 05 日"));
    EXPECT_EQ(idsOf(details.navList[0]), QList<qint64>{2});
    EXPECT_EQ(details.navList[1].text, QStringLiteral("2026 年 03 月 04 日"));
    EXPECT_EQ(idsOf(details.navList[1]), (QList<qint64>{3, 1, 5}))
        << "23:59 and 00:01 are two days; equal times keep quiz before report";
    EXPECT_EQ(details.navList[2].text, QStringLiteral("/"));
    EXPECT_EQ(idsOf(details.navList[2]), QList<qint64>{4});
    EXPECT_EQ(details.mergedList.size(), 5);

    details.resetList();
    EXPECT_EQ(details.navList.size(), 3) << "a second call rebuilds, it does not append";
    EXPECT_EQ(details.mergedList.size(), 5);
    EXPECT_EQ(details.toJson().size(), 3u) << "only the three lists are written";
    EXPECT_EQ(SubjectDataDetails::fromJson(details.toJson()).quizList, details.quizList);
}

TEST(SubjectDataDetailsTest, EmptyListsLeaveTheViewEmpty) {
    SubjectDataDetails details = SubjectDataDetails::fromJson(Json{{"quizList", Json::array()},
                                                                   {"summaryList", Json::array()},
                                                                   {"reportList", Json::array()}});
    EXPECT_TRUE(details.isEmpty());
    details.resetList();
    EXPECT_TRUE(details.mergedList.isEmpty());
    EXPECT_TRUE(details.navList.isEmpty());
}

TEST(SubjectDataRecordsTest, MissingOrMistypedKeysFailTheWholeRecord) {
    const Json noReports{{"quizList", Json::array()}, {"summaryList", Json::array()}};
    EXPECT_THROW(SubjectDataDetails::fromJson(noReports), framework::JsonTypeError);
    const Json notObjects{{"quizList", Json::array({1})}, {"summaryList", Json::array()}};
    EXPECT_THROW(client::SubjectDataSimples::fromJson(notObjects), framework::JsonTypeError);
    EXPECT_THROW(client::SubjectDataSimples::fromJson(
                     Json{{"quizList", Json::array()}, {"summaryList", nullptr}}),
                 framework::JsonTypeError);
    for (const Json& bad : {Json{{"anotherDay", 1}, {"dateLog", "d"}, {"logs", Json::array()}},
                            Json{{"anotherDay", true}, {"logs", Json::array()}},
                            Json{{"anotherDay", true}, {"dateLog", "d"}, {"logs", "x"}}}) {
        EXPECT_THROW(client::TaskScheduleLog::fromJson(bad), framework::JsonTypeError)
            << bad.dump();
    }
}

TEST(SubjectDataRecordsTest, TheSentFormsKeepTheirKeyOrder) {
    const Json log{{"anotherDay", true}, {"dateLog", "03-04 09:00"}, {"logs", Json::array({"a"})}};
    EXPECT_EQ(client::TaskScheduleLog::fromJson(log).toJson(), log);
    EXPECT_EQ(client::IdRequest{42}.toJson().dump(), R"({"id":42})");
    const client::SubjectDataSimples empty = client::SubjectDataSimples::fromJson(
        Json{{"quizList", Json::array()}, {"summaryList", Json::array()}});
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.toJson().dump(), R"({"quizList":[],"summaryList":[]})");
}

}  // namespace
