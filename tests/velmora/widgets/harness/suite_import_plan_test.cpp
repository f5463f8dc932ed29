#include "velmora/widgets/harness/suite/suite_import_plan.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <limits>
#include <tuple>

#include "framework/core/json/json.h"
#include "support/print_to.h"
#include "velmora/widgets/harness/suite/suite_import_validation.h"

namespace {

using framework::Json;
using models::SuiteImportAction;
using models::SuiteImportDiffItem;
namespace suite = velmora::suite_import;

const QString kDigest = QStringLiteral("a").repeated(64);

models::HarnessSuiteManifest readSuite(const Json& document) {
    return models::HarnessSuiteManifest::fromJson(document);
}

Json plugin(const char* id, const char* version) {
    return Json{{"pluginId", id},
                {"version", version},
                {"status", 1},
                {"artifactUrl", "https://cdn.example/p.zip"},
                {"artifactSha256", kDigest},
                {"sizeBytes", 10}};
}

models::HarnessPluginPackage registryPlugin(const char* id, const char* version,
                                            std::optional<QString> group = QStringLiteral("g1")) {
    models::HarnessPluginPackage p;
    p.pluginId = QString::fromUtf8(id);
    p.version = QString::fromUtf8(version);
    p.groupId = group;
    p.artifactUrl = QStringLiteral("https://cdn.example/p.zip");
    p.artifactSha256 = kDigest;
    p.sizeBytes = 10;
    p.status = 1;
    return p;
}

SuiteImportDiffItem only(const models::SuiteImportDiff& diff) {
    EXPECT_EQ(diff.items.size(), 1);
    return diff.items.value(0);
}

// The package plan by the registry's versions of one key: create, upgrade from the greatest
// version in text order (also downwards), unchanged, or a conflict naming each publishing field.
TEST(SuiteImportPlanTest, PackagesArePlannedByTheRegistrysVersionsOfTheirKey) {
    struct Case {
        const char* name;
        QList<models::HarnessPluginPackage> registry;
        Json entry;
        SuiteImportAction action;
        std::optional<QString> existing;
        std::optional<QString> reason;
    };
    auto upperDigest = plugin("p", "1.0.0");
    upperDigest["artifactSha256"] = kDigest.toUpper().toStdString();
    auto noStatus = registryPlugin("p", "1.0.0");
    noStatus.status = std::nullopt;
    auto changedAll = plugin("p", "1.0.0");
    changedAll["artifactUrl"] = "https://cdn.example/q.zip";
    changedAll["sizeBytes"] = 11;
    changedAll["status"] = 2;
    const std::vector<Case> cases = {
        {"new", {}, plugin("p", "1.0.0"), SuiteImportAction::create, {}, {}},
        {"text order",
         {registryPlugin("p", "1.2.0"), registryPlugin("p", "1.10.0")},
         plugin("p", "2.0.0"),
         SuiteImportAction::upgrade,
         QStringLiteral("1.2.0"),
         {}},
        {"downwards",
         {registryPlugin("p", "2.0.0")},
         plugin("p", "1.0.0"),
         SuiteImportAction::upgrade,
         QStringLiteral("2.0.0"),
         {}},
        {"same",
         {registryPlugin("p", "1.0.0")},
         plugin("p", "1.0.0"),
         SuiteImportAction::unchanged,
         {},
         {}},
        {"digest case",
         {registryPlugin("p", "1.0.0")},
         upperDigest,
         SuiteImportAction::conflict,
         QStringLiteral("1.0.0"),
         QStringLiteral("SHA-256: aaaaaaaa… → AAAAAAAA…")},
        {"registry without status",
         {noStatus},
         plugin("p", "1.0.0"),
         SuiteImportAction::conflict,
         QStringLiteral("1.0.0"),
         QStringLiteral("状态: 未设置 → 1")},
        {"every field",
         {registryPlugin("p", "1.0.0")},
         changedAll,
         SuiteImportAction::conflict,
         QStringLiteral("1.0.0"),
         QStringLiteral("下载地址已更改\n文件大小: 10 → 11\n状态: 1 → 2")},
        {"another group",
         {registryPlugin("p", "1.0.0", QStringLiteral("g2"))},
         plugin("p", "1.0.0"),
         SuiteImportAction::create,
         {},
         {}},
        {"no group",
         {registryPlugin("p", "1.0.0", std::nullopt)},
         plugin("p", "1.0.0"),
         SuiteImportAction::create,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        suite::SuiteImportRegistryLists registry;
        registry.pluginPackages = c.registry;
        const auto manifest =
            readSuite(Json{{"suite", {{"id", "s"}, {"group_id", "g1"}}}, {"plugins", {c.entry}}});
        const SuiteImportDiffItem item = only(suite::computeDiff(registry, manifest, {}, 1));
        EXPECT_EQ(item.action, c.action);
        EXPECT_EQ(item.kind, QStringLiteral("plugin"));
        EXPECT_EQ(item.existingVersion, c.existing);
        EXPECT_EQ(item.incomingVersion, QString::fromStdString(c.entry["version"]));
        EXPECT_EQ(item.conflictReason, c.reason);
        EXPECT_EQ(item.groupId, QStringLiteral("g1"));
        EXPECT_TRUE(item.selected);
    }
}

TEST(SuiteImportPlanTest, SectionsFollowTheirOrderAndTheScope) {
    const auto manifest = readSuite(Json{
        {"suite", {{"id", "s"}}},
        {"plugins", {plugin("p", "1")}},
        {"skills", {{{"skillId", "k"}, {"version", "1"}}}},
        {"scenarios", {{{"scenarioId", "c"}, {"version", "1"}}}},
        {"kbs", {{{"kbId", "b"}, {"version", "1"}}}},
        {"agents", {{{"agentId", "a"}, {"version", "1"}}}},
        {"globalPolicies", {{{"policyKey", "g"}, {"merchant", "m1"}}}},
        {"agentPolicies", {{{"policyKey", "ap"}}}},
    });
    models::HarnessAgentResource agent;
    agent.agentId = QStringLiteral("a");
    agent.version = QStringLiteral("1");
    suite::SuiteImportRegistryLists registry;
    registry.agentResources = {agent};
    const auto diff = suite::computeDiff(registry, manifest, {}, 1);
    QStringList kinds;
    for (const auto& item : diff.items) kinds.append(item.kind + u':' + item.id);
    EXPECT_EQ(kinds, (QStringList{"plugin:p", "kb:b", "agentResource:a", "skill:k", "scenario:c",
                                  "globalPolicy:g", "agentPolicy:ap"}));
    EXPECT_EQ(diff.items[2].action, SuiteImportAction::unchanged) << "agent resources by version";
    EXPECT_EQ(diff.items[1].groupId, std::nullopt) << "a suite without a group";
    EXPECT_EQ(diff.items[5].conflictReason, QStringLiteral("merchant: m1"));
    EXPECT_EQ(diff.items[6].conflictReason, std::nullopt);

    suite::SuiteImportScope none{false, false, false, false, false};
    QStringList always;
    for (const auto& item : suite::computeDiff(registry, manifest, none, 1).items)
        always.append(item.kind);
    EXPECT_EQ(always, (QStringList{"kb", "agentResource"}));
}

TEST(SuiteImportPlanTest, PoliciesAreComparedPerLanguageAndByTheirLists) {
    models::HarnessPolicy stored;
    stored.policyKey = QStringLiteral("g");
    stored.languageType = 1;
    stored.contentJson = QStringLiteral("{}");
    models::HarnessAgentPolicyRecord agentPolicy;
    agentPolicy.policyKey = QStringLiteral("ap");
    agentPolicy.product = 1;
    suite::SuiteImportRegistryLists registry;
    registry.globalPolicies = {stored};

    const auto planOf = [&](const Json& globals, const Json& agents) {
        return suite::computeDiff(
            registry, readSuite(Json{{"globalPolicies", globals}, {"agentPolicies", agents}}), {},
            1);
    };
    struct Case {
        const char* name;
        Json entry;
        SuiteImportAction action;
    };
    for (const Case& c :
         std::vector<Case>{{"same content",
                            {{"policyKey", "g"}, {"contentJson", "{}"}},
                            SuiteImportAction::unchanged},
                           {"missing language",
                            {{"policyKey", "g"}, {"contentJson", "{}"}, {"languageTypes", {1, 2}}},
                            SuiteImportAction::conflict},
                           {"other content",
                            {{"policyKey", "g"}, {"contentJson", "{ }"}},
                            SuiteImportAction::conflict},
                           {"other merchant",
                            {{"policyKey", "g"}, {"merchant", "m"}, {"contentJson", "{}"}},
                            SuiteImportAction::create}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(only(planOf(Json::array({c.entry}), Json::array())).action, c.action);
    }
    EXPECT_EQ(only(planOf(Json::array({{{"policyKey", "g"}, {"contentJson", "x"}}}), Json::array()))
                  .conflictReason,
              QStringLiteral("contentJson 已更改 (merchant: )"));

    struct ListCase {
        const char* name;
        std::optional<QString> storedTools;
        Json tools;
        SuiteImportAction action;
    };
    for (const ListCase& c : std::vector<ListCase>{
             {"stored [] against none", QStringLiteral("[]"), Json::array(),
              SuiteImportAction::conflict},
             {"empty text against none", QString(), Json::array(), SuiteImportAction::unchanged},
             {"none against none", std::nullopt, Json::array(), SuiteImportAction::unchanged},
             {"compact text", QStringLiteral(R"(["读","a\"b"])"), Json::array({"读", "a\"b"}),
              SuiteImportAction::unchanged},
             {"spaced text", QStringLiteral(R"(["a", "b"])"), Json::array({"a", "b"}),
              SuiteImportAction::conflict}}) {
        SCOPED_TRACE(c.name);
        agentPolicy.toolsJson = c.storedTools;
        registry.agentPolicies = {agentPolicy};
        const auto item =
            only(planOf(Json::array(), Json::array({{{"policyKey", "ap"}, {"tools", c.tools}}})));
        EXPECT_EQ(item.action, c.action);
        if (c.action == SuiteImportAction::conflict) {
            EXPECT_EQ(item.conflictReason, QStringLiteral("策略配置已更改 (merchant: )"));
        }
    }
}

