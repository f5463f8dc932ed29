#include "models/config/tools_json.h"

#include <gtest/gtest.h>

#include "framework/core/json/format_error.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using framework::json::dump;

TEST(ToolsJsonRequests, WriteOnlyTheGivenKeysInTheirOrder) {
    const models::UpdateToolsJsonRequest full{.toolsJsonId = 1,
                                              .name = "n",
                                              .subName = "s",
                                              .intro = "i",
                                              .language = 0,
                                              .minutes = 5,
                                              .img = "g",
                                              .json = "{}",
                                              .userId = 2,
                                              .twinId = 3,
                                              .expectedUpdateTime = 9,
                                              .clientRequestId = "c"};
    EXPECT_EQ(dump(full.toJson()),
              R"({"toolsJsonId":1,"name":"n","subName":"s","intro":"i","language":0,"minutes":5,)"
              R"("img":"g","json":"{}","userId":2,"twinId":3,"expectedUpdateTime":9,)"
              R"("clientRequestId":"c"})");
    EXPECT_EQ(
        dump(models::UpdateToolsJsonRequest{.toolsJsonId = 1, .expectedUpdateTime = 0}.toJson()),
        R"({"toolsJsonId":1,"expectedUpdateTime":0})");

    const models::CreateToolsJsonRequest create{
        .name = "n", .json = "{}", .subName = "s", .minutes = 3, .twinId = 4};
    EXPECT_EQ(dump(create.toJson()),
              R"({"name":"n","json":"{}","subName":"s","minutes":3,"twinId":4})");
    EXPECT_EQ(dump(models::QueryMyToolsJsonRequest{.keyword = "k", .statuses = QList<qint64>{1, 2}}
                       .toJson()),
              R"({"pageNo":1,"pageSize":50,"keyword":"k","statuses":[1,2]})");
    EXPECT_EQ(dump(models::ToolsJsonIdRequest{7}.toJson()), R"({"toolsJsonId":7})");
    EXPECT_EQ(dump(models::SubmitToolsJsonReviewRequest{7}.toJson()), R"({"toolsJsonId":7})");
}

TEST(ToolsJsonReplies, ReadIntegersLenientlyAndNameWhatIsMissing) {
    const Json summary = Json::parse(R"({"id":1,"name":"","subName":5,"status":"2",
        "authorId":3.9,"minutes":12.9,"language":"x","updateTime":10,"createTime":9})");
    const auto s = models::ToolsJsonSummary::fromJson(summary);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.authorId, 3);
    EXPECT_EQ(s.minutes, 12);
    EXPECT_FALSE(s.subName.has_value()) << "a number where a text belongs counts as absent";
    EXPECT_FALSE(s.language.has_value()) << "a text that is no number counts as absent";

    Json detail = summary;
    detail["json"] = "{}";
    detail["toolsConfigId"] = "44";
    const auto d = models::ToolsJsonDetail::fromJson(detail);
    EXPECT_EQ(d.toolsConfigId, 44);
    EXPECT_EQ(d.status, 2);

    const struct {
        const char* what;
        Json value;
        const char* message;
    } failures[] = {
        {"a detail without its document", summary, "Missing or invalid json"},
        {"a null required integer", Json::parse(R"({"id":null})"), "Missing or invalid id"},
        {"a name that is no text", Json::parse(R"({"id":1,"name":1})"), "Missing or invalid name"},
        {"a huge number", Json::parse(R"({"id":1e300})"), "Missing or invalid id"},
    };
    for (const auto& f : failures) {
        try {
            models::ToolsJsonDetail::fromJson(f.value);
            ADD_FAILURE() << f.what << " was read";
        } catch (const framework::FormatError& e) {
            EXPECT_STREQ(e.what(), f.message) << f.what;
        }
    }
    EXPECT_THROW(models::DraftReceipt::fromJson(Json::array()), framework::FormatError);
    EXPECT_THROW(
        models::ReviewSubmissionReceipt::fromJson(Json::parse(R"({"toolsJsonId":1,"status":1})")),
        framework::FormatError);
}

}  // namespace
