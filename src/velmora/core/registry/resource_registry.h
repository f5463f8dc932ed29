#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/core/scenario/velmic_scenario.h"

namespace velmora {

// The namespaced registry of skills, scenarios and plugins, as far as the tool system reads it:
// its presence decides whether a tool manager offers the skill tool. UI thread only.
class ResourceRegistry {
public:
    virtual ~ResourceRegistry() = default;

    // False until the initial load has finished.
    virtual bool isLoaded() const = 0;
    virtual QString currentLanguage() const = 0;
    virtual std::optional<QString> activeMurnId() const = 0;
    virtual QList<VelmicScenario> getActiveScenarios() const = 0;
};

}  // namespace velmora
