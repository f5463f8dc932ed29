#include "models/zareve/zareve_resource.h"

#include <gtest/gtest.h>

#include "framework/core/json/format_error.h"
#include "framework/core/json/json.h"
#include "models/json_literal.h"
#include "models/zareve/zareve_api_failure.h"
#include "models/zareve/zareve_response.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models::ZareveResource;
using models_test::j;

TEST(ZareveResource, ReadsItsFieldsByTheirRules) {
    const ZareveResource r = ZareveResource::fromJson(j(R"({
        "resourceId": " drug-1 ", "name": "阿司匹林", "updatedAt": "2026-01-01",
        "resourceType": "drug", "aliases": [null, "a"], "tags": "x", "scope": [1],
        "payload": {"dose": 1}, "evidence": [{"type": "guideline"}, 5],
        "resourceVersion": 2.9, "status": "published", "reviewStatus": "approved"})"));
    EXPECT_EQ(r.resourceId, u" drug-1 ") << "stored untrimmed";
    EXPECT_EQ(r.resourceType, models::ZareveResourceType::drug);
    EXPECT_EQ(r.aliases, (QList<QString>{"null", "a"}));
    EXPECT_TRUE(r.tags.isEmpty());
    EXPECT_EQ(r.scope, Json::object());
    ASSERT_EQ(r.evidence.size(), 1);
    EXPECT_TRUE(r.evidence[0].title.isEmpty());
    EXPECT_EQ(r.resourceVersion, 2);
    EXPECT_EQ(r.lifecycleStatus, models::ZareveResourceLifecycleStatus::published)
        << "read directly, \"status\" stands in for the lifecycle";
    EXPECT_EQ(r.reviewStatus, models::ZareveReviewStatus::approved);
    EXPECT_EQ(ZareveResource::fromJson(r.toJson()), r);

    const struct {
        const char* version;
        qint64 expected;
    } versions[] = {{R"("7")", 7}, {"3", 3}, {R"("x")", 1}, {"null", 1}};
    for (const auto& c : versions) {
        const std::string text =
            std::string(R"({"resourceId":"a","name":"n","updatedAt":"t","resourceVersion":)") +
            c.version + "}";
        EXPECT_EQ(ZareveResource::fromJson(Json::parse(text)).resourceVersion, c.expected)
            << c.version;
    }
}

TEST(ZareveResource, RequiresItsIdNameAndTimeInOrder) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"name":"n","updatedAt":"t"})", "Zareve resourceId is required"},
        {R"({"resourceId":"  ","name":"n","updatedAt":"t"})", "Zareve resourceId is required"},
        {R"({"resourceId":"a","name":5,"updatedAt":"t"})", "Zareve name is required"},
        {R"({"resourceId":"a","name":"n","updatedAt":""})", "Zareve updatedAt is required"},
    };
    for (const auto& c : cases) {
        try {
            ZareveResource::fromJson(j(c.json));
            ADD_FAILURE() << c.json;
        } catch (const framework::FormatError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(DecodeZareveResponse, JudgesTheReplyCode) {
    EXPECT_NO_THROW(models::decodeZareveResponse(j(R"({"code":200,"data":1})")));
    const struct {
        const char* reply;
        const char* errorCode;
        const char* errorMsg;
        std::optional<qint64> resultCode;
        const char* text;
    } cases[] = {
        {R"({"code":500,"errorCode":"  "})", "request_failed", "Zareve request failed", 500,
         "ZareveApiFailure(request_failed, result=500, http=null)"},
        {R"({"code":409,"errorCode":" conflict ","errorMsg":""})", " conflict ", "", 409,
         "ZareveApiFailure( conflict , result=409, http=null)"},
        {R"({"code":"200"})", "invalid_response", "Zareve Result.code must be an integer",
         std::nullopt, "ZareveApiFailure(invalid_response, result=null, http=null)"},
        {R"([1])", "invalid_response", "Zareve Result.code must be an integer", std::nullopt,
         "ZareveApiFailure(invalid_response, result=null, http=null)"},
    };
    for (const auto& c : cases) {
        try {
            models::decodeZareveResponse(j(c.reply));
            ADD_FAILURE() << c.reply;
        } catch (const models::ZareveApiFailure& e) {
            EXPECT_EQ(e.errorCode, QString::fromUtf8(c.errorCode)) << c.reply;
            EXPECT_EQ(e.errorMsg, QString::fromUtf8(c.errorMsg)) << c.reply;
            EXPECT_EQ(e.resultCode, c.resultCode) << c.reply;
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

}  // namespace
