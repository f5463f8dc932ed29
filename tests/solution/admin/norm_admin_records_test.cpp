#include "solution/admin/norm_admin_records.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/data/network/drisk_dio_exception.h"
#include "solution/admin/norm_admin_replies.h"
#include "solution/admin/solution_admin_repository.h"
#include "solution/host/http_solution_transport.h"
#include "support/local_time_zone.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using solution::ConfigurationModule;
using solution::Json;
using solution::NormAdminRecord;
using solution::NormLifecycleStatus;

Json norm(Json extra = Json::object()) {
    Json row = {{"normId", " n-1 "}, {"toolId", "t"}, {"metricId", "m"}, {"version", "v1"}};
    for (const auto& [key, value] : extra.items()) row[key] = value;
    return row;
}

std::string failureOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no failure>";
}

TEST(NormAdminReaders, StatusNumbersAndCutoffsFollowTheirRules) {
    EXPECT_EQ(NormAdminRecord::fromJson(norm()).normId, QStringLiteral("n-1"));
    const struct {
        const char* extra;
        NormLifecycleStatus status;
    } statuses[] = {
        {R"({"status":"published"})", NormLifecycleStatus::published},
        {R"({"lifecycleStatus":"draft","status":"published"})", NormLifecycleStatus::draft},
        {R"({"lifecycleStatus":null,"status":"disabled"})", NormLifecycleStatus::disabled},
        {R"({"lifecycleStatus":"Published"})", NormLifecycleStatus::unknown},
        {R"({})", NormLifecycleStatus::unknown},
    };
    for (const auto& c : statuses) {
        EXPECT_EQ(NormAdminRecord::fromJson(norm(Json::parse(c.extra))).lifecycleStatus, c.status)
            << c.extra;
    }
    const NormAdminRecord numbers = NormAdminRecord::fromJson(norm(Json::parse(
        R"({"sampleSize":120.7,"mean":"1.5","standardDeviation":true,"scene":"  ","grade":" G3 ",
            "percentileCutoffs":{"5":"12.5","50":20},"validFrom":"2024-12-31T20:00:00Z"})")));
    EXPECT_EQ(numbers.sampleSize, 120);
    EXPECT_EQ(numbers.mean, 1.5);
    EXPECT_EQ(numbers.standardDeviation, std::nullopt);
    EXPECT_EQ(numbers.scene, std::nullopt);
    EXPECT_EQ(numbers.grade, QStringLiteral("G3"));
    EXPECT_EQ(numbers.percentileCutoffs,
              (solution::NumberMap{{QStringLiteral("5"), 12.5}, {QStringLiteral("50"), 20.0}}));
    EXPECT_EQ(numbers.validFrom->toUTC().toString(Qt::ISODate),
              QStringLiteral("2024-12-31T20:00:00Z"));
    EXPECT_EQ(NormAdminRecord::fromJson(norm(Json::parse(R"({"sampleSize":"12a"})"))).sampleSize,
              std::nullopt);
    EXPECT_TRUE(NormAdminRecord::fromJson(norm(Json::parse(R"({"percentileCutoffs":null})")))
                    .percentileCutoffs.isEmpty());

    const struct {
        Json row;
        const char* failure;
    } failures[] = {
        {norm(Json::parse(R"({"normId":"  "})")), "normId is required"},
        {norm(Json::parse(R"({"version":3})")), "version is required"},
        {norm(Json::parse(R"({"percentileCutoffs":{"90":"high"}})")),
         "Invalid percentile cutoff: 90"},
        {norm(Json::parse(R"({"percentileCutoffs":{"90":true}})")),
         "Invalid percentile cutoff: 90"},
        {norm(Json::parse(R"({"percentileCutoffs":[1]})")), "percentileCutoffs must be a map"},
    };
    for (const auto& c : failures)
        EXPECT_EQ(failureOf([&] { NormAdminRecord::fromJson(c.row); }), c.failure) << c.row.dump();
    EXPECT_THROW(NormAdminRecord::fromJson(norm(Json::parse(R"({"scene":5})"))),
                 framework::JsonDecodeError);
    EXPECT_THROW(NormAdminRecord::fromJson(norm(Json::parse(R"({"status":1})"))),
                 framework::JsonDecodeError);
}

TEST(NormAdminReaders, PagesCapabilitiesAndMutationReplies) {
    namespace replies = solution::admin_replies;
    const auto empty =
        replies::normPage(Json::parse(R"({"code":200,"data":{"result":[],"total":0}})"));
    EXPECT_TRUE(empty.records.isEmpty());
    EXPECT_EQ(empty.pageInfo.current, 1);
    EXPECT_EQ(empty.pageInfo.total, 0);
    const auto bare = replies::normPage(Json{{"records", {norm()}}, {"current", 2}, {"total", 21}});
    ASSERT_EQ(bare.records.size(), 1);
    EXPECT_EQ(bare.pageInfo.current, 2);
    EXPECT_EQ(bare.pageInfo.total, 21);
    EXPECT_EQ(failureOf([] {
                  replies::normPage(Json{{"data", {{"records", {norm({{"normId", " "}})}}}}});
              }),
              "normId is required");
    EXPECT_EQ(failureOf([] { replies::normPage(Json::array()); }),
              "Expected administration response map.");
    EXPECT_EQ(failureOf([] {
                  replies::norm(Json{{"data", Json::array()}});
              }),
              "Expected administration response map.");

    EXPECT_EQ(failureOf([] {
                  replies::capabilities(Json{{"data", Json::object()}});
              }),
              "Expected capability list.");
    const auto capabilities = replies::capabilities(Json::parse(
        R"({"data":[{"module":"quality_rules","canEdit":true,"reason":"  "},
                    {"module":"norms","canRead":true,"reason":" 需要管理员权限 "},{}]})"));
    ASSERT_EQ(capabilities.size(), 3);
    EXPECT_EQ(capabilities[0].module, ConfigurationModule::qualityRules);
    EXPECT_FALSE(capabilities[0].canRead);
    EXPECT_TRUE(capabilities[0].canEdit);
    EXPECT_EQ(capabilities[0].reason, std::nullopt);
    EXPECT_EQ(capabilities[1].reason, QStringLiteral("需要管理员权限"));
    EXPECT_EQ(capabilities[2].module, ConfigurationModule::unknown);
    EXPECT_THROW(replies::capabilities(Json::parse(R"([{"canRead":"yes"}])")),
                 framework::JsonDecodeError);

    const Json reply = {{"data",
                         {{"norm", norm()},
                          {"operation", " publish "},
                          {"status", "published"},
                          {"auditId", " "}}}};
    const auto result = solution::NormAdminMutationResult::fromResponse(reply);
    EXPECT_EQ(result.operation, QStringLiteral("publish"));
    EXPECT_EQ(result.auditId, std::nullopt);
    Json withoutOperation = reply;
    withoutOperation["data"].erase("operation");
    EXPECT_EQ(failureOf([&] { solution::NormAdminMutationResult::fromResponse(withoutOperation); }),
              "operation is required");
    EXPECT_EQ(failureOf([] {
                  solution::NormAdminMutationResult::fromResponse(Json{{"data", 1}});
              }),
              "NormAdminMutationResult.data must be a map");
    EXPECT_EQ(failureOf([] {
                  solution::NormAdminMutationResult::fromResponse(Json{{"data", {{"norm", 1}}}});
              }),
              "NormAdminMutationResult.norm must be a map");
}