TEST(SuiteImportPlanTest, SelectionAndCallCountTakeOnlyAppliedItems) {
    const auto manifest = readSuite(Json{
        {"plugins", {plugin("p", "2"), plugin("p", "1")}},
        {"globalPolicies", {{{"policyKey", "g"}, {"languageTypes", {1, 2, 3}}}}},
        {"agentPolicies", {{{"policyKey", "ap"}}}},
    });
    models::SuiteImportDiff diff;
    diff.items = {
        {SuiteImportAction::create, "plugin", "p", {}, "2", {}, {}, true},
        {SuiteImportAction::unchanged, "plugin", "q", {}, "1", {}, {}, true},
        {SuiteImportAction::create, "globalPolicy", "g", {}, {}, {}, {}, true},
        {SuiteImportAction::conflict, "agentPolicy", "ap", {}, {}, {}, {}, false},
    };
    EXPECT_EQ(suite::countTotalOps(diff, manifest), 4);
    EXPECT_EQ(suite::countTotalOps(std::nullopt, manifest), 0);
    EXPECT_EQ(suite::countTotalOps(diff, std::nullopt), 0);
    diff.items[3].selected = true;
    EXPECT_EQ(suite::countTotalOps(diff, manifest), 5);
    diff.items[1].selected = false;
    EXPECT_EQ(suite::countTotalOps(diff, manifest), 5) << "unchanged never applies";

    const auto selection = suite::SuiteImportPackageSelection::fromDiff(diff);
    EXPECT_EQ(selection.pluginIds, QSet<QString>{QStringLiteral("p")});
    EXPECT_TRUE(selection.agentIds.isEmpty());
    const auto selected = suite::selectedPackageEntries(manifest, selection);
    EXPECT_EQ(selected.plugins.size(), 2) << "every version of a selected id is sent";
    EXPECT_TRUE(selected.globalPolicies.isEmpty());

    // Every platform and execution profile is saved: 2 languages × 2 platforms × 2 profiles.
    const auto spread = readSuite(Json{{"globalPolicies",
                                        {{{"policyKey", "g"},
                                          {"languageTypes", {1, 2}},
                                          {"platforms", {"desktop", "mobile"}},
                                          {"executionProfiles", {"full", "lite"}}}}}});
    models::SuiteImportDiff policyOnly;
    policyOnly.items = {{SuiteImportAction::create, "globalPolicy", "g", {}, {}, {}, {}, true}};
    EXPECT_EQ(suite::countTotalOps(policyOnly, spread), 8);

    // A manifest of a few thousand of each is counted, not listed, and the count stops at the
    // largest int instead of wrapping.
    Json languages = Json::array(), platforms = Json::array(), profiles = Json::array();
    for (int i = 0; i < 2000; ++i) {
        languages.push_back(i + 1);
        platforms.push_back("p" + std::to_string(i));
        profiles.push_back("e" + std::to_string(i));
    }
    const auto huge = readSuite(Json{{"globalPolicies",
                                      {{{"policyKey", "g"},
                                        {"languageTypes", languages},
                                        {"platforms", platforms},
                                        {"executionProfiles", profiles}}}}});
    EXPECT_EQ(suite::countTotalOps(policyOnly, huge), std::numeric_limits<int>::max());
    const suite::PolicySaveTargets targets(huge.globalPolicies.first());
    EXPECT_EQ(targets.count(), std::numeric_limits<int>::max());
    const suite::PolicyTarget second = targets.at(1), later = targets.at(2000 * 2000 + 1);
    EXPECT_EQ(std::tuple(second.language, second.platform, second.profile),
              std::tuple(qint64(1), QStringLiteral("p0"), QStringLiteral("e1")));
    EXPECT_EQ(std::tuple(later.language, later.platform, later.profile),
              std::tuple(qint64(2), QStringLiteral("p0"), QStringLiteral("e1")));

    models::SuiteImportDiff unchangedOnly;
    unchangedOnly.items = {{SuiteImportAction::unchanged, "plugin", "p", {}, "2", {}, {}, true}};
    EXPECT_EQ(suite::countTotalOps(unchangedOnly, manifest), 0);
}

