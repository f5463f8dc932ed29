#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>

#include "framework/core/clock.h"
#include "framework/models/record_decoding.h"
#include "framework/models/user/common_user_data.h"
#include "framework/models/user/user_message.h"
#include "framework/models/user/user_task.h"
#include "framework/models/user/user_task_with_undone_cnt.h"
#include "framework/theme/theme_tokens.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_testing::DecodeCase;
using models_testing::decoderOf;
using models_testing::keysOf;
using models_testing::RecordDecoding;
namespace json = framework::json;

constexpr const char* kTaskStatus =
    R"({"id":1,"text":"t","createTime":2,"status":3,"latelyFinishTime":4,"img":"i",)"
    R"("description":"d","deadlineTime":5,"type":6})";

const DecodeCase kUserDataCases[] = {
    {"commonEmpty", decoderOf<framework::CommonUserData>(), "{}", ""},
    {"commonIdAsText", decoderOf<framework::CommonUserData>(), R"({"id":"1"})", "id"},
    {"commonNullsTakeDefaults", decoderOf<framework::CommonUserData>(),
     R"({"tableName":null,"userId":null,"resources":null,"type":2.5})", ""},
    {"commonResourcesAsNumber", decoderOf<framework::CommonUserData>(), R"({"resources":1})",
     "resources"},
    {"messageEmpty", decoderOf<framework::UserMessage>(), "{}", ""},
    {"messageEndAsText", decoderOf<framework::UserMessage>(), R"({"endTime":"x"})", "endTime"},
    {"taskEmpty", decoderOf<framework::UserTask>(), "{}", ""},
    {"taskStatusAsText", decoderOf<framework::UserTask>(), R"({"status":"4"})", "status"},
    {"taskUserNameAsNumber", decoderOf<framework::UserTask>(), R"({"userName":3})", "userName"},
    {"statusComplete", decoderOf<framework::UserTaskStatus>(), kTaskStatus, ""},
    {"statusWithoutImg", decoderOf<framework::UserTaskStatus>(),
     R"({"id":1,"text":"t","createTime":2,"status":3,"latelyFinishTime":4,"description":"d",)"
     R"("deadlineTime":5,"type":6})",
     "img"},
    {"statusNullType", decoderOf<framework::UserTaskStatus>(),
     R"({"id":1,"text":"t","createTime":2,"status":3,"latelyFinishTime":4,"img":"",)"
     R"("description":"d","deadlineTime":5,"type":null})",
     "type"},
    {"undoneComplete", decoderOf<framework::UserTaskWithUndoneCnt>(),
     R"({"result":[{}],"page":{"size":10,"total":1,"current":1},"unfinishedCnt":2,)"
     R"("todayTotalCnt":null})",
     ""},
    {"undoneCountAsReal", decoderOf<framework::UserTaskWithUndoneCnt>(),
     R"({"result":[],"page":{"size":10,"total":0,"current":1},"unfinishedCnt":2.0})",
     "unfinishedCnt"},
    {"undoneTodayAsReal", decoderOf<framework::UserTaskWithUndoneCnt>(),
     R"({"result":[],"page":{"size":10,"total":0,"current":1},"unfinishedCnt":2,)"
     R"("todayOverdueCnt":1.5})",
     "todayOverdueCnt"},
    {"undoneWithoutCount", decoderOf<framework::UserTaskWithUndoneCnt>(),
     R"({"result":[],"page":{"size":10,"total":0,"current":1}})", "unfinishedCnt"},
    {"undoneWithoutPage", decoderOf<framework::UserTaskWithUndoneCnt>(),
     R"({"result":[],"unfinishedCnt":0})", "page"},
    {"undoneTaskNotObject", decoderOf<framework::UserTaskWithUndoneCnt>(),
     R"({"result":[1],"page":{"size":10,"total":0,"current":1},"unfinishedCnt":0})", "UserTask"},
};

INSTANTIATE_TEST_SUITE_P(UserData, RecordDecoding, ::testing::ValuesIn(kUserDataCases),
                         models_testing::caseName);

