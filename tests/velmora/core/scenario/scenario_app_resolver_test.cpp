#include "velmora/core/scenario/plugin/scenario_app_resolver.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <map>
#include <stdexcept>

#include "framework/core/errors.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/plugin/capability/built_in_scenario_capability_registries.h"
#include "velmora/core/scenario/plugin/capability/scenario_app_failure.h"
#include "velmora/core/scenario/plugin/scenario_app_activator.h"
#include "velmora/core/scenario/plugin/scenario_subject_preflight.h"
#include "velmora/support/home_dir_fixture.h"
#include "velmora/support/scenario_capability_fakes.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::ScenarioAppComposition;
using velmora::ScenarioAppFailure;
using velmora::ScenarioAppFailureCode;
using velmora::ScenarioAppResolver;
using velmora::ScenarioCapabilityKind;
using velmora::ScenarioCapabilityRegistry;
using velmora::ScenarioPluginManifest;
using velmora::ScenarioPolicyDecision;
using velmora::ScenarioSubjectRef;
using velmora::VelmicScenario;
using velmora_testing::capabilityDescriptor;
using velmora_testing::FakeCapabilityProvider;
using velmora_testing::FakePolicyProvider;

const char* const kKinds[] = {"subject",  "workspace", "bootstrap", "delivery",
                              "renderer", "policy",    "artifact"};

// "code(detail): message" of what the task threw, or "completed".
template <class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const ScenarioAppFailure& f) {
        return velmora::scenarioAppFailureCodeName(f.code()) + "(" + f.detail().value_or("") +
               "): " + f.message();
    }
    return QStringLiteral("completed");
}

class ScenarioAppResolverTest : public velmora_testing::HomeDirTest {
protected:
    // A research bench's seven providers "scholar.<kind>.v1"; the policy decides as given.
    ScenarioCapabilityRegistry benchRegistry(ScenarioPolicyDecision decision = {
                                                 true, QStringLiteral("scholar_draft_only")}) {
        ScenarioCapabilityRegistry registry;
        for (ScenarioCapabilityKind kind : velmora::kScenarioCapabilityKinds) {
            const auto descriptor = capabilityDescriptor(
                "scholar." + velmora::scenarioCapabilityKindName(kind) + ".v1", kind);
            if (kind == ScenarioCapabilityKind::policy) {
                registry.registerProvider(
                    std::make_shared<FakePolicyProvider>(descriptor, decision, journal));
            } else {
                auto provider = std::make_shared<FakeCapabilityProvider>(descriptor, journal);
                providers[kind] = provider;
                registry.registerProvider(provider);
            }
        }
        return registry;
    }

    static Json manifestJson(const QString& domain, const QString& profileType,
                             const QString& providerPrefix) {
        Json providerMap = Json::object();
        for (const char* kind : kKinds) {
            providerMap[kind] = providerPrefix + "." + kind + ".v1";
        }
        return Json{{"schemaVersion", 2},         {"scenarioId", "followup"},
                    {"version", "1.0.0"},         {"domain", domain},
                    {"profileType", profileType}, {"hostScope", "assistant-desktop"},
                    {"providers", providerMap}};
    }
    static ScenarioPluginManifest researchManifest() {
        return ScenarioPluginManifest::fromJson(manifestJson("research", "project", "scholar"));
    }

    QCoro::Task<ScenarioAppComposition> resolveWith(const ScenarioAppResolver& resolver,
                                                    ScenarioPluginManifest manifest,
                                                    ScenarioSubjectRef subject,
                                                    bool workspaceReady = true) {
        return resolver.resolve(std::move(manifest), scenario, std::move(subject), workspaceReady);
    }

    ScenarioAppComposition researchComposition(ScenarioSubjectRef subject = kProject) {
        const ScenarioAppResolver resolver(benchRegistry());
        return runTask(resolveWith(resolver, researchManifest(), std::move(subject)));
    }

    static inline const ScenarioSubjectRef kProject{"project", 42, "ws-1"};
    VelmicScenario scenario = [] {
        VelmicScenario s;
        s.id = "followup";
        s.version = "1.0.0";
        return s;
    }();
    velmora_testing::CapabilityJournal journal = std::make_shared<QStringList>();
    std::map<ScenarioCapabilityKind, std::shared_ptr<FakeCapabilityProvider>> providers;
};

