#include "models/harness/harness_suite_manifest.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/harness/harness_client_sync_log.h"
#include "models/harness/harness_suite_values.h"
#include "models/harness/suite_import_diff.h"
#include "models/json_literal.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models::HarnessSuiteManifest;
namespace s = models::suite_read;

using models_test::j;

TEST(HarnessSuiteValueReaders, ReadBooleansIntegerListsAndJsonInTexts) {
    const struct {
        const char* value;
        bool suiteBool;
    } booleans[] = {{"null", true}, {"false", false},   {R"("NO")", false},   {R"("0")", false},
                    {"0", false},   {R"("yes")", true}, {R"("maybe")", true}, {R"("off")", true}};
    for (const auto& c : booleans) EXPECT_EQ(s::suiteBool(j(c.value)), c.suiteBool) << c.value;

    EXPECT_EQ(s::intList(j(R"([1, "2", "x", null, 3.5])")), (QList<qint64>{1, 2}));
    EXPECT_TRUE(s::intList(j(R"("1")")).isEmpty());
    EXPECT_EQ(s::capabilities(j(R"("[\"fs\",\"shell\",null]")")), (QList<QString>{"fs", "shell"}));
    EXPECT_EQ(s::capabilities(j(R"(["fs", 2])")), (QList<QString>{"fs", "2"}));
    EXPECT_TRUE(s::capabilities(j(R"("fs,shell")")).isEmpty());
    EXPECT_TRUE(s::capabilities(j(R"("{\"a\":1}")")).isEmpty());
    EXPECT_EQ(s::detail(j(R"("{\"installed\":2}")")), j(R"({"installed":2})"));
    EXPECT_FALSE(s::detail(j(R"("not json")")));
    EXPECT_FALSE(s::detail(j(R"("[1]")")));
    EXPECT_EQ(s::suiteObjectList(j(R"([null, {"a":1}])"), "plugins").size(), 1);
    EXPECT_THROW(s::suiteObjectList(j(R"(["p"])"), "plugins"), framework::JsonTypeError);
}

TEST(HarnessSuiteManifest, ReadsADocumentWithDefaults) {
    const HarnessSuiteManifest empty =
        HarnessSuiteManifest::fromJson(j(R"({"$schema":"https://x/s.json","version":"1"})"));
    EXPECT_TRUE(empty.suite.id.isEmpty() && empty.suite.name.isEmpty());
    EXPECT_FALSE(empty.suite.description || empty.suite.groupId);
    EXPECT_TRUE(empty.plugins.isEmpty() && empty.agentPolicies.isEmpty() && empty.kbs.isEmpty());

    const HarnessSuiteManifest m = HarnessSuiteManifest::fromJson(j(R"({
        "suite": {"id": 5, "name": "临床套件", "group_id": "g1", "tags": ["a", null]},
        "plugins": [null, {"pluginId": "p"}],
        "kbs": [{"kbId": "k"}],
        "scenarios": [{"scenarioId": "a", "enabled": "no"}, {"scenarioId": "b", "enabled": "maybe"},
                      {"scenarioId": "c"}],
        "globalPolicies": [{"policyKey": "g", "languageTypes": [1, "2", "x", null, 3.5]}],
        "agents": [{"agentId": "ag", "exposes": ["urn:drisk:skill:a:b@1.0.0"]}]})"));
    EXPECT_EQ(m.suite.id, u"5");
    EXPECT_EQ(m.suite.groupId, QStringLiteral("g1"));
    EXPECT_EQ(m.suite.tags, QList<QString>{"a"});
    ASSERT_EQ(m.plugins.size(), 1);
    EXPECT_EQ(m.plugins[0].languageType, 1);
    EXPECT_EQ(m.plugins[0].status, 1);
    EXPECT_EQ(m.kbs[0].contentType, u"document");
    EXPECT_FALSE(m.scenarios[0].enabled);
    EXPECT_TRUE(m.scenarios[1].enabled);
    EXPECT_TRUE(m.scenarios[2].enabled);
    EXPECT_EQ(m.globalPolicies[0].languageTypes, (QList<qint64>{1, 2}));
    EXPECT_EQ(m.agents[0].exposes.size(), 1);
}

TEST(HarnessSuiteManifest, RefusesAWrongSuiteOrAListElementThatIsNoObject) {
    for (const char* text :
         {R"({"plugins":["p"]})", R"({"suite":"s"})", R"({"agents":[1]})", R"([])"}) {
        EXPECT_THROW(HarnessSuiteManifest::fromJson(j(text)), framework::JsonTypeError) << text;
    }
    EXPECT_NO_THROW(HarnessSuiteManifest::fromJson(j(R"({"suite":null,"plugins":"p"})")));
}

TEST(HarnessClientSyncLog, ReadsJsonWrittenIntoTextsAndWritesItsFifteenKeys) {
    const auto log = models::HarnessClientSyncLog::fromJson(
        j(R"({"id":"4","operationId":"op","capabilities":"[\"fs\",\"shell\"]","detail":"oops"})"));
    EXPECT_EQ(log.id, 4);
    EXPECT_EQ(log.capabilities, (QList<QString>{"fs", "shell"}));
    EXPECT_FALSE(log.detail);
    const Json written = log.toJson();
    EXPECT_EQ(written.size(), 15u);
    EXPECT_TRUE(written["capabilities"].is_array());
    EXPECT_TRUE(written["detail"].is_null());
    EXPECT_EQ(models::HarnessClientSyncLog::fromJson(written), log);
}

TEST(SuiteImportDiff, CountsAndListsItsItemsByActionAndKind) {
    using models::SuiteImportAction;
    models::SuiteImportDiff diff;
    for (auto [action, kind] : {std::pair{SuiteImportAction::create, "plugin"},
                                {SuiteImportAction::create, "skill"},
                                {SuiteImportAction::conflict, "plugin"},
                                {SuiteImportAction::unchanged, "agentPolicy"}}) {
        diff.items.append({.action = action, .kind = QString::fromUtf8(kind)});
    }
    EXPECT_EQ(diff.createCount(), 2);
    EXPECT_EQ(diff.conflictCount(), 1);
    EXPECT_EQ(diff.upgradeCount(), 0);
    EXPECT_EQ(diff.unchangedCount(), 1);
    EXPECT_EQ(diff.pluginItems().size(), 2);
    EXPECT_TRUE(diff.kbItems().isEmpty());
    EXPECT_TRUE(diff.items[0].selected);
}

}  // namespace