TEST(CommonUserData, EmptyRowTakesItsDefaults) {
    const auto row = framework::CommonUserData::fromJson(Json::object());
    EXPECT_EQ(row.tableName, QStringLiteral("unknown"));
    EXPECT_EQ(row.userId, -1);
    EXPECT_EQ(row.twinId, -1);
    EXPECT_EQ(row.tableId, -1);
    EXPECT_EQ(row.id, 0);
    EXPECT_EQ(row.text, QString());
    EXPECT_FALSE(row.type || row.startTime || row.endTime || row.resources);
    EXPECT_EQ(row.typeName(), QStringLiteral("未知"));
    EXPECT_EQ(row.authorId, -1);
    const Json encoded = row.toJson();
    EXPECT_EQ(keysOf(encoded),
              (std::vector<std::string>{"id", "text", "createTime", "type", "title", "tableName",
                                        "dateTime", "recordTime", "chatId", "jsonId", "flowType",
                                        "img", "userId", "twinId", "startTime", "endTime",
                                        "tableId", "detail", "resources"}));
    EXPECT_FALSE(encoded.contains("authorId"));
    EXPECT_EQ(framework::CommonUserData::fromJson(encoded), row);
}

TEST(UserTask, EmptyTaskTakesItsDefaults) {
    const auto task = framework::UserTask::fromJson(Json::object());
    for (qint64 v :
         {task.jsonId, task.flowType, task.status, task.groupId, task.journeyId, task.taskId,
          task.parentId, task.parentType, task.nodeId, task.contentType, task.mode, task.timer}) {
        EXPECT_EQ(v, -1);
    }
    EXPECT_EQ(task.userId, 0);
    EXPECT_EQ(task.type, 0);
    EXPECT_EQ(task.typeName(), QStringLiteral("记录"));
    EXPECT_FALSE(task.startTime.has_value());
    const Json encoded = task.toJson();
    EXPECT_EQ(encoded.size(), 33u);
    EXPECT_FALSE(encoded.contains("chatId"));
    EXPECT_TRUE(encoded["userName"].is_null());
    EXPECT_EQ(framework::UserTask::fromJson(encoded), task);
}

TEST(UserTask, TypeNameFollowsContentType) {
    const std::pair<qint64, const char*> cases[] = {
        {1, "对话"},      {2, "文章"},      {3, "音频"},    {4, "教学视频"}, {5, "问卷"},
        {6, "冥想"},      {7, "活动"},      {8, "工具"},    {9, "写作"},     {10, "呼吸"},
        {12, "引导"},     {13, "心情"},     {14, "日常"},   {15, "打卡"},    {16, "方案"},
        {17, "课堂练习"}, {18, "课后考试"}, {19, "虚拟人"}, {20, "待办"},    {0, "记录"},
        {11, "记录"},     {21, "记录"},     {-3, "记录"},
    };
    framework::UserTask task;
    for (const auto& [contentType, label] : cases) {
        task.contentType = contentType;
        EXPECT_EQ(task.typeName(), QString::fromUtf8(label)) << "contentType " << contentType;
    }
}

TEST(UserTask, TextFormListsTheFieldsInOrder) {
    framework::UserTask task;
    task.id = 9;
    task.text = QStringLiteral("晨间问卷");
    task.status = 3;
    EXPECT_EQ(task.toString(),
              QStringLiteral("UserTask{id: 9, userId: 0, text: 晨间问卷, img: , description: , "
                             "productLine: 0, groupId: -1, taskId: -1, parentId: -1, jsonId: -1, "
                             "parentType: -1, nodeId: -1, type: 0, status: 3, timer: -1, "
                             "createTime: 0, startupTime: 0, intervalTime: 0, deadlineTime: 0, "
                             "latelyFinishTime: 0, finishTimer: 0}"));

    const auto page = framework::UserTaskWithUndoneCnt::fromJson(Json::parse(
        R"({"result":[{"id":9}],"page":{"size":10,"total":1,"current":1},"unfinishedCnt":1,)"
        R"("todayTotalCnt":2})"));
    EXPECT_TRUE(page.isNotEmpty());
    EXPECT_TRUE(page.toString().startsWith(
        QStringLiteral("UserTaskWithUndoneCnt{result: PageResult{result: [UserTask{id: 9, ")));
    EXPECT_TRUE(page.toString().endsWith(
        QStringLiteral("page: PageInfo{size: 10, total: 1, current: 1}}, unfinishedCnt: 1, "
                       "todayTotalCnt: 2, todayFinishedCnt: null, todayOverdueCnt: null}")));
}