TEST_F(ScenarioAppResolverTest, TheSubjectPreflightDecidesByItsFirstFailingCheck) {
    struct Case {
        const char* name;
        const char* domain;
        const char* profileType;
        ScenarioSubjectRef subject;
        bool workspaceReady;
        const char* code;
        const char* failure;  // through the resolver
    };
    const Case cases[] = {
        {"domain contract",
         "research",
         "account",
         {"account", 42, "ws-1"},
         true,
         "invalid_scenario_domain_contract",
         "subjectUnavailable(): Scenario domain does not support its declared profileType."},
        {"profile id 0",
         "research",
         "project",
         {"project", 0, "ws-1"},
         true,
         "subject_unavailable",
         "subjectUnavailable(): Current domain subject is unavailable."},
        {"blank type",
         "research",
         "project",
         {"  ", 42, "ws-1"},
         true,
         "subject_unavailable",
         "subjectUnavailable(): Current domain subject is unavailable."},
        {"type mismatch",
         "creative-studio",
         "account",
         {"project", 42, "ws-1"},
         true,
         "subject_type_mismatch",
         "subjectUnavailable(): Resolved profileType does not match the Scenario manifest."},
        {"blank workspace",
         "research",
         "project",
         {"project", 42, "   "},
         true,
         "workspace_unavailable",
         "workspaceUnavailable(): A resolved subject workspace is required before execution."},
        {"workspace not ready", "research", "project", kProject, false, "workspace_unavailable",
         "workspaceUnavailable(): A resolved subject workspace is required before execution."},
    };
    const velmora::ScenarioSubjectPreflight preflight;
    const ScenarioAppResolver resolver(benchRegistry());
    for (const Case& c : cases) {
        const auto manifest =
            ScenarioPluginManifest::fromJson(manifestJson(c.domain, c.profileType, "scholar"));
        const auto result = preflight.validate(manifest, c.subject, c.workspaceReady);
        EXPECT_EQ(result.code, c.code) << c.name;
        EXPECT_EQ(failureOf(resolveWith(resolver, manifest, c.subject, c.workspaceReady)),
                  c.failure)
            << c.name;
    }
    EXPECT_TRUE(preflight.validate(researchManifest(), kProject, true).succeeded());
    EXPECT_TRUE(journal->isEmpty()) << "a failed resolution acquires nothing";
}

TEST_F(ScenarioAppResolverTest, IdentityAndProvidersAreCheckedInKindOrder) {
    const ScenarioAppResolver resolver(benchRegistry());
    scenario.id = "other";
    EXPECT_EQ(failureOf(resolveWith(resolver, researchManifest(), kProject)),
              "manifestInvalid(): Manifest scenarioId does not match the selected Scenario.");
    scenario.id = "followup";

    Json noArtifact = manifestJson("research", "project", "scholar");
    noArtifact["providers"].erase("artifact");
    EXPECT_EQ(
        failureOf(resolveWith(resolver, ScenarioPluginManifest::fromJson(noArtifact), kProject)),
        "providerMissing(artifact): Manifest does not declare a artifact provider.");
    Json alsoUnknownRenderer = noArtifact;
    alsoUnknownRenderer["providers"]["renderer"] = "scholar.gone.v1";
    EXPECT_EQ(failureOf(resolveWith(resolver, ScenarioPluginManifest::fromJson(alsoUnknownRenderer),
                                    kProject)),
              "providerMissing(renderer:scholar.gone.v1): Required renderer provider is not "
              "registered.")
        << "the registry's own failure passes through, before the later kinds";

    const auto composition = runTask(resolveWith(resolver, researchManifest(), kProject));
    QStringList kinds;
    for (const auto& [kind, provider] : composition.providers) {
        kinds.append(velmora::scenarioCapabilityKindName(kind));
        EXPECT_EQ(provider->descriptor().kind, kind);
    }
    EXPECT_EQ(kinds, QStringList(std::begin(kKinds), std::end(kKinds)));
    EXPECT_EQ(composition.workspaceId, "ws-1");
    EXPECT_EQ(composition.policyDecision.policyDecision, "scholar_draft_only");
}

TEST_F(ScenarioAppResolverTest, ThePolicyMustBeASideEffectPolicyThatAllows) {
    ScenarioCapabilityRegistry plainPolicy;
    for (ScenarioCapabilityKind kind : velmora::kScenarioCapabilityKinds) {
        plainPolicy.registerProvider(std::make_shared<FakeCapabilityProvider>(
            capabilityDescriptor("scholar." + velmora::scenarioCapabilityKindName(kind) + ".v1",
                                 kind),
            journal));
    }
    EXPECT_EQ(
        failureOf(resolveWith(ScenarioAppResolver(plainPolicy), researchManifest(), kProject)),
        "dependencyUnsatisfied(scholar.policy.v1): Policy provider does not implement "
        "SideEffectPolicyProvider.");

    const ScenarioAppResolver denying(benchRegistry({false, "scholar_read_only"}));
    EXPECT_EQ(failureOf(resolveWith(denying, researchManifest(), kProject)),
              "dependencyUnsatisfied(scholar.policy.v1): Policy denied: scholar_read_only");
    EXPECT_TRUE(journal->isEmpty()) << "nothing was activated";
}

