#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/print_to.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/stores/resource_observability_store.h"
#include "velmora/stores/resource_registry_store.h"

namespace {

using velmora::SkillInfo;

// A registry whose content and load state the test sets.
class FakeRegistry : public velmora::ResourceRegistry {
public:
    bool isLoaded() const override { return loaded; }
    QString currentLanguage() const override { return QStringLiteral("zh"); }
    std::optional<QString> activeMurnId() const override { return std::nullopt; }
    QList<SkillInfo> activeSkills() const override { return skills; }
    QList<velmora::VelmicPlugin> activePlugins() const override { return plugins; }
    QList<velmora::VelmicScenario> activeScenarios() const override { return scenarios; }
    QList<SkillInfo> murnInstalledSkills(const QString&) const override { return {}; }
    QList<std::shared_ptr<models::Resource>> byType(models::ResourceType) const override {
        return {};
    }
    QList<std::shared_ptr<models::Resource>> exposedBy(const models::ResourceUrn&) const override {
        return {};
    }
    QCoro::Task<> reloadMurnNamespace(QString, QString) override { co_return; }
    void reset() override {
        loaded = false;
        skills.clear();
        Q_EMIT changed();
    }
    void load() {
        loaded = true;
        Q_EMIT changed();
    }

    bool loaded = false;
    QList<SkillInfo> skills{SkillInfo{.name = QStringLiteral("pdf-reader")}};
    QList<velmora::VelmicPlugin> plugins{velmora::VelmicPlugin{.id = QStringLiteral("p")}};
    QList<velmora::VelmicScenario> scenarios{velmora::VelmicScenario{.id = QStringLiteral("s")}};
};

TEST(ResourceRegistryStoreTest, MirrorsALoadedRegistryOnceAttachedAndKeepsTheListsAfterDetaching) {
    auto registry = std::make_shared<FakeRegistry>();
    velmora::ResourceRegistryStore store;
    QSignalSpy mirrored(&store, &velmora::ResourceRegistryStore::mirrored);
    store.attachRegistry(registry);
    store.attachRegistry(registry);
    EXPECT_TRUE(store.skills().isEmpty()) << "not loaded yet";
    EXPECT_FALSE(store.isLoaded());

    registry->load();
    EXPECT_EQ(mirrored.count(), 1) << "one listener";
    EXPECT_TRUE(store.isLoaded());
    EXPECT_EQ(store.skills(), registry->skills);
    EXPECT_EQ(store.plugins(), registry->plugins);
    EXPECT_EQ(store.scenarios(), registry->scenarios);

    registry->skills.append(SkillInfo{.name = QStringLiteral("triage")});
    EXPECT_EQ(store.activeSkills().size(), 2) << "asks the registry";
    store.detachRegistry();
    registry->load();
    EXPECT_EQ(mirrored.count(), 1) << "no change is followed after detaching";
    EXPECT_EQ(store.activeSkills().size(), 1) << "the last mirror";

    // Attaching a loaded registry mirrors at once; a reset to not loaded keeps the lists.
    store.attachRegistry(registry);
    EXPECT_EQ(store.skills().size(), 2);
    registry->reset();
    EXPECT_EQ(store.skills().size(), 2);
    EXPECT_TRUE(store.isLoaded()) << "never reset";
}

TEST(ResourceObservabilityStoreTest, AFreshStoreHasNothingToReport) {
    velmora::ResourceObservabilityStore store;
    EXPECT_TRUE(store.callHistory().isEmpty());
    EXPECT_EQ(store.averageDuration(), std::nullopt);
    EXPECT_TRUE(store.statsByType().isEmpty());
    EXPECT_EQ(store.totalCalls(), 0);
    EXPECT_EQ(store.succeededCalls(), 0);
    EXPECT_EQ(store.failedCalls(), 0);
    for (auto d : {velmora::ResourceObservabilityStore::Dimension::session,
                   velmora::ResourceObservabilityStore::Dimension::murn,
                   velmora::ResourceObservabilityStore::Dimension::agent}) {
        EXPECT_TRUE(store.dimensionCounts(d).isEmpty());
    }
    EXPECT_TRUE(store.buildCausalTree().isEmpty());
    int heard = 0;
    QObject::connect(&store, &velmora::ResourceObservabilityStore::changed, [&] { ++heard; });
    store.dispose();
    Q_EMIT store.changed();
    EXPECT_EQ(heard, 0) << "listeners dropped";
}

}  // namespace