TEST(NormAdminBodies, QueriesAndRequestsSendOnlyWhatIsSet) {
    solution::NormAdminQuery query;
    query.toolId = QStringLiteral("  ");
    query.lifecycleStatus = NormLifecycleStatus::unknown;
    EXPECT_EQ(query.toJson().dump(), R"({"current":1,"size":20})");
    query.keyword = QStringLiteral(" 注意 ");
    query.lifecycleStatus = NormLifecycleStatus::draft;
    query.scene = QStringLiteral("research");
    EXPECT_EQ(
        query.toJson().dump(),
        R"({"current":1,"size":20,"scene":"research","keyword":"注意","lifecycleStatus":"draft"})");
    EXPECT_EQ(failureOf([] { solution::NormAdminQuery(0); }), "current must be at least 1");

    const testing_support::LocalTimeZone east("Asia/Shanghai");
    solution::NormAdminDraftFields::Input input;
    input.toolId = QStringLiteral(" tool ");
    input.metricId = QStringLiteral("metric");
    input.version = QStringLiteral("v2");
    input.scene = QStringLiteral("  ");
    input.percentileCutoffs = solution::NumberMap{};
    input.validFrom = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    const solution::NormAdminDraftFields fields(input);
    EXPECT_EQ(fields.toJson().dump(),
              R"({"toolId":"tool","metricId":"metric","version":"v2","percentileCutoffs":{},)"
              R"("validFrom":"2025-01-01T00:00:00.000Z"})");
    EXPECT_EQ(
        (solution::UpdateNormAdminRequest{QStringLiteral("n-1"), fields}.toJson().begin().key()),
        "normId");
    input.metricId = QStringLiteral(" ");
    EXPECT_EQ(failureOf([&] { solution::NormAdminDraftFields{input}; }),
              "metricId must not be blank");

    EXPECT_EQ(solution::PublishNormAdminRequest(" n ", "v", QStringLiteral("  ")).toJson().dump(),
              R"({"normId":"n","version":"v"})");
    EXPECT_EQ(failureOf([] { solution::PublishNormAdminRequest("n", " ", std::nullopt); }),
              "version must not be blank");
    EXPECT_EQ(solution::DisableNormAdminRequest("n", "v", " 过期 ").toJson().dump(),
              R"({"normId":"n","version":"v","reason":"过期"})");
    EXPECT_EQ(failureOf([] { solution::DisableNormAdminRequest("n", "v", " "); }),
              "reason must not be blank");
    EXPECT_EQ((solution::ConfigurationCapabilityQuery{std::nullopt, 7}.toJson().dump()),
              R"({"groupId":7})");
}

