#include <gtest/gtest.h>

#include "client/data/models/clinical_requests.h"
#include "client/data/models/inquiry_records.h"
#include "client/data/models/scoring_records.h"
#include "framework/core/json/json.h"
#include "support/print_to.h"

namespace {

using framework::Json;

Json manualJson() {
    return Json::parse(R"({"id":7,"empi":"E1","userId":3,"jsonId":-1,"flowType":39,"tableId":11,
        "tableType":12,"tableProp":"chiefComplaint","dimIndex":1,"itemIndex":4,"input":null,
        "output":"q","score":1,"status":1,"createTime":5,"updateTime":6,"inputs":["a"]})");
}

TEST(ScoringRecordsTest, ManualScoringsKeepTheirKeyOrderRealScoresAndKey) {
    const auto manual = client::DwdScoringManual::fromJson(manualJson());
    EXPECT_EQ(manual.score, 1.0);
    EXPECT_EQ(manual.key(), "chiefComplaint-1-4");
    EXPECT_FALSE(manual.input);
    const Json out = manual.toJson();
    EXPECT_EQ(out.dump(),
              R"({"id":7,"empi":"E1","userId":3,"jsonId":-1,"flowType":39,"tableId":11,)"
              R"("tableType":12,"tableProp":"chiefComplaint","dimIndex":1,"itemIndex":4,)"
              R"("input":null,"output":"q","score":1.0,"status":1,"createTime":5,)"
              R"("updateTime":6,"inputs":["a"]})")
        << "nulls written, the score a real";
    EXPECT_EQ(client::DwdScoringManual::fromJson(out), manual);

    Json truncated = manualJson();
    truncated["dimIndex"] = 1.9;
    EXPECT_EQ(client::DwdScoringManual::fromJson(truncated).dimIndex, 1) << "toward zero";

    const struct {
        const char* name;
        Json inputs;
        bool fails;
    } cases[] = {
        {"absent", Json(), true}, {"null", Json(nullptr), true}, {"empty", Json::array(), false}};
    for (const auto& c : cases) {
        Json j = manualJson();
        if (c.inputs.is_null() && std::string(c.name) == "absent") {
            j.erase("inputs");
        } else {
            j["inputs"] = c.inputs;
        }
        if (c.fails) {
            EXPECT_THROW(client::DwdScoringManual::fromJson(j), framework::JsonTypeError) << c.name;
        } else {
            EXPECT_TRUE(client::DwdScoringManual::fromJson(j).inputs.isEmpty()) << c.name;
        }
    }
}

TEST(ScoringRecordsTest, ShortAndAutomaticScoringsDecodeStrictly) {
    const auto simple = client::DwdScoringManualSimple::fromJson(
        Json::parse(R"({"id":1,"tableProp":"hisPresent","dimIndex":2,"itemIndex":3})"));
    EXPECT_EQ(simple.key(), "hisPresent-2-3");
    EXPECT_THROW(client::DwdScoringManualSimple::fromJson(Json::parse(R"({"id":1})")),
                 framework::JsonTypeError);

    const Json automatic = Json::parse(
        R"({"id":1,"empi":"E1","userId":0,"jsonId":-1,"flowType":39,"tableId":11,"tableType":12,
        "tableProp":"hisPresent","score":2.7,"status":1,"createTime":1,"updateTime":2})");
    const auto decoded = client::DwdScoringAutomatic::fromJson(automatic);
    EXPECT_EQ(decoded.score, 2);
    EXPECT_EQ(decoded.toJson()["input"], Json(nullptr));
    EXPECT_EQ(decoded.toJson().begin().key(), "id");
}

