#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/resource/resource.h"

namespace velmora {

struct SkillInfo;

// The namespaced registry of skills, scenarios and plugins, as far as the tool system reads it:
// its presence decides whether a tool manager offers the skill tool, which reads its skills and
// resource graph. UI thread only.
class ResourceRegistry {
public:
    virtual ~ResourceRegistry() = default;

    // False until the initial load has finished.
    virtual bool isLoaded() const = 0;
    virtual QString currentLanguage() const = 0;
    virtual std::optional<QString> activeMurnId() const = 0;

    // The skills of the active language's system namespace, the account's and the active Murn's.
    virtual QList<SkillInfo> activeSkills() const = 0;
    // The skills of that Murn's namespace; none without one.
    virtual QList<SkillInfo> murnInstalledSkills(const QString& murnId) const = 0;
    // Every resource of the type, in registration order.
    virtual QList<std::shared_ptr<models::Resource>> byType(models::ResourceType type) const = 0;
    // The resources the resource with this URN exposes.
    virtual QList<std::shared_ptr<models::Resource>> exposedBy(
        const models::ResourceUrn& urn) const = 0;
};

}  // namespace velmora
