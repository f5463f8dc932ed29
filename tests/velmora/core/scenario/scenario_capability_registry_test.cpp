#include "velmora/core/scenario/plugin/capability/scenario_capability_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/core/errors.h"
#include "support/run_task.h"
#include "velmora/core/scenario/plugin/capability/built_in_scenario_capability_registries.h"
#include "velmora/core/scenario/plugin/capability/scenario_app_failure.h"
#include "velmora/support/scenario_capability_fakes.h"

namespace {

using testing_support::runTask;
using velmora::ScenarioAppFailure;
using velmora::ScenarioAppFailureCode;
using velmora::ScenarioCapabilityDescriptor;
using velmora::ScenarioCapabilityKind;
using velmora::ScenarioCapabilityRegistry;
using velmora_testing::capabilityDescriptor;
using velmora_testing::CapabilityJournal;
using velmora_testing::FakeCapabilityProvider;

std::shared_ptr<FakeCapabilityProvider> fake(ScenarioCapabilityDescriptor descriptor) {
    return std::make_shared<FakeCapabilityProvider>(std::move(descriptor),
                                                    std::make_shared<QStringList>());
}

// The failure `resolve` throws, or none.
std::optional<ScenarioAppFailure> lookupFailure(const ScenarioCapabilityRegistry& registry,
                                                const QString& domain, const QString& id,
                                                ScenarioCapabilityKind kind) {
    try {
        registry.resolve(domain, id, kind);
    } catch (const ScenarioAppFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

TEST(ScenarioCapabilityRegistryTest, RegistrationRefusesBlankIdsEmptyDomainsAndDuplicates) {
    struct Case {
        const char* name;
        ScenarioCapabilityDescriptor descriptor;
        const char* message;
    };
    const auto base = capabilityDescriptor("bench.subject.v1", ScenarioCapabilityKind::subject);
    auto blankId = base, blankOwner = base, noDomains = base, noVersion = base;
    blankId.id = "  ";
    blankOwner.owner = "\t";
    noDomains.domains.clear();
    noVersion.apiVersion = 0;
    const Case cases[] = {
        {"blank id", blankId, "Scenario capability id and owner are required."},
        {"blank owner", blankOwner, "Scenario capability id and owner are required."},
        {"no domains", noDomains, "Scenario capability requires apiVersion and domains."},
        {"apiVersion 0", noVersion, "Scenario capability requires apiVersion and domains."},
    };
    for (const Case& c : cases) {
        ScenarioCapabilityRegistry registry;
        try {
            registry.registerProvider(fake(c.descriptor));
            ADD_FAILURE() << c.name << " was registered";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_TRUE(registry.providers().isEmpty()) << c.name;
    }

    ScenarioCapabilityRegistry registry;
    const auto first = fake(base);
    registry.registerProvider(first);
    auto again = base;
    again.kind = ScenarioCapabilityKind::renderer;
    try {
        registry.registerProvider(fake(again));
        ADD_FAILURE() << "a second provider took the id";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "Duplicate Scenario capability provider: bench.subject.v1");
    }
    ASSERT_EQ(registry.providers().size(), 1);
    EXPECT_EQ(registry.providers().first(), first) << "the first one stays";
    EXPECT_EQ(registry.resolve("research", "bench.subject.v1", ScenarioCapabilityKind::subject),
              first);
}

TEST(ScenarioCapabilityRegistryTest, LookupNeedsTheIdTheKindAndTheExactDomain) {
    ScenarioCapabilityRegistry registry;
    registry.registerProvider(
        fake(capabilityDescriptor("bench.renderer.v1", ScenarioCapabilityKind::renderer)));

    const auto wrongKind =
        lookupFailure(registry, "research", "bench.renderer.v1", ScenarioCapabilityKind::delivery);
    ASSERT_TRUE(wrongKind);
    EXPECT_EQ(wrongKind->code(), ScenarioAppFailureCode::providerMissing);
    EXPECT_EQ(wrongKind->message(), "Required delivery provider is not registered.");
    EXPECT_EQ(wrongKind->detail(), "delivery:bench.renderer.v1");
    EXPECT_STREQ(wrongKind->what(),
                 "ScenarioAppFailure(providerMissing: delivery:bench.renderer.v1): Required "
                 "delivery provider is not registered.");

    const auto unknown =
        lookupFailure(registry, "research", "bench.other.v1", ScenarioCapabilityKind::renderer);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->message(), "Required renderer provider is not registered.");
    EXPECT_EQ(unknown->detail(), "renderer:bench.other.v1");

    for (const char* domain : {" research", "Research", "zareve-bench"}) {
        const auto foreign =
            lookupFailure(registry, domain, "bench.renderer.v1", ScenarioCapabilityKind::renderer);
        ASSERT_TRUE(foreign) << domain;
        EXPECT_EQ(foreign->code(), ScenarioAppFailureCode::providerMissing);
        EXPECT_EQ(foreign->message(),
                  QStringLiteral("Provider is not allowed for domain %1.").arg(domain));
        EXPECT_EQ(foreign->detail(), "renderer:bench.renderer.v1");
    }
}

TEST(ScenarioCapabilityRegistryTest, FailureTextsNameTheCodeAndTheDetailOnlyWhenSet) {
    EXPECT_STREQ(ScenarioAppFailure(ScenarioAppFailureCode::activationFailed, "boom").what(),
                 "ScenarioAppFailure(activationFailed): boom");
    EXPECT_EQ(velmora::toString(ScenarioAppFailureCode::workspaceUnavailable),
              "ScenarioAppFailureCode.workspaceUnavailable");
    EXPECT_EQ(velmora::toString(ScenarioCapabilityKind::artifact),
              "ScenarioCapabilityKind.artifact");
}

TEST(ScenarioCapabilityRegistryTest, TheShippedSetsServeTheirOwnDomainWithDraftOnlyPolicies) {
    struct Case {
        ScenarioCapabilityRegistry registry;
        const char* set;
        const char* domain;
        const char* decision;
    };
    Case cases[] = {
        {velmora::createCreativeStudioScenarioCapabilityRegistry(), "creative-studio",
         "creative-studio", "creative_studio_draft_only"},
        {velmora::createZareveAuthoringScenarioCapabilityRegistry(), "zareve-authoring",
         "zareve-bench", "zareve_authoring_draft_only"},
    };
    for (Case& c : cases) {
        const QString set = c.set;
        QStringList ids;
        for (const auto& provider : c.registry.providers()) {
            const auto& d = provider->descriptor();
            ids.append(d.id);
            EXPECT_EQ(d.apiVersion, 1);
            EXPECT_EQ(d.owner, "velmora");
            EXPECT_EQ(d.domains, QSet<QString>{c.domain});
            EXPECT_EQ(d.id,
                      "velmora." + set + "." + velmora::scenarioCapabilityKindName(d.kind) + ".v1");
            const auto lease = runTask(provider->activate());
            EXPECT_EQ(lease->id(), d.id);
            runTask(lease->dispose());
        }
        QStringList expected;
        for (const char* kind :
             {"subject", "workspace", "bootstrap", "delivery", "renderer", "artifact", "policy"}) {
            expected.append("velmora." + set + "." + kind + ".v1");
        }
        EXPECT_EQ(ids, expected) << "the policy provider comes last";

        const auto policy =
            std::dynamic_pointer_cast<velmora::SideEffectPolicyProvider>(c.registry.resolve(
                c.domain, "velmora." + set + ".policy.v1", ScenarioCapabilityKind::policy));
        ASSERT_TRUE(policy) << c.set;
        const auto decision = runTask(policy->evaluate());
        EXPECT_TRUE(decision.allowed);
        EXPECT_EQ(decision.policyDecision, c.decision);
    }

    const auto creative = velmora::createCreativeStudioScenarioCapabilityRegistry();
    for (const char* domain : {"zareve-bench", " creative-studio"}) {
        const auto failure = lookupFailure(creative, domain, "velmora.creative-studio.renderer.v1",
                                           ScenarioCapabilityKind::renderer);
        ASSERT_TRUE(failure) << domain;
        EXPECT_EQ(failure->message(),
                  QStringLiteral("Provider is not allowed for domain %1.").arg(domain));
    }
}

TEST(ScenarioCapabilityRegistryTest, ALeaseRunsItsReleaseOncePerDispose) {
    const CapabilityJournal journal = std::make_shared<QStringList>();
    const auto lease = velmora_testing::journalledLease("bench.subject.v1", journal);
    runTask(lease->dispose());
    runTask(lease->dispose());
    EXPECT_EQ(*journal, QStringList({"release bench.subject.v1", "release bench.subject.v1"}));

    const auto failing = velmora_testing::journalledLease("bench.x.v1", journal, true);
    EXPECT_THROW(runTask(failing->dispose()), std::runtime_error);
}

}  // namespace