TEST(ScoringRecordsTest, TheConfigurationKeepsTheServersOrderAndFailsOnOneBadItem) {
    const Json config = Json::parse(R"({
        "hisPresent":[{"prop":"hisPresent","dimIndex":0.0,"title":"起病","items":[
            {"prop":"hisPresent","text":"诱因","itemIndex":0,"dimIndex":0,"score":1,
             "required":true}]}],
        "chiefComplaint":[{"prop":"chiefComplaint","dimIndex":1,"title":"主诉","items":[
            {"prop":"chiefComplaint","text":"病程","itemIndex":4,"dimIndex":1,"score":2,
             "required":false,"result":null,"tableId":null}]}]})");
    const auto decoded = client::ScoringConfig::fromJson(config);
    ASSERT_EQ(decoded.entries().size(), 2);
    EXPECT_EQ(decoded.entries()[0].first, "hisPresent") << "not sorted";
    const auto* dims = decoded.find(QStringLiteral("chiefComplaint"));
    ASSERT_TRUE(dims);
    const auto& item = dims->first().items.first();
    EXPECT_EQ(item.result, -1);
    EXPECT_EQ(item.tableId, -1);
    EXPECT_TRUE(item.inputs.isEmpty());
    EXPECT_EQ(item.key(), "1-4");
    EXPECT_EQ(client::ScoringConfig::fromJson(decoded.toJson()), decoded);
    EXPECT_FALSE(decoded.find(QStringLiteral("hisPast")));

    Json missing = config;
    missing["chiefComplaint"][0]["items"][0].erase("required");
    EXPECT_THROW(client::ScoringConfig::fromJson(missing), framework::JsonTypeError);
    EXPECT_THROW(client::ScoringConfig::fromJson(Json::parse(R"({"a":{}})")),
                 framework::JsonTypeError);
    EXPECT_TRUE(client::ScoringConfig::fromJson(Json::object()).isEmpty());
}

TEST(InquiryRecordsTest, InquiriesAndAdmissionRecordsDecodeAndEncodeInOrder) {
    const Json inquiry = Json::parse(
        R"({"id":2,"empi":"E1","userId":0,"jsonId":-1,"flowType":39,"tableId":7,"tableType":12,
        "tableProp":"hisPast","input":"x","score":3.0,"status":1,"createTime":1,"updateTime":2})");
    const auto decoded = client::DwdRecordInquiry::fromJson(inquiry);
    EXPECT_EQ(decoded.score, 3);
    EXPECT_EQ(decoded.toJson().dump(),
              R"({"id":2,"empi":"E1","userId":0,"jsonId":-1,"flowType":39,"tableId":7,)"
              R"("tableType":12,"tableProp":"hisPast","code":null,"input":"x","output":null,)"
              R"("contents":null,"score":3,"status":1,"createTime":1,"updateTime":2})");
    Json noStatus = inquiry;
    noStatus.erase("status");
    EXPECT_THROW(client::DwdRecordInquiry::fromJson(noStatus), framework::JsonTypeError);

    const auto record = client::QueryAdmissionRecord::fromJson(
        Json::parse(R"({"info":{"id":1,"empi":"E1"},"admission":{"id":5,"empi":"E1","age":30}})"));
    EXPECT_EQ(record.admission.id, 5);
    EXPECT_EQ(record.toJson().begin().key(), "info");
    EXPECT_THROW(
        client::QueryAdmissionRecord::fromJson(Json::parse(R"({"info":{"id":1,"empi":"E"}})")),
        framework::JsonTypeError);
}

TEST(InquiryRecordsTest, RequestsWriteTheirFixedValuesInOrder) {
    EXPECT_EQ(
        client::DwdRecordInquiryQuery::of(QStringLiteral("E1"), 39, -1, 7, 12).toJson().dump(),
        R"({"size":20,"current":1,"empi":"E1","userId":0,"jsonId":-1,"flowType":39,)"
        R"("tableId":7,"tableType":12,"status":1})");
    client::DwdRecordInquiryRequest save{.empi = QStringLiteral("E1"), .tableProp = "p"};
    EXPECT_EQ(save.toJson()["prompts"], Json::array());
    save.prompts = {{QStringLiteral("user"), QStringLiteral("hi"), {}, {}}};
    EXPECT_EQ(save.toJson()["prompts"].dump(),
              R"([{"role":"user","content":"hi","reason":"","mark":""}])");
}

}  // namespace