TEST(SuiteImportPlanTest, FormattersShowAbsentValuesAndShortenDigests) {
    EXPECT_EQ(suite::_displayValue(std::nullopt), QStringLiteral("未设置"));
    EXPECT_EQ(suite::_displayValue(0), QStringLiteral("0"));
    EXPECT_EQ(suite::_abbreviateDigest(QString()), QStringLiteral("未设置"));
    EXPECT_EQ(suite::_abbreviateDigest(QStringLiteral("12345678")), QStringLiteral("12345678"));
    EXPECT_EQ(suite::_abbreviateDigest(kDigest), QStringLiteral("aaaaaaaa…"));

    models::HarnessManifestImportResult result;
    result.plugins.inserted = 2;
    result.plugins.skipped = 1;
    result.agents.errors = {QStringLiteral("x"), QStringLiteral("y")};
    EXPECT_EQ(suite::_formatPackageImportSummary(result),
              QStringLiteral("Plugin：新增 2，更新 0，跳过 1；Skill：新增 0，更新 0，跳过 0；"
                             "Scenario：新增 0，更新 0，跳过 0；KB：新增 0，更新 0，跳过 0；"
                             "Agent：新增 0，更新 0，跳过 0，失败 2"));
}

// Enabled entries only; plug-ins, skills, scenarios by their scope, knowledge bases always.
TEST(SuiteImportValidationTest, EnabledEntriesNeedAnAddressADigestAndASize) {
    auto sizeZero = plugin("p0", "1");
    sizeZero["sizeBytes"] = 0;
    auto disabled = Json{{"pluginId", "off"}, {"status", 2}};
    auto badSkill = Json{{"skillId", "s1"}, {"status", 1}};
    auto badKb = Json{{"kbId", "k1"},
                      {"artifactUrl", "ftp://h/k"},
                      {"artifactSha256", kDigest},
                      {"sizeBytes", 5}};
    const auto manifest = readSuite(
        Json{{"plugins", {sizeZero, disabled}}, {"skills", {badSkill}}, {"kbs", {badKb}}});
    EXPECT_EQ(suite::validateSuiteArtifactMetadata(manifest, true, true, true),
              (QStringList{"plugin/p0 缺少有效的 sizeBytes",
                           "skill/s1 的 artifactUrl 必须是 http:// 或 https:// 地址",
                           "skill/s1 缺少有效的 artifactSha256", "skill/s1 缺少有效的 sizeBytes",
                           "kb/k1 的 artifactUrl 必须是 http:// 或 https:// 地址"}));
    EXPECT_EQ(suite::validateSuiteArtifactMetadata(manifest, false, true, false),
              (QStringList{"kb/k1 的 artifactUrl 必须是 http:// 或 https:// 地址"}));

    for (const QString& digest :
         {kDigest.toUpper(), kDigest.left(63), kDigest + u'a', kDigest.left(63) + u'g'}) {
        auto entry = plugin("p", "1");
        entry["artifactSha256"] = digest.toStdString();
        const bool valid = digest == kDigest.toUpper();
        EXPECT_EQ(suite::validateSuiteArtifactMetadata(readSuite(Json{{"plugins", {entry}}}), true,
                                                       true, true)
                      .isEmpty(),
                  valid)
            << digest.toStdString();
    }
}

