#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/dataflow/flow_type_map.h"
#include "models/json_literal.h"
#include "models/library/resource_info.h"
#include "models/studio/studio_agent.h"
#include "models/studio/studio_insight.h"
#include "models/studio/studio_resource.h"
#include "models/studio/studio_template.h"
#include "models/task/task_timer.h"
#include "models/task/task_trigger.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_test::j;

QString objectKeys(const Json& object) {
    QStringList keys;
    for (const auto& [key, value] : object.items()) keys.append(QString::fromStdString(key));
    return keys.join(u',');
}

const char* const kAgent =
    R"({"id": 3, "userId": 5, "projectId": -1, "templateId": 0, "name": "a", "description": "",
        "icon": null, "iconData": 2.9, "type": 4, "official": false, "status": 1,
        "subscribe": true, "review": false, "timerId": -1, "triggers": "a,b",
        "intervalTime": 0, "createTime": 0, "updateTime": 9})";

TEST(StudioAgentTest, EveryKeyButTheTwoTextsIsRequiredAndWrittenInOrder) {
    const models::StudioAgent agent = models::StudioAgent::fromJson(j(kAgent));
    EXPECT_EQ(agent.iconData, 2) << "truncated";
    EXPECT_EQ(agent.icon, std::nullopt);
    EXPECT_EQ(agent.createTimeStr(), "/");
    EXPECT_EQ(objectKeys(agent.toJson()),
              "id,userId,projectId,templateId,name,description,icon,iconData,type,official,"
              "status,subscribe,review,timerId,triggers,intervalTime,createTime,updateTime");
    EXPECT_EQ(models::StudioAgent::fromJson(agent.toJson()), agent);

    for (const char* key : {"official", "timerId", "updateTime", "name"}) {
        SCOPED_TRACE(key);
        Json missing = j(kAgent);
        missing.erase(key);
        EXPECT_THROW(models::StudioAgent::fromJson(missing), framework::JsonTypeError);
        Json mistyped = j(kAgent);
        mistyped[key] = Json::array();
        EXPECT_THROW(models::StudioAgent::fromJson(mistyped), framework::JsonTypeError);
    }
    Json noTriggers = j(kAgent);
    noTriggers.erase("triggers");
    EXPECT_EQ(models::StudioAgent::fromJson(noTriggers).triggers, std::nullopt);
}

TEST(StudioResourceTest, DefaultsForModeAndStarsAndTheWrittenOrder) {
    const models::StudioResource resource = models::StudioResource::fromJson(
        j(R"({"id": 1, "agentId": 2, "jsonId": 12, "flowType": 39, "contentType": 1,
              "text": "t", "intro": "", "img": "", "status": 1, "minutes": 10,
              "createTime": 1, "updateTime": 2})"));
    EXPECT_EQ(resource.modeType, 2);
    EXPECT_EQ(resource.stars, 5);
    EXPECT_FALSE(resource.added);
    EXPECT_EQ(objectKeys(resource.toJson()),
              "id,agentId,jsonId,flowType,contentType,modeType,text,intro,img,status,stars,"
              "minutes,createTime,updateTime");
}

TEST(StudioInsightTest, KeepsOnlyThePublicPartOfItsAuthor) {
    const models::StudioInsight insight = models::StudioInsight::fromJson(
        j(R"({"id": 3, "userId": 5, "updateTime": 9, "userInfo": {"userId": 5, "type": 0,
              "status": 1, "nickName": "张三", "avatarUrl": "a.png", "token": "secret",
              "phoneNumber": "13800000000"}})"));
    ASSERT_TRUE(insight.userInfo);
    EXPECT_EQ(insight.userInfo->nickName, QStringLiteral("张三"));
    EXPECT_EQ(insight.userInfo->token, std::nullopt);
    EXPECT_EQ(insight.userInfo->phoneNumber, std::nullopt);
    EXPECT_EQ(insight.toJson()["userInfo"],
              j(R"({"userId": 5, "nickName": "张三", "avatarUrl": "a.png"})"));
    const QString written = framework::json::dump(insight.toJson());
    EXPECT_FALSE(written.contains(QStringLiteral("secret")));
    EXPECT_FALSE(written.contains(QStringLiteral("13800000000")));
    EXPECT_EQ(models::StudioInsight::fromJson(insight.toJson()), insight);
}