TEST(UserMessage, AbsentTimesEncodeTheirDefaults) {
    const auto message = framework::UserMessage::fromJson(Json::parse(R"({"title":"通知"})"));
    const Json encoded = message.toJson();
    EXPECT_EQ(encoded["endTime"], -1);
    EXPECT_EQ(encoded["startTime"], 0);
    EXPECT_EQ(encoded["jsonId"], -1);
    EXPECT_EQ(encoded["type"], 0);
    EXPECT_EQ(keysOf(encoded), (std::vector<std::string>{
                                   "id", "text", "createTime", "type", "title", "tableName",
                                   "dateTime", "jsonId", "flowType", "img", "userId", "startTime",
                                   "endTime", "product", "status", "updateTime", "detail"}));
    EXPECT_EQ(framework::UserMessage::kTableDataType, 53);
    EXPECT_EQ(static_cast<const framework::UserData&>(framework::UserMessage()).tableDataType(),
              53);
    EXPECT_EQ(framework::UserData().tableDataType(), 0);
}

TEST(UserTaskStatus, AbsentStartStaysAbsent) {
    const auto status = framework::UserTaskStatus::fromJson(Json::parse(kTaskStatus));
    EXPECT_FALSE(status.startTime.has_value());
    EXPECT_EQ(status.typeName(), QStringLiteral("表单"));
    EXPECT_EQ(status.userId, -1);
    EXPECT_EQ(json::dump(status.toJson()),
              QStringLiteral(R"({"id":1,"text":"t","createTime":2,"startTime":null,"endTime":null,)"
                             R"("status":3,"latelyFinishTime":4,"img":"i","description":"d",)"
                             R"("deadlineTime":5,"type":6})"));
}

class ScheduledRowColour : public ::testing::Test {
protected:
    void SetUp() override { framework::Clock::setFixed(now); }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }

    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1714521600000);
    const framework::KitColors colors{};
};

TEST_F(ScheduledRowColour, FutureRowsAndStatusFourAreGrey) {
    const qint64 past = now.toMSecsSinceEpoch() - 1;
    const qint64 inAMinute = now.toMSecsSinceEpoch() + 60'000;
    const struct {
        qint64 createTime, status;
        QColor color;
    } cases[] = {
        {past, 4, colors.grey},      {past, 1, colors.blue},
        {past, -1, colors.blue},     {inAMinute, 1, colors.grey},
        {inAMinute, 4, colors.grey}, {now.toMSecsSinceEpoch(), 3, colors.blue},
    };
    for (const auto& c : cases) {
        framework::UserTask task;
        task.createTime = c.createTime;
        task.status = c.status;
        EXPECT_EQ(task.color(), c.color) << "createTime " << c.createTime << " status " << c.status;
        framework::UserMessage message;
        message.createTime = c.createTime;
        message.status = c.status;
        EXPECT_EQ(message.color(), c.color);
    }
    EXPECT_EQ(framework::CommonUserData().color(), colors.green);
}

TEST(UserDataTimes, TaskAndMessageTimesUseTheSharedFormats) {
    const qint64 nine = QDateTime(QDate(2024, 5, 1), QTime(9, 0)).toMSecsSinceEpoch();
    const qint64 halfPastTen = QDateTime(QDate(2024, 5, 1), QTime(10, 30)).toMSecsSinceEpoch();
    framework::UserTask task;
    EXPECT_EQ(task.latelyFinishTimeStr(), QStringLiteral("/"));
    EXPECT_EQ(task.validTimeRange(), QStringLiteral("/ - /"));
    task.createTime = nine;
    task.deadlineTime = halfPastTen;
    task.latelyFinishTime = halfPastTen;
    EXPECT_EQ(task.latelyFinishTimeStr(), QStringLiteral("2024-05-01 10:30"));
    EXPECT_EQ(task.validTimeRange(), QStringLiteral("24-05-01 09:00-10:30"));

    framework::UserMessage message;
    message.startTime = std::nullopt;
    EXPECT_EQ(message.startTimeStr(), QStringLiteral("/"));
    message.startTime = nine;
    EXPECT_EQ(message.startTimeStr(), QStringLiteral("2024-05-01 09:00"));
}

TEST(UserData, MixedListsLabelThroughTheBase) {
    framework::UserTask task;
    task.title = QStringLiteral("任务");
    task.contentType = 5;
    const QList<std::shared_ptr<framework::UserData>> rows{
        std::make_shared<framework::UserTask>(task), std::make_shared<framework::CommonUserData>()};
    EXPECT_EQ(rows[0]->typeName(), QStringLiteral("问卷"));
    EXPECT_EQ(rows[0]->label(), QStringLiteral("任务"));
    EXPECT_EQ(rows[1]->typeName(), QStringLiteral("未知"));
}

}  // namespace