// Plain http only where the downloader would fetch it: loopback and the listed hosts.
TEST(SuiteImportValidationTest, AddressesNeedAHostAndHttpsOrAnAllowedPlainHttpHost) {
    qputenv("WORKSTATION_HARNESS_PLAIN_HTTP_HOSTS", "mirror.lan");
    const auto restore = qScopeGuard([] { qunsetenv("WORKSTATION_HARNESS_PLAIN_HTTP_HOSTS"); });
    for (const char* good : {"https://h.example/suite.json", "http://127.0.0.1:8080/a",
                             "http://localhost/a", "http://MIRROR.lan/a"}) {
        EXPECT_TRUE(suite::isHttpAddress(QString::fromUtf8(good))) << good;
        EXPECT_FALSE(suite::needsHttps(QString::fromUtf8(good))) << good;
    }
    for (const char* bad : {"ftp://h/a", "h.example/a", "https:/path", "https://", "", "::"})
        EXPECT_FALSE(suite::isHttpAddress(QString::fromUtf8(bad))) << bad;
    for (const char* plain : {"http://h.example/suite.json", "http://mirror.lan.evil/a"}) {
        EXPECT_TRUE(suite::isHttpAddress(QString::fromUtf8(plain))) << plain;
        EXPECT_TRUE(suite::needsHttps(QString::fromUtf8(plain))) << plain;
    }

    auto plainHttp = plugin("p1", "1");
    plainHttp["artifactUrl"] = "http://h.example/p1.zip";
    auto mirrored = plugin("p2", "1");
    mirrored["artifactUrl"] = "http://mirror.lan/p2.zip";
    EXPECT_EQ(suite::validateSuiteArtifactMetadata(
                  readSuite(Json{{"plugins", {plainHttp, mirrored}}}), true, true, true),
              QStringList{"plugin/p1 的 artifactUrl 必须使用 https:// 地址"});
}

}  // namespace
