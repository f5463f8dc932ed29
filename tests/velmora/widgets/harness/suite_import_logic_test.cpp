#include "velmora/widgets/harness/suite/suite_import_logic.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "support/print_to.h"

namespace {

using framework::Json;
namespace suite = velmora::suite_import;

models::HarnessSuiteManifest readSuite(const char* document) {
    return models::HarnessSuiteManifest::fromJson(framework::json::parse(QByteArray(document)));
}

QString formOf(const char* document) {
    Json form = suite::buildSuiteImportForm(readSuite(document));
    form.erase("$schema");
    return framework::json::dump(form);
}

TEST(SuiteImportLogicTest, AHeaderlessSuiteWritesEmptyTextsAndNullGroups) {
    EXPECT_EQ(formOf(R"({"plugins": [{"pluginId": "p", "version": 3, "status": "2"}],
                         "skills": [{"skillId": "s", "status": "x", "languageType": "7"}],
                         "scenarios": [{"scenarioId": "c", "groupId": "own", "enabled": 0}],
                         "kbs": [{"kbId": "k", "contentType": ""}],
                         "agents": [{"agentId": "a", "exposes": []}],
                         "globalPolicies": [{"policyKey": "g"}]})"),
              QStringLiteral(
                  R"({"version":"1","suite":{"id":"","name":"","tags":[]},)"
                  R"("skills":[{"skillId":"s","version":"","groupId":null,"languageType":7,)"
                  R"("requiredCapabilities":[],"allowedPlatforms":[],"status":1}],)"
                  R"("scenarios":[{"scenarioId":"c","version":"","groupId":null,)"
                  R"("requiredCapabilities":[],"allowedPlatforms":[],"enabled":false,"status":1}],)"
                  R"("plugins":[{"pluginId":"p","version":"3","groupId":null,"languageType":1,)"
                  R"("requiredCapabilities":[],"allowedPlatforms":[],"status":2}],)"
                  R"("kbs":[{"kbId":"k","version":"","contentType":"document",)"
                  R"("requiredCapabilities":[],"allowedPlatforms":[],"status":1}],)"
                  R"("agents":[{"agentId":"a","agentName":"","pluginId":"","version":""}],)"
                  R"("globalPolicies":[],"agentPolicies":[]})"));
}

TEST(SuiteImportLogicTest, PresentValuesAreWrittenInTheirOrder) {
    EXPECT_EQ(formOf(R"({"suite": {"group_id": "g1", "id": "s", "name": "N", "author": "A",
                             "description": "", "tags": ["t", null, 1]},
                   "plugins": [{"extension": {"provides": ["x"]}, "sizeBytes": "12",
                                "artifactSha256": "ab", "artifactUrl": "https://h/p.zip",
                                "urn": "u", "description": "d", "pluginIcon": "i",
                                "pluginName": "名", "pluginId": "p", "version": "1",
                                "allowedPlatforms": ["desktop"]}],
                   "scenarios": [{"scenarioId": "c", "groupId": "own", "enabled": "maybe",
                                  "ui": {"a": 1}, "scenario": "def", "urn": "u2"}],
                   "agents": [{"agentId": "a", "exposes": ["urn:x"], "category": "c",
                               "extension": {}}]})"),
              QStringLiteral(
                  R"({"version":"1","suite":{"id":"s","name":"N","author":"A","tags":["t","1"],)"
                  R"("group_id":"g1"},"skills":[],)"
                  R"("scenarios":[{"scenarioId":"c","version":"","groupId":"g1","urn":"u2",)"
                  R"("scenario":"def","requiredCapabilities":[],"allowedPlatforms":[],)"
                  R"("enabled":true,"status":1,"ui":{"a":1}}],)"
                  R"("plugins":[{"pluginId":"p","version":"1","groupId":"g1","languageType":1,)"
                  R"("pluginName":"名","pluginIcon":"i","description":"d","urn":"u",)"
                  R"("artifactUrl":"https://h/p.zip","artifactSha256":"ab","sizeBytes":12,)"
                  R"("requiredCapabilities":[],"allowedPlatforms":["desktop"],"status":1,)"
                  R"("extension":{"provides":["x"]}}],"kbs":[],)"
                  R"("agents":[{"agentId":"a","agentName":"","pluginId":"","version":"",)"
                  R"("category":"c","exposes":["urn:x"],"extension":{}}],)"
                  R"("globalPolicies":[],"agentPolicies":[]})"));
}

TEST(SuiteImportLogicTest, TheSchemaHostIsADeploymentSetting) {
    const Json form = suite::buildSuiteImportForm({});
    EXPECT_EQ(form.begin().key(), "$schema");
    EXPECT_EQ(form["$schema"], "https://127.0.0.1/schemas/harness-suite-manifest/v1.json");
    qputenv("WORKSTATION_HARNESS_SUITE_SCHEMA_HOST", "https://schemas.example");
    EXPECT_EQ(suite::suiteSchemaUrl(),
              QStringLiteral("https://schemas.example/schemas/harness-suite-manifest/v1.json"));
    qunsetenv("WORKSTATION_HARNESS_SUITE_SCHEMA_HOST");
}

TEST(SuiteImportLogicTest, ReadingFailsOnlyOnTheNamedShapes) {
    EXPECT_THROW(readSuite("[]"), framework::JsonTypeError);
    EXPECT_THROW(readSuite(R"({"suite": "x"})"), framework::JsonTypeError);
    EXPECT_THROW(readSuite(R"({"plugins": [null, 1]})"), framework::JsonTypeError);
    const auto manifest = readSuite(
        R"({"suite": null, "plugins": {"pluginId": "p"}, "skills": [null],
            "globalPolicies": [{"languageTypes": [1, "2", "x", null, 2.5]}]})");
    EXPECT_TRUE(manifest.plugins.isEmpty());
    EXPECT_TRUE(manifest.skills.isEmpty());
    EXPECT_EQ(manifest.globalPolicies.at(0).languageTypes, (QList<qint64>{1, 2}));
}

}  // namespace