// The repository's calls over the stand-in, its answers scripted.
class SolutionAdminRepositoryTest : public testing_support::NetworkTest {};

TEST_F(SolutionAdminRepositoryTest, EachCallPostsItsBodyAndReadsItsReply) {
    login();
    solution::SolutionAdminRepository repository(
        std::make_shared<solution::HttpSolutionTransport>(dioClient));
    constexpr const char* kList = "/workbench/queryDigitalSolutionAdminNorms";
    constexpr const char* kDisable = "/workbench/disableDigitalSolutionAdminNorm";
    server->injectFault(
        kList, {.body = QByteArray::fromStdString(
                    Json{{"code", 200}, {"data", {{"records", {norm()}}, {"total", 45}}}}.dump())});
    const auto page = testing_support::runTask(repository.listNorms(solution::NormAdminQuery(2)));
    EXPECT_EQ(page.pageInfo.total, 45);
    EXPECT_EQ(server->requestsTo(kList).last().body.dump(), R"({"current":2,"size":20})");
    server->injectFault(
        kDisable,
        {.body = QByteArray::fromStdString(
             Json{{"code", 200}, {"data", {{"norm", norm()}, {"status", "disabled"}}}}.dump())});
    EXPECT_THROW(testing_support::runTask(repository.disableNorm({"n-1", "v1", "过期"})),
                 framework::FormatError);
    EXPECT_EQ(server->requestsTo(kDisable).last().body["reason"], "过期");
}

class NormStandInTest : public testing_support::NetworkTest {
protected:
    solution::SolutionAdminRepository repository() const {
        return solution::SolutionAdminRepository(
            std::make_shared<solution::HttpSolutionTransport>(dioClient));
    }
    template <class T>
    QString refusal(QCoro::Task<T> task) {
        try {
            testing_support::runTask(std::move(task));
        } catch (const framework::DriskDioException& e) {
            return e.message().value_or(QString());
        }
        return QStringLiteral("<done>");
    }
    static solution::NormAdminDraftFields draft(const char* note = nullptr) {
        solution::NormAdminDraftFields::Input input;
        input.toolId = QStringLiteral("tool-cpt");
        input.metricId = QStringLiteral("rt-mean");
        input.version = QStringLiteral("v9");
        input.percentileCutoffs = solution::NumberMap{{QStringLiteral("50"), 410}};
        input.validFrom = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
        if (note) input.changeNote = QString::fromUtf8(note);
        return solution::NormAdminDraftFields(input);
    }
};