TEST_F(ScenarioAppResolverTest, TheRegistryMustOfferTheScenarioInItsVersionOutsideTheMurn) {
    auto& paths = velmora::UnifiedPathService::instance();
    velmora::ResourceRegistry registry(paths, std::make_shared<velmora::PluginLoader>());
    const auto scenarioFile = [](const QString& id, const QString& version) {
        return ("---\nscenarioId: " + id + "\nversion: " + version + "\n---\nPrompt").toUtf8();
    };
    testing_support::writeFile(paths.getSystemDir() + "/m1/zh/scenarios/a/SCENARIO.md",
                               scenarioFile("system-one", "1.0.0"));
    testing_support::writeFile(paths.getSystemDir() + "/m1/en/scenarios/b/SCENARIO.md",
                               scenarioFile("english-one", "1.0.0"));
    testing_support::writeFile(paths.getAccountScenariosDir("7") + "/c/SCENARIO.md",
                               scenarioFile("account-one", "2.0.0"));
    testing_support::writeFile(paths.getAccountDir("7") + "/murns/default/scenarios/d/SCENARIO.md",
                               scenarioFile("murn-one", "1.0.0"));
    runTask(registry.preloadAll("7", "m1"));
    registry.activateLanguage("zh");
    registry.activateMurn("default");

    const ScenarioAppResolver resolver(benchRegistry(), &registry);
    struct Case {
        const char* id;
        const char* version;
        bool offered;
    };
    for (const Case& c : {Case{"system-one", "1.0.0", true}, Case{"account-one", "2.0.0", true},
                          Case{"account-one", "1.0.0", false}, Case{"english-one", "1.0.0", false},
                          Case{"murn-one", "1.0.0", false}}) {
        scenario.id = c.id;
        scenario.version = c.version;
        Json manifest = manifestJson("research", "project", "scholar");
        manifest["scenarioId"] = c.id;
        manifest["version"] = c.version;
        const QString entry = QStringLiteral("scenario:%1@%2").arg(c.id, c.version);
        EXPECT_EQ(
            failureOf(resolveWith(resolver, ScenarioPluginManifest::fromJson(manifest), kProject)),
            c.offered ? "completed"
                      : "dependencyUnsatisfied(" + entry + "): HARNESS_RESOURCE_MISSING: " + entry)
            << c.id << "@" << c.version;
        EXPECT_EQ(failureOf(resolveWith(ScenarioAppResolver(benchRegistry()),
                                        ScenarioPluginManifest::fromJson(manifest), kProject)),
                  "completed")
            << "without a registry nothing is looked up";
    }
}