TEST(TaskRecordsTest, TimersAndTriggersRequireEveryKey) {
    const models::TaskTrigger trigger = models::TaskTrigger::fromJson(
        j(R"({"id": 1, "name": "n", "description": "d", "key": "a", "status": 1,
              "productLine": 1, "intervalTime": 0.5, "createTime": 1, "updateTime": 2})"));
    EXPECT_EQ(trigger.intervalTime, 0);
    EXPECT_EQ(objectKeys(trigger.toJson()),
              "id,name,description,key,status,productLine,intervalTime,createTime,updateTime")
        << "no selected mark";
    EXPECT_THROW(models::TaskTrigger::fromJson(j(R"({"id": 1})")), framework::JsonTypeError);

    const Json timer = j(R"({"id": 1, "name": "n", "cron": "c", "description": "d", "status": 1,
        "productLine": 1, "type": 1, "lastExecuteTime": 1, "nextExecuteTime": 2,
        "createTime": 1, "updateTime": 2})");
    EXPECT_EQ(models::TaskTimer::fromJson(timer).toJson(), timer);
    Json noCron = timer;
    noCron.erase("cron");
    EXPECT_THROW(models::TaskTimer::fromJson(noCron), framework::JsonTypeError);
}

TEST(FlowTypeMapTest, BothDirections) {
    const std::pair<qint64, qint64> tableToFlow[] = {
        {3, 4},   {4, 3},   {7, 8},  {10, 7}, {13, 6}, {14, 18}, {21, 34}, {25, 39}, {26, 39},
        {41, 39}, {47, 39}, {29, 1}, {5, 0},  {40, 0}, {48, 0},  {0, 0},   {-1, 0}};
    for (const auto& [table, flow] : tableToFlow) {
        EXPECT_EQ(models::flowTypeOfTableType(table), flow) << table;
    }
    const std::pair<qint64, qint64> flowToTable[] = {{4, 3},   {3, 4},   {6, 13},  {7, 10}, {8, 7},
                                                     {18, 14}, {34, 21}, {39, 25}, {1, 0},  {5, 0}};
    for (const auto& [flow, table] : flowToTable) {
        EXPECT_EQ(models::tableTypeOfFlowType(flow), table) << flow;
    }
}

TEST(ResourceInfoTest, ReadsLeniently) {
    const models::ResourceInfo r = models::ResourceInfo::fromJson(
        j(R"({"id": " 0x1F ", "name": 12, "type": 3.9, "subtype": "-2", "uploaderId": "x",
              "img": "", "url": null, "createTime": true})"));
    EXPECT_EQ(r.id, 31);
    EXPECT_EQ(r.name, QStringLiteral("12"));
    EXPECT_EQ(r.type, 3);
    EXPECT_EQ(r.subtype, -2);
    EXPECT_EQ(r.uploaderId, std::nullopt);
    EXPECT_EQ(r.img, std::nullopt);
    EXPECT_EQ(r.url, std::nullopt);
    EXPECT_EQ(r.createTime, std::nullopt);
    EXPECT_EQ(objectKeys(r.toJson()),
              "id,name,tenant,merchant,url,type,subtype,uploaderId,createTime,updateTime,img,uuid");
    EXPECT_EQ(models::ResourceInfo::fromJson(r.toJson()), r);
    EXPECT_EQ(models::ResourceInfo::listFromJson(j(R"([1, {"id": 2}, "x"])")).size(), 1);
    EXPECT_EQ(models::ResourceInfo::fromJson(j("[]")), models::ResourceInfo());
}

TEST(StudioTemplateTest, TheRecordRoundTripsWithItsOpaqueConfigAndDerivedValues) {
    const char* text =
        R"({"id":5,"userId":3,"name":"预问诊模板","description":"门诊","config":null,)"
        R"("projectId":-1,"jsonId":12,"flowType":-1,"type":1,"key":"tmp-pre-inquiry",)"
        R"("status":2,"createTime":0,"updateTime":1.9})";
    const models::StudioTemplate t = models::StudioTemplate::fromJson(j(text));
    EXPECT_FALSE(t.isOn()) << "status 2 counts as off";
    EXPECT_EQ(t.flowId(), QStringLiteral("12_5"));
    EXPECT_EQ(t.createTimeStr(), QStringLiteral("/"));
    EXPECT_EQ(t.updateTime, 1);
    EXPECT_EQ(framework::json::dump(t.toJson()),
              QString::fromUtf8(text).replace(QStringLiteral("1.9"), QStringLiteral("1")));
    for (const char* key : {"userId", "key", "type", "jsonId"}) {
        Json broken = j(text);
        broken.erase(key);
        EXPECT_THROW(models::StudioTemplate::fromJson(broken), framework::JsonTypeError) << key;
    }
}

}  // namespace
