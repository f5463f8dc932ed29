#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/velmic_scenario.h"

namespace {

using framework::Json;
using velmora::ScenarioPluginManifest;
using velmora::ScenarioPluginManifestException;
using velmora::VelmicScenario;

Json validManifest() {
    return Json{{"schemaVersion", 2},
                {"scenarioId", "followup"},
                {"version", "1.0.0"},
                {"domain", "research"},
                {"profileType", "project"},
                {"hostScope", "assistant-desktop"},
                {"providers", {{"subject", "bench.subject.v1"}}}};
}

VelmicScenario scenarioWith(const Json& metadata) {
    VelmicScenario scenario;
    scenario.id = "followup";
    scenario.version = "1.0.0";
    scenario.metadata = metadata;
    return scenario;
}

// "code: message" of the refusal, or "accepted".
template <class Read>
QString refusal(Read read) {
    try {
        read();
    } catch (const ScenarioPluginManifestException& e) {
        return e.code() + ": " + e.message();
    }
    return QStringLiteral("accepted");
}

QString refusalOf(const Json& map) {
    return refusal([&] { ScenarioPluginManifest::fromJson(map); });
}

Json with(Json map, const char* key, Json value) {
    map[key] = std::move(value);
    return map;
}

TEST(ScenarioPluginManifestTest, TheSchemaVersionIsCheckedFirstAndMustBeTheInteger2) {
    for (const Json& version : {Json(1), Json(3), Json("2"), Json(2.5), Json(nullptr)}) {
        EXPECT_EQ(refusalOf(Json{{"schemaVersion", version}}),
                  "schema_unsupported: ScenarioPluginManifest requires schemaVersion 2.")
            << version.dump();
    }
    EXPECT_EQ(refusalOf(Json::object()),
              "schema_unsupported: ScenarioPluginManifest requires schemaVersion 2.");
    EXPECT_EQ(refusalOf(Json::array()),
              "schema_unsupported: ScenarioPluginManifest requires schemaVersion 2.");
    try {
        ScenarioPluginManifest::fromJson(Json{{"schemaVersion", 1}});
    } catch (const ScenarioPluginManifestException& e) {
        EXPECT_STREQ(e.what(),
                     "ScenarioPluginManifestException(schema_unsupported): "
                     "ScenarioPluginManifest requires schemaVersion 2.");
    }
}

TEST(ScenarioPluginManifestTest, ProvidersAreTrimmedAndMayNotBeBlank) {
    const QString blank =
        "manifest_invalid: ScenarioPluginManifest.providers cannot contain empty keys or values.";
    const Json noScenarioId = [] {
        Json m = validManifest();
        m.erase("scenarioId");
        return m;
    }();
    EXPECT_EQ(refusalOf(with(noScenarioId, "providers", {{"subject", "  "}})), blank)
        << "providers are checked before the required texts";
    EXPECT_EQ(refusalOf(with(validManifest(), "providers", {{"subject", ""}})), blank);
    EXPECT_EQ(refusalOf(with(validManifest(), "providers", {{" ", "x"}})), blank);

    const auto manifest = ScenarioPluginManifest::fromJson(
        with(validManifest(), "providers",
             {{" subject ", " bench.subject.v1 "}, {"policy", nullptr}, {"renderer", 7}}));
    EXPECT_EQ(manifest.providers.keys(), (QList<QString>{"subject", "policy", "renderer"}));
    EXPECT_EQ(manifest.provider("subject"), "bench.subject.v1");
    EXPECT_EQ(manifest.provider("policy"), "null");
    EXPECT_EQ(manifest.provider("renderer"), "7");
    EXPECT_FALSE(manifest.provider(" subject "));

    for (const Json& notAMap : {Json(nullptr), Json::array({"subject"}), Json("subject")}) {
        EXPECT_EQ(ScenarioPluginManifest::fromJson(with(validManifest(), "providers", notAMap))
                      .providers.size(),
                  0);
    }
}

TEST(ScenarioPluginManifestTest, RequiredTextsAreTrimmedTextFormsCheckedInFieldOrder) {
    for (const char* key : {"scenarioId", "version", "domain", "profileType", "hostScope"}) {
        const QString message =
            QStringLiteral("manifest_invalid: ScenarioPluginManifest.%1 is required.").arg(key);
        EXPECT_EQ(refusalOf(with(validManifest(), key, "  ")), message);
        EXPECT_EQ(refusalOf(with(validManifest(), key, nullptr)), message);
        Json absent = validManifest();
        absent.erase(key);
        EXPECT_EQ(refusalOf(absent), message);
    }
    EXPECT_EQ(refusalOf(Json{{"schemaVersion", 2}}),
              "manifest_invalid: ScenarioPluginManifest.scenarioId is required.");

    Json loose = validManifest();
    loose["domain"] = " research ";
    loose["version"] = 2;
    loose["scenarioId"] = 1.5;
    loose["hostScope"] = true;
    const auto manifest = ScenarioPluginManifest::fromJson(loose);
    EXPECT_EQ(manifest.domain, "research");
    EXPECT_EQ(manifest.version, "2");
    EXPECT_EQ(manifest.scenarioId, "1.5");
    EXPECT_EQ(manifest.hostScope, "true");
}

TEST(ScenarioPluginManifestTest, WritingKeepsTheKeyOrderAndReadsBack) {
    const auto manifest = ScenarioPluginManifest::fromJson(validManifest());
    EXPECT_EQ(manifest.toJson().dump(),
              R"({"schemaVersion":2,"scenarioId":"followup","version":"1.0.0","domain":"research",)"
              R"("profileType":"project","hostScope":"assistant-desktop",)"
              R"("providers":{"subject":"bench.subject.v1"}})");
    EXPECT_EQ(ScenarioPluginManifest::fromJson(manifest.toJson()), manifest);

    const auto bare =
        ScenarioPluginManifest::fromJson(with(validManifest(), "providers", Json::object()));
    EXPECT_FALSE(bare.toJson().contains("providers"));
}

TEST(ScenarioPluginManifestTest, TheScenarioGivesItsIdentityAndMustMatchIt) {
    const QString missing = "manifest_missing: Scenario followup does not declare scenarioPlugin.";
    EXPECT_EQ(refusal([] { ScenarioPluginManifest::fromScenario(scenarioWith(Json::object())); }),
              missing);
    EXPECT_EQ(refusal([] {
                  ScenarioPluginManifest::fromScenario(
                      scenarioWith(Json{{"scenarioPlugin", Json::array({validManifest()})}}));
              }),
              missing);

    Json anonymous = validManifest();
    anonymous.erase("scenarioId");
    anonymous.erase("version");
    const auto manifest =
        ScenarioPluginManifest::fromScenario(scenarioWith(Json{{"scenarioPlugin", anonymous}}));
    EXPECT_EQ(manifest.scenarioId, "followup");
    EXPECT_EQ(manifest.version, "1.0.0");

    const QString mismatch =
        "manifest_mismatch: scenarioPlugin identity/version must match its Scenario.";
    for (const auto& changed :
         {std::pair("version", Json("1.0.1")), std::pair("scenarioId", Json("other"))}) {
        EXPECT_EQ(
            refusal([&] {
                ScenarioPluginManifest::fromScenario(scenarioWith(Json{
                    {"scenarioPlugin", with(validManifest(), changed.first, changed.second)}}));
            }),
            mismatch)
            << changed.first;
    }
    EXPECT_EQ(refusal([&] {
                  ScenarioPluginManifest::fromScenario(
                      scenarioWith(Json{{"scenarioPlugin", with(anonymous, "version", nullptr)}}));
              }),
              "manifest_invalid: ScenarioPluginManifest.version is required.")
        << "a null key stays and is refused";
}

}  // namespace
