#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/log_capture.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/activation_context.h"
#include "velmora/core/registry/capability_negotiator.h"
#include "velmora/core/registry/resource_kinds.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/registry/skill_activation_manager.h"
#include "velmora/core/registry/skill_resource.h"

namespace {

using models::ResourceOriginKind;
using models::ResourceUrn;

std::shared_ptr<models::Resource> provider(const QString& name, const QString& version,
                                           ResourceOriginKind origin, const QString& capability,
                                           bool enabled = true) {
    models::ResourceManifest manifest;
    manifest.provides = {capability};
    return std::make_shared<velmora::AgentResource>(
        ResourceUrn::parse("urn:drisk:agent:ns:" + name + "@" + version),
        models::ResourceOrigin{origin, std::nullopt}, manifest, models::ResourceMetadata{},
        enabled);
}

class ActivationTest : public ::testing::Test {
protected:
    std::shared_ptr<velmora::ResourceRegistry> registry =
        std::make_shared<velmora::ResourceRegistry>(velmora::UnifiedPathService::instance(),
                                                    std::make_shared<velmora::PluginLoader>());
    std::shared_ptr<velmora::CapabilityNegotiator> negotiator =
        std::make_shared<velmora::CapabilityNegotiator>(registry);
};

TEST_F(ActivationTest, NegotiationPrefersTheHigherVersionThenTheOrigin) {
    registry->registerAll({provider("old", "1.0.0", ResourceOriginKind::builtin, "cap.v"),
                           provider("new", "2.0.0", ResourceOriginKind::local, "cap.v"),
                           provider("local", "1.0.0", ResourceOriginKind::local, "cap.o"),
                           provider("harness", "1.0.0", ResourceOriginKind::harness, "cap.o"),
                           provider("builtin", "1.0.0", ResourceOriginKind::builtin, "cap.b"),
                           provider("harness2", "1.0.0", ResourceOriginKind::harness, "cap.b")});
    testing_support::LogCapture log;
    EXPECT_TRUE(negotiator->negotiate({}, std::nullopt).chosen.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
    const auto result = negotiator->negotiate({"cap.v", "cap.o", "cap.b", "cap.v", "missing"},
                                              ResourceUrn::parse("urn:drisk:skill:ns:s@1.0.0"));
    QStringList chosen;
    for (const auto& [capability, resource] : result.chosen) chosen.append(resource->name());
    EXPECT_EQ(chosen, (QStringList{"new", "harness", "builtin", "new"}));
    EXPECT_EQ(result.providerResources().size(), 3);
    EXPECT_EQ(result.toString(),
              QStringLiteral("NegotiationResult(resolved: 4, unresolved: [missing])"));
    EXPECT_TRUE(
        log.contains("CapabilityNegotiator: capability \"missing\" not satisfied (requester: "
                     "urn:drisk:skill:ns:s@1.0.0)"));
}

TEST_F(ActivationTest, ContextsFormATreeAndDisposeTheirSubtreeOnce) {
    auto root = velmora::ActivationContext::create("session-1");
    auto child = root->createChild();
    EXPECT_TRUE(child->id().startsWith("act_"));
    ASSERT_EQ(root->childContexts().size(), 1);
    QSignalSpy changed(child.get(), &velmora::ActivationContext::changed);
    child->activateAll({});
    EXPECT_EQ(changed.count(), 0);
    child->activateAll({provider("a", "1.0.0", ResourceOriginKind::local, "x"),
                        provider("a", "1.0.0", ResourceOriginKind::local, "x")});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(child->resourceCount(), 1);

    testing_support::LogCapture log;
    root->dispose();
    root->dispose();
    EXPECT_TRUE(child->isDisposed());
    EXPECT_TRUE(root->childContexts().isEmpty());
    EXPECT_EQ(changed.count(), 2);
    child->activateAll({provider("b", "1.0.0", ResourceOriginKind::local, "x")});
    EXPECT_EQ(child->resourceCount(), 0);
    EXPECT_EQ(log.lines().filter("ActivationContext(session-1): disposing").size(), 1);
    EXPECT_EQ(root->toString(),
              QStringLiteral(
                  "ActivationContext(id: session-1, resources: 0, children: 0, active: false)"));
}

TEST_F(ActivationTest, ASkillActivatesChosenProvidersAndOnlyEnabledExposures) {
    registry->registerAll({provider("kb", "1.0.0", ResourceOriginKind::harness, "kb.x", false),
                           provider("off", "1.0.0", ResourceOriginKind::local, "none", false),
                           provider("on", "1.0.0", ResourceOriginKind::local, "none")});
    models::ResourceManifest manifest;
    manifest.requires_ = {"kb.x"};
    manifest.exposes = {ResourceUrn::parse("urn:drisk:agent:ns:off@1.0.0"),
                        ResourceUrn::parse("urn:drisk:agent:ns:on@1.0.0"),
                        ResourceUrn::parse("urn:drisk:agent:ns:gone@1.0.0")};
    const velmora::SkillResource skill(ResourceUrn::parse("urn:drisk:skill:ns:s@1.0.0"),
                                       models::ResourceOrigin{}, manifest,
                                       models::ResourceMetadata{});
    velmora::SkillActivationManager manager(registry, negotiator);
    testing_support::LogCapture log;
    const auto context = manager.activateSkill(skill, nullptr);
    EXPECT_EQ(context->id(), QStringLiteral("skill:urn:drisk:skill:ns:s@1.0.0"));
    QStringList names;
    for (const auto& r : context->resources()) names.append(r->name());
    EXPECT_EQ(names, (QStringList{"kb", "on"})) << "a disabled provider still counts";
    EXPECT_TRUE(log.contains("SkillActivationManager: exposed resource off not found or disabled"));
    EXPECT_TRUE(log.contains("SkillActivationManager: activated skill s (context resources: 2)"));

    auto parent = velmora::ActivationContext::create("session-2");
    EXPECT_TRUE(manager.activateSkill(skill, parent)->id().startsWith("act_"));
}

}  // namespace
