#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "velmora/core/registry/activation_context.h"
#include "velmora/core/registry/capability_negotiator.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/registry/skill_activation_manager.h"
#include "velmora/core/skills/kb_context_provider.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora_testing {

// Stand-ins for the resource subsystem, which registers the real ones after login.

class FakeActivationContext : public velmora::ActivationContext {
public:
    explicit FakeActivationContext(QString id) : ActivationContext(id), _id(std::move(id)) {}
    QString id() const override { return _id; }
    std::shared_ptr<velmora::ActivationContext> createChild() override;
    void dispose() override { ++disposeCount; }

    int disposeCount = 0;
    QList<std::shared_ptr<FakeActivationContext>> children;

private:
    QString _id;
};

// A registry over no folders whose lookups answer the fixed inventory a tool test sets.
class FakeResourceRegistry : public velmora::ResourceRegistry {
public:
    FakeResourceRegistry();
    bool isPreloaded() const override { return loaded; }
    QList<velmora::SkillInfo> activeSkills(const velmora::ActiveLookup& = {}) const override {
        return systemSkills;
    }
    QList<velmora::SkillInfo> murnInstalledSkills(const QString& murnId) const override {
        return murnId == murnWithSkills ? murnSkills : QList<velmora::SkillInfo>{};
    }
    QList<std::shared_ptr<models::Resource>> byType(models::ResourceType type) const override;
    QList<std::shared_ptr<models::Resource>> exposedBy(
        const models::ResourceUrn& urn) const override;

    // An agent resource named `agentId` exposing the skills of those names.
    void addAgentExposing(const QString& agentId, const QStringList& skillNames);

    bool loaded = true;
    QList<velmora::SkillInfo> systemSkills;
    QString murnWithSkills;
    QList<velmora::SkillInfo> murnSkills;
    QList<std::shared_ptr<models::Resource>> resources;
    QList<std::pair<models::ResourceUrn, std::shared_ptr<models::Resource>>> exposures;
};

class FakeCapabilityNegotiator : public velmora::CapabilityNegotiator {
public:
    explicit FakeCapabilityNegotiator(std::shared_ptr<velmora::ResourceRegistry> registry)
        : CapabilityNegotiator(registry), _registry(std::move(registry)) {}
    std::shared_ptr<velmora::ResourceRegistry> registry() const override { return _registry; }
    // Each capability resolves to the provider of that name in `providers`.
    velmora::NegotiationResult negotiate(
        const QList<QString>& capabilities,
        const std::optional<models::ResourceUrn>& requester) override;

    QList<std::pair<QString, std::shared_ptr<models::Resource>>> providers;
    QList<QList<QString>> requests;

private:
    std::shared_ptr<velmora::ResourceRegistry> _registry;
};

class FakeSkillActivationManager : public velmora::SkillActivationManager {
public:
    FakeSkillActivationManager() : SkillActivationManager(nullptr, nullptr) {}
    std::shared_ptr<velmora::ActivationContext> activateSkill(
        const velmora::SkillResource& skill,
        std::shared_ptr<velmora::ActivationContext> parent) override;

    QStringList activatedUrns;
    QList<std::shared_ptr<velmora::ActivationContext>> parents;
    QList<std::shared_ptr<FakeActivationContext>> created;
};

class FakeKbContextProvider : public velmora::KbContextProvider {
public:
    FakeKbContextProvider() : KbContextProvider(nullptr) {}
    QCoro::Task<QString> buildKbContext(QList<QString> requires_) override;

    QString block;
    bool fail = false;  // throws "knowledge base unreadable"
    QList<QList<QString>> requests;
};

// A skill whose SKILL.md lies at `directory`/SKILL.md.
velmora::SkillInfo skillAt(const QString& name, const QString& directory,
                           const QString& description = QStringLiteral("does things"));

}  // namespace velmora_testing