TEST_F(ScenarioAppResolverTest, TheAuditDigestHashesTheSnapshotWithoutTheSubjectId) {
    const auto composition = researchComposition();
    const Json snapshot = composition.toAuditSnapshot();
    QStringList keys;
    for (const auto& [key, value] : snapshot.items()) keys.append(QString::fromStdString(key));
    EXPECT_EQ(keys, (QStringList{"scenarioId", "scenarioVersion", "manifest", "profileType",
                                 "profileId", "workspaceId", "policyDecision", "providers"}));
    EXPECT_EQ(snapshot["profileId"], 42);
    EXPECT_EQ(snapshot["providers"]["renderer"],
              (Json{{"id", "scholar.renderer.v1"}, {"apiVersion", 1}, {"owner", "bench"}}));

    QString providerText;
    for (const char* kind : kKinds) {
        providerText += QStringLiteral(R"(,"%1":{"id":"scholar.%1.v1","apiVersion":1,)"
                                       R"("owner":"bench"})")
                            .arg(kind);
    }
    const QString compact =
        R"({"scenarioId":"followup","scenarioVersion":"1.0.0","manifest":)" +
        QString::fromStdString(researchManifest().toJson().dump()) +
        R"(,"profileType":"project","workspaceId":"ws-1","policyDecision":"scholar_draft_only",)"
        R"("providers":{)" +
        providerText.mid(1) + "}}";
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(compact.toUtf8(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(composition.auditDigest(), expected);
    EXPECT_EQ(composition.auditDigest().size(), 64);

    EXPECT_EQ(researchComposition({"project", 7, "ws-1"}).auditDigest(), expected);
    EXPECT_NE(researchComposition({"project", 42, "ws-2"}).auditDigest(), expected);
    auto otherRenderer = composition;
    otherRenderer.providers[4].second = std::make_shared<FakeCapabilityProvider>(
        capabilityDescriptor("scholar.renderer.v2", ScenarioCapabilityKind::renderer), journal);
    EXPECT_NE(otherRenderer.auditDigest(), expected);
    auto swapped = composition;
    swapped.manifest.providers.insert("renderer", "scholar.renderer.v2");
    EXPECT_NE(swapped.auditDigest(), expected);
}

TEST_F(ScenarioAppResolverTest, EitherShippedSetActivatesSevenLeasesFromSubjectToArtifact) {
    struct Case {
        ScenarioCapabilityRegistry registry;
        const char* domain;
        const char* set;
    };
    for (const Case& c : {Case{velmora::createCreativeStudioScenarioCapabilityRegistry(),
                               "creative-studio", "creative-studio"},
                          Case{velmora::createZareveAuthoringScenarioCapabilityRegistry(),
                               "zareve-bench", "zareve-authoring"}}) {
        const ScenarioAppResolver resolver(c.registry);
        const auto composition =
            runTask(resolveWith(resolver,
                                ScenarioPluginManifest::fromJson(manifestJson(
                                    c.domain, "account", QStringLiteral("velmora.") + c.set)),
                                {"account", 3, "ws-a"}));
        const auto activation = runTask(velmora::ScenarioAppActivator().activate(composition));
        QStringList ids;
        for (const char* kind : kKinds)
            ids.append(QStringLiteral("velmora.%1.%2.v1").arg(c.set, kind));
        EXPECT_EQ(activation.receipt.activatedProviders, ids);
        EXPECT_EQ(activation.handle->leaseIds(), ids);
        runTask(activation.handle->dispose());
        EXPECT_TRUE(activation.handle->disposed());
        EXPECT_TRUE(activation.handle->leaseIds().isEmpty());
    }
}

TEST_F(ScenarioAppResolverTest, AFailedActivationReleasesWhatItAcquiredLastFirst) {
    auto composition = researchComposition();
    providers[ScenarioCapabilityKind::delivery]->failActivation = [] {
        throw std::runtime_error("delivery channel closed");
    };
    EXPECT_EQ(failureOf(velmora::ScenarioAppActivator().activate(composition)),
              "activationFailed(): Scenario activation failed: delivery channel closed");
    EXPECT_EQ(*journal,
              (QStringList{"activate scholar.subject.v1", "activate scholar.workspace.v1",
                           "activate scholar.bootstrap.v1", "activate scholar.delivery.v1",
                           "release scholar.bootstrap.v1", "release scholar.workspace.v1",
                           "release scholar.subject.v1"}));

    journal->clear();
    providers[ScenarioCapabilityKind::workspace]->failRelease = true;
    providers[ScenarioCapabilityKind::delivery]->failActivation = [] {
        throw ScenarioAppFailure(ScenarioAppFailureCode::dependencyUnsatisfied, "no channel",
                                 "delivery");
    };
    EXPECT_EQ(failureOf(velmora::ScenarioAppActivator().activate(composition)),
              "dependencyUnsatisfied(delivery): no channel")
        << "the provider's own failure arrives, not the failed release";
    EXPECT_EQ(journal->filter("release").size(), 3);
}

TEST_F(ScenarioAppResolverTest, AHandleReleasesEachLeaseOnceAndEveryLeaseGetsItsTurn) {
    velmora::ScenarioRunHandle handle;
    handle.add(velmora_testing::journalledLease("first", journal));
    handle.add(velmora_testing::journalledLease("second", journal, /*fails=*/true));
    handle.add(velmora_testing::journalledLease("third", journal));
    EXPECT_EQ(handle.leaseIds(), (QStringList{"first", "second", "third"}));
    try {
        runTask(handle.dispose());
        ADD_FAILURE() << "the failed release was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "release of second failed");
    }
    EXPECT_EQ(*journal, (QStringList{"release third", "release second", "release first"}));
    EXPECT_TRUE(handle.disposed());
    EXPECT_TRUE(handle.leaseIds().isEmpty());

    runTask(handle.dispose());
    EXPECT_EQ(journal->size(), 3) << "a second dispose releases nothing";
    try {
        handle.add(velmora_testing::journalledLease("late", journal));
        ADD_FAILURE() << "a disposed handle took a lease";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "Cannot add a resource to a disposed ScenarioRunHandle.");
    }
}

}  // namespace
