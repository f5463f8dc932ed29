#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "models/resource/resource.h"
#include "velmora/core/plugin/velmic_plugin.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora {

// The namespaced registry of skills, scenarios and plugins, as far as the tool system and the
// registry store read it: its presence decides whether a tool manager offers the skill tool,
// which reads its skills and resource graph. changed() follows every change of its content,
// language or active Murn. UI thread only.
class ResourceRegistry : public QObject {
    Q_OBJECT
public:
    ~ResourceRegistry() override = default;

    // False until the initial load has finished.
    virtual bool isLoaded() const = 0;
    virtual QString currentLanguage() const = 0;
    virtual std::optional<QString> activeMurnId() const = 0;

    // The active resources of the system namespace of the current language, the account
    // namespace and the active Murn's namespace, each a fresh list.
    virtual QList<SkillInfo> activeSkills() const = 0;
    virtual QList<VelmicPlugin> activePlugins() const = 0;
    virtual QList<VelmicScenario> activeScenarios() const = 0;
    // The skills of that Murn's namespace; none without one.
    virtual QList<SkillInfo> murnInstalledSkills(const QString& murnId) const = 0;
    // Every resource of the type, in registration order.
    virtual QList<std::shared_ptr<models::Resource>> byType(models::ResourceType type) const = 0;
    // The resources the resource with this URN exposes.
    virtual QList<std::shared_ptr<models::Resource>> exposedBy(
        const models::ResourceUrn& urn) const = 0;
    // Loads that Murn's namespace of the account again; notifies. Failures reach the caller.
    virtual QCoro::Task<> reloadMurnNamespace(QString accountId, QString murnId) = 0;
    // Back to the empty, not loaded registry of no account; notifies.
    virtual void reset() = 0;

Q_SIGNALS:
    void changed();
};

}  // namespace velmora
