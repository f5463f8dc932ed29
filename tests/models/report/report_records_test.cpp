#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/json_literal.h"
#include "models/report/stat_recognize_simple.h"
#include "models/report/user_report.h"
#include "support/local_time_zone.h"
#include "support/print_to.h"

namespace {

using framework::Json;

Json reportJson() {
    return models_test::j(
        R"({"id":1,"userId":2,"text":"HTP","createTime":0,"jsonId":3,"flowType":7})");
}

TEST(UserReportRecord, DefaultsFixedFieldsAndKeyOrder) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    Json j = reportJson();
    j["title"] = "ignored";
    j["recordTime"] = "ignored";
    const models::UserReport r = models::UserReport::fromJson(j);
    EXPECT_EQ(r.twinId, -1);
    EXPECT_FALSE(r.type);
    EXPECT_EQ(r.typeName(), "未知");
    EXPECT_EQ(r.title, "");
    EXPECT_EQ(r.recordTime, "");
    EXPECT_FALSE(r.img);
    EXPECT_EQ(r.createTimeStr(), "1970-01-01 08:00");
    EXPECT_EQ(models::UserReport::kTableDataType, 3);
    const Json out = r.toJson();
    ASSERT_EQ(out.size(), 19u);
    EXPECT_EQ(std::next(out.begin(), 3).key(), "type");
    EXPECT_EQ(std::prev(out.end()).key(), "userName");
    EXPECT_EQ(models::UserReport::fromJson(out), r);

    for (const char* key : {"id", "userId", "text", "createTime", "jsonId", "flowType"}) {
        Json missing = reportJson();
        missing.erase(key);
        EXPECT_THROW(models::UserReport::fromJson(missing), framework::JsonTypeError) << key;
    }
}

TEST(ReportBodies, DecodeAndWriteTheirKeys) {
    const models::ReportExtend e = models::ReportExtend::fromJson(models_test::j("{}"));
    EXPECT_EQ(framework::json::dump(e.toJson()), R"({"name":"","gender":"","age":"","nation":""})");

    const Json drawing = models_test::j(
        R"({"data":{"type":1,"text":"房树人","url":"http://h/a.png","base64":"","mediaType":"image/png"},)"
        R"("report":"最终","reportHistory":["一","二"]})");
    const models::HtpReport h = models::HtpReport::fromJson(drawing);
    EXPECT_EQ(h.data.url, "http://h/a.png");
    EXPECT_FALSE(h.insightHistory);
    EXPECT_EQ(h.reportHistory, (QList<QString>{"一", "二"}));
    const Json out = h.toJson();
    EXPECT_TRUE(out["insightHistory"].is_null()) << "absent, not an empty list";
    EXPECT_EQ(out.begin().key(), "data");
    EXPECT_EQ(models::HtpReport::fromJson(out), h);

    Json badHistory = drawing;
    badHistory["featureHistory"] = models_test::j(R"(["a",1])");
    EXPECT_THROW(models::HtpReport::fromJson(badHistory), framework::JsonTypeError);
    Json noDrawing = drawing;
    noDrawing["data"] = "x";
    EXPECT_THROW(models::HtpReport::fromJson(noDrawing), framework::JsonTypeError);
    Json partialDrawing = drawing;
    partialDrawing["data"].erase("base64");
    EXPECT_THROW(models::HtpReport::fromJson(partialDrawing), framework::JsonTypeError);

    models::PsyReportData local;
    local.localPath = QStringLiteral("/data/rec/1");
    EXPECT_EQ(framework::json::dump(local.toJson()),
              R"({"researchId":null,"subjectId":null,"groupId":null,"localPath":"/data/rec/1",)"
              R"("cloudPath":""})");
    EXPECT_THROW(models::PsyReportData::fromJson(models_test::j(R"({"localPath":""})")),
                 framework::JsonTypeError);
    const models::PsyReportContent content{7, local};
    EXPECT_EQ(content.toJson()["reportData"], local.toJson());
    EXPECT_EQ(content.toJson().begin().key(), "userId");
}

TEST(StatRecognizeSimpleRecord, LevelsPickTheirColours) {
    const Json j = models_test::j(R"({"id":1,"userId":2,"chatId":3,"keyword":"失眠","level":4,)"
                                  R"("text":"最近失眠","createTime":0})");
    models::StatRecognizeSimple s = models::StatRecognizeSimple::fromJson(j);
    EXPECT_EQ(s.type, 2);
    EXPECT_EQ(s.typeName(), "表单");
    EXPECT_EQ(s.createTimeStr(), "/");
    EXPECT_EQ(s.toJson().size(), 9u);
    EXPECT_EQ(models::StatRecognizeSimple::fromJson(s.toJson()), s);
    const struct {
        qint64 level;
        QRgb colour;
    } levels[] = {{0, 0xFF9E9E9E}, {1, 0xFFF44336}, {2, 0xFFFF9800},
                  {3, 0xFFFFC107}, {4, 0xFF4CAF50}, {5, 0xFF2196F3},
                  {6, 0xFF3F51B5}, {7, 0xFF9C27B0}, {8, 0xFF9E9E9E}};
    for (const auto& l : levels) {
        s.level = l.level;
        EXPECT_EQ(s.color().rgba(), l.colour) << l.level;
    }
    Json noKeyword = j;
    noKeyword.erase("keyword");
    EXPECT_THROW(models::StatRecognizeSimple::fromJson(noKeyword), framework::JsonTypeError);
}

}  // namespace