TEST_F(NormStandInTest, CapabilitiesPerAccountAndTheSeededList) {
    const struct {
        const char* who;
        bool listed;
        bool edit;
    } accounts[] = {{"demo", true, false}, {"expert", false, false}, {"admin", true, true}};
    for (const auto& a : accounts) {
        SCOPED_TRACE(a.who);
        const auto& settings = server->settings();
        if (std::string_view(a.who) == "demo") login();
        if (std::string_view(a.who) == "expert")
            loginAs(settings.expertPhone, settings.expertPassword);
        if (std::string_view(a.who) == "admin")
            loginAs(settings.adminPhone, settings.adminPassword);
        const auto capabilities = testing_support::runTask(repository().listCapabilities({}));
        const auto norms =
            std::find_if(capabilities.begin(), capabilities.end(),
                         [](const auto& c) { return c.module == ConfigurationModule::norms; });
        ASSERT_EQ(norms != capabilities.end(), a.listed);
        if (!a.listed) continue;
        EXPECT_TRUE(norms->canRead);
        EXPECT_EQ(norms->canEdit, a.edit);
        EXPECT_EQ(norms->canPublish, a.edit);
        EXPECT_EQ(norms->reason,
                  a.edit ? std::nullopt : std::optional(QStringLiteral("需要管理员权限")));
    }
    const auto first =
        testing_support::runTask(repository().listNorms(solution::NormAdminQuery(1)));
    EXPECT_EQ(first.records.size(), 20);
    EXPECT_EQ(first.pageInfo.total, 45);
    EXPECT_EQ(first.records[0].validFrom->toUTC().toString(Qt::ISODate),
              QStringLiteral("2024-12-31T20:00:00Z"));
    EXPECT_EQ(first.records[4].lifecycleStatus, NormLifecycleStatus::published)
        << "read from status";
    EXPECT_EQ(first.records[0].percentileCutoffs.first().second, 320.5) << "a text cut-off";
    EXPECT_EQ(testing_support::runTask(repository().listNorms(solution::NormAdminQuery(3)))
                  .records.size(),
              5);
}

TEST_F(NormStandInTest, OnlyTheAdministratorChangesNormsAlongTheirLifecycle) {
    login();
    EXPECT_EQ(refusal(repository().createNorm({draft()})), QStringLiteral("需要管理员权限"));
    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    const auto created = testing_support::runTask(repository().createNorm({draft()}));
    EXPECT_EQ(created.operation, QStringLiteral("create"));
    EXPECT_EQ(created.norm.lifecycleStatus, NormLifecycleStatus::draft);
    EXPECT_TRUE(created.auditId);
    const QString id = created.norm.normId;
    const auto updated = testing_support::runTask(repository().updateNorm({id, draft("修订样本")}));
    EXPECT_EQ(updated.norm.changeNote, QStringLiteral("修订样本"));
    EXPECT_EQ(updated.norm.percentileCutoffs.size(), 1) << "an update merges into the draft";
    EXPECT_EQ(refusal(repository().disableNorm({id, "v9", "过期"})),
              QStringLiteral("仅已发布常模可停用"));
    EXPECT_EQ(testing_support::runTask(repository().publishNorm({id, "v9", std::nullopt})).status,
              QStringLiteral("published"));
    EXPECT_EQ(refusal(repository().publishNorm({id, "v9", std::nullopt})),
              QStringLiteral("仅草稿可发布"));
    EXPECT_EQ(refusal(repository().updateNorm({id, draft()})), QStringLiteral("仅草稿可编辑"));
    EXPECT_EQ(
        testing_support::runTask(repository().disableNorm({id, "v9", "过期"})).norm.lifecycleStatus,
        NormLifecycleStatus::disabled);
    const auto detail = testing_support::runTask(repository().getNorm({id, std::nullopt}));
    EXPECT_EQ(detail.lifecycleStatus, NormLifecycleStatus::disabled);
}

}  // namespace
