#include "models/api/user_data_convert.h"

#include <gtest/gtest.h>

#include <typeindex>

#include "framework/core/json/json.h"
#include "framework/models/user/common_user_data.h"
#include "framework/models/user/user_message.h"
#include "framework/models/user/user_task.h"
#include "models/clinical/clinical_records.h"
#include "models/devices/stat_records.h"
#include "models/journey/task_distribute_user_data.h"
#include "models/json_literal.h"
#include "models/research/user_session.h"
#include "models/studio/studio_insight.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

namespace {

using framework::Json;

// The smallest object each record accepts, so that only the table name decides.
Json tableRow(const char* tableName) {
    Json j = models_test::j(R"({"id": 1, "userId": 2, "updateTime": 3, "text": "t",
        "createTime": 4, "jsonId": 5, "flowType": 7, "categories": "[]", "settleItems": "[]",
        "minHeartRate": 50, "maxHeartRate": 90, "hrv": 40, "minHrv": 20, "maxHrv": 60,
        "deepSleep": 60, "lightSleep": 200, "rapidEyeMove": 90, "awake": 20, "totalStep": 3000,
        "minBloodOxygen": 95, "maxBloodOxygen": 99, "uuid": "u", "targetId": 2, "nodeId": 3, "nodeType": 1, "modeType": 2, "duration": 60,
        "groupId": 7, "scope": 1})");
    if (tableName) j["tableName"] = tableName;
    return j;
}

TEST(UserDataConvertTest, EachTableNameGivesItsRecordAndAnyOtherTheCommonOne) {
    const struct {
        const char* tableName;
        std::type_index type;
    } cases[] = {
        {"studio_insight", typeid(models::StudioInsight)},
        {"stat_heart", typeid(models::StatHeart)},
        {"stat_hrv", typeid(models::StatHrv)},
        {"stat_sleep", typeid(models::StatSleep)},
        {"stat_step_detail", typeid(models::StatStepDetail)},
        {"stat_blood_oxygen", typeid(models::StatBloodOxygen)},
        {"user_quiz", typeid(models::UserQuiz)},
        {"user_summary", typeid(models::UserSummary)},
        {"user_session", typeid(models::UserSession)},
        {"user_task", typeid(framework::UserTask)},
        {"clinical_inquiry", typeid(models::ClinicalInquiry)},
        {"clinical_record", typeid(models::ClinicalRecord)},
        {"content_card", typeid(models::TaskDistributeUserData)},
        {"quiz_card", typeid(models::TaskDistributeUserData)},
        {"interview_card", typeid(models::TaskDistributeUserData)},
        {"tools_card", typeid(models::TaskDistributeUserData)},
        {"user_message", typeid(framework::UserMessage)},
        {nullptr, typeid(framework::CommonUserData)},
        {"unknown", typeid(framework::CommonUserData)},
        {"user_quizs", typeid(framework::CommonUserData)},
        {"Stat_Heart", typeid(framework::CommonUserData)},
        {"", typeid(framework::CommonUserData)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tableName ? c.tableName : "(absent)");
        const std::shared_ptr<const framework::UserData> record =
            models::convertToUserData(tableRow(c.tableName));
        ASSERT_TRUE(record);
        const framework::UserData& value = *record;
        EXPECT_EQ(std::type_index(typeid(value)), c.type);
    }
    Json nullName = tableRow(nullptr);
    nullName["tableName"] = nullptr;
    const std::shared_ptr<const framework::UserData> unnamed = models::convertToUserData(nullName);
    ASSERT_TRUE(unnamed);
    const framework::UserData& unnamedValue = *unnamed;
    EXPECT_EQ(std::type_index(typeid(unnamedValue)),
              std::type_index(typeid(framework::CommonUserData)));
}

TEST(UserDataConvertTest, ANameThatIsNoTextOrARejectedObjectThrows) {
    Json numbered = tableRow(nullptr);
    numbered["tableName"] = 7;
    EXPECT_THROW(models::convertToUserData(numbered), framework::JsonTypeError);
    EXPECT_THROW(models::convertToUserData(models_test::j(R"({"tableName": "stat_sleep"})")),
                 framework::JsonTypeError);
    EXPECT_THROW(models::convertToUserData(Json::array()), framework::JsonTypeError);
}

}  // namespace
