#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/harness/harness_import_result.h"
#include "models/harness/harness_manifest_simulation.h"
#include "models/harness/harness_metrics.h"
#include "models/harness/harness_multi_lang_manifest_response.h"
#include "models/harness/harness_package_records.h"
#include "models/harness/harness_paged_response.h"
#include "models/harness/harness_registry_values.h"
#include "models/harness/harness_release_records.h"
#include "models/json_literal.h"
#include "support/print_to.h"

namespace {

using framework::Json;
namespace g = models::registry_read;

using models_test::j;

TEST(HarnessRegistryValueReaders, ReadMapsListsAndReals) {
    EXPECT_EQ(g::asMap(j("[1]")), Json::object());
    EXPECT_FALSE(g::asMapOrNull(j("{}")));
    EXPECT_FALSE(g::asMapOrNull(j(R"("{\"a\":1}")")));
    EXPECT_EQ(g::asMapOrNull(j(R"({"a":1})")), j(R"({"a":1})"));
    EXPECT_EQ(g::asList(j(R"([5, null, {"a":1}])")),
              (QList<Json>{Json::object(), Json::object(), j(R"({"a":1})")}));
    EXPECT_EQ(g::extractList(j(R"({"list":[],"rows":[{"a":1}],"data":[{"b":2}]})"),
                             {"records", "list", "rows", "data"}),
              QList<Json>{j(R"({"a":1})")});
    EXPECT_TRUE(g::extractList(j(R"({"records":[]})"), {"records"}).isEmpty());

    const struct {
        const char* value;
        std::optional<double> real;
    } reals[] = {{"null", std::nullopt},   {"1", 1.0},
                 {"0.93", 0.93},           {R"(" 0.93 ")", 0.93},
                 {R"("x")", std::nullopt}, {"true", std::nullopt}};
    for (const auto& c : reals) EXPECT_EQ(g::asDoubleOrNull(j(c.value)), c.real) << c.value;

    const struct {
        const char* value;
        std::optional<Json> map;
    } maps[] = {{"null", std::nullopt},     {R"({"a":1})", j(R"({"a":1})")},
                {"{}", Json::object()},     {R"("{\"a\":1}")", j(R"({"a":1})")},
                {R"("[1]")", std::nullopt}, {R"("not json")", std::nullopt},
                {R"("")", std::nullopt},    {"5", std::nullopt}};
    for (const auto& c : maps) EXPECT_EQ(g::parseMap(j(c.value)), c.map) << c.value;
}

TEST(HarnessPagedResponse, TakesTheFirstNonEmptyListAndTheFirstReadableTotal) {
    using Page = models::HarnessPagedResponse<models::HarnessSkillPackage>;
    const auto reader = &models::HarnessSkillPackage::fromJson;
    const Page rows =
        Page::fromJson(j(R"({"list":[],"rows":[{"id":"17","status":"1"}],"total":"7"})"), reader);
    ASSERT_EQ(rows.items.size(), 1);
    EXPECT_EQ(rows.items[0].id, 17);
    EXPECT_EQ(rows.items[0].status, 1);
    EXPECT_EQ(rows.total, 7);

    const Page numbers = Page::fromJson(j(R"({"records":[5, null]})"), reader);
    EXPECT_EQ(numbers.items.size(), 2);
    EXPECT_EQ(numbers.items[0], models::HarnessSkillPackage{});
    EXPECT_FALSE(numbers.total);
    EXPECT_TRUE(Page::fromJson(j(R"({"records":[]})"), reader).items.isEmpty());
    EXPECT_EQ(Page::fromJson(j(R"({"totalCount":9})"), reader).total, 9);
    EXPECT_EQ(Page::fromJson(j(R"({"total":7.5,"totalCount":9})"), reader).total, 9);
    EXPECT_EQ(Page::fromJson(j(R"({"count":"3","pageNo":2})"), reader).total, 3);
}

TEST(HarnessRegistryRecords, ReadWrongKindsTolerantlyAndWriteEveryKey) {
    const auto package = models::HarnessPluginPackage::fromJson(
        j(R"({"id":"17","status":"1","sizeBytes":10.5,"pluginIcon":"a","icon":"b"})"));
    EXPECT_EQ(package.id, 17);
    EXPECT_FALSE(package.sizeBytes);
    EXPECT_EQ(package.icon, QStringLiteral("b"));
    EXPECT_EQ(package.toJson().size(), 20u);
    EXPECT_TRUE(package.toJson()["signature"].is_null());

    const auto kb = models::HarnessKbPackage::fromJson(j(R"({"provides":"kb.search"})"));
    EXPECT_TRUE(kb.provides.isEmpty());
    const auto agent =
        models::HarnessAgentResource::fromJson(j(R"({"triggers":[{"type":"keyword"},"x"]})"));
    EXPECT_EQ(agent.triggers.size(), 2);

    const auto release = models::HarnessManifestRelease::fromJson(
        j(R"({"manifest":"{\"plugins\":[]}","rolloutRule":{"percentage":10}})"));
    EXPECT_EQ(release.manifest, j(R"({"plugins":[]})"));
    EXPECT_EQ(release.toJson()["manifest"], j(R"({"plugins":[]})")) << "written as an object";
    EXPECT_EQ(release.rolloutRule, j(R"({"percentage":10})"));
    EXPECT_FALSE(models::HarnessManifestRelease::fromJson(j(R"({"manifest":"[1]"})")).manifest);
    EXPECT_FALSE(models::HarnessManifestRelease::fromJson(j(R"({"manifest":"no"})")).manifest);

    EXPECT_FALSE(models::HarnessAuditLog::fromJson(j(R"({"before":{}})")).before);
    EXPECT_FALSE(models::HarnessAuditLog::fromJson(j(R"({"before":"x"})")).before);
    EXPECT_EQ(models::HarnessAuditLog::fromJson(j(R"({"after":{"a":1}})")).after, j(R"({"a":1})"));
}

TEST(HarnessMetricsResponse, ReadsPointsFromTheFirstListAndKeepsTheRawMaps) {
    const Json reply = j(R"({"series":[{"time":1700,"bucket":"2026-01-01","successRate":1}]})");
    const auto metrics = models::HarnessMetricsResponse::fromJson(reply);
    ASSERT_EQ(metrics.points.size(), 1);
    EXPECT_EQ(metrics.points[0].timestamp, 1700);
    EXPECT_EQ(metrics.points[0].bucket, QStringLiteral("2026-01-01"));
    EXPECT_EQ(metrics.points[0].successRate, 1.0);
    EXPECT_EQ(metrics.points[0].raw, reply["series"][0]);
    EXPECT_EQ(metrics.raw, reply);
    EXPECT_EQ(models::HarnessMetricPoint::fromJson(j(R"({"successRate":"0.93"})")).successRate,
              0.93);
}

TEST(HarnessManifestImportResult, ReadsEachKindAndDefaultsTheMissingOnes) {
    const auto result = models::HarnessManifestImportResult::fromJson(
        j(R"({"skills":{"inserted":"2","errors":["e", null]},"plugins":"x"})"));
    EXPECT_EQ(result.skills.inserted, 2);
    EXPECT_EQ(result.skills.errors, QList<QString>{"e"});
    EXPECT_EQ(result.plugins, models::HarnessImportSummary{});
    EXPECT_EQ(result.agents, models::HarnessImportSummary{});
}

TEST(HarnessManifestSimulation, ReadsEachPlatformInOrder) {
    const auto preview = models::HarnessManifestPreviewResponse::fromJson(j(R"({"platforms":{
        "desktop":{"packages":[{"type":"plugin","id":"p1","action":"will_install"}]},
        "mobile":"none"}})"));
    ASSERT_EQ(preview.platforms.size(), 2);
    EXPECT_EQ(preview.platforms[0].first, u"desktop");
    ASSERT_EQ(preview.platforms[0].second.packages.size(), 1);
    EXPECT_TRUE(preview.platforms[0].second.packages[0].enabled);
    EXPECT_EQ(preview.platforms[1].first, u"mobile");
    EXPECT_TRUE(preview.platforms[1].second.packages.isEmpty());

    const auto delta = models::HarnessManifestDeltaResponse::fromJson(
        j(R"({"platforms":{"desktop":{"packages":[{}]}}})"));
    const auto& item = delta.platforms[0].second.packages[0];
    EXPECT_TRUE(item.type.isEmpty() && item.id.isEmpty() && item.action.isEmpty());
    EXPECT_TRUE(models::HarnessManifestDeltaResponse::fromJson(j(R"({"platforms":[]})"))
                    .platforms.isEmpty());
}

TEST(HarnessMultiLangManifestResponse, ReadsEachManifest) {
    const auto response = models::HarnessMultiLangManifestResponse::fromJson(
        j(R"({"manifests":[{"languageType":"9"}, 3]})"));
    ASSERT_EQ(response.manifests.size(), 2);
    EXPECT_EQ(response.manifests[0].languageType, 9);
    EXPECT_FALSE(response.manifests[1].languageType);
}

}  // namespace
