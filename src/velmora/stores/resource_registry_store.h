#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <memory>

#include "velmora/core/plugin/velmic_plugin.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora {

class ResourceRegistry;

// The active skills, plug-ins and scenarios of the attached resource registry as observable
// lists, mirrored at every change of a loaded registry. The lists keep their last content after
// detaching. UI thread only.
class ResourceRegistryStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<velmora::SkillInfo> skills READ skills NOTIFY mirrored)
    Q_PROPERTY(QList<velmora::VelmicPlugin> plugins READ plugins NOTIFY mirrored)
    Q_PROPERTY(QList<velmora::VelmicScenario> scenarios READ scenarios NOTIFY mirrored)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY mirrored)
public:
    explicit ResourceRegistryStore(QObject* parent = nullptr);
    ~ResourceRegistryStore() override;

    const QList<SkillInfo>& skills() const { return _skills; }
    const QList<VelmicPlugin>& plugins() const { return _plugins; }
    const QList<VelmicScenario>& scenarios() const { return _scenarios; }
    // True from the first mirror of a loaded registry on.
    bool isLoaded() const { return _isLoaded; }
    const std::shared_ptr<ResourceRegistry>& attachedRegistry() const { return _registry; }

    // Follows the registry (mirroring at once when it is loaded); the one attached already is
    // left as it is.
    void attachRegistry(std::shared_ptr<ResourceRegistry> registry);
    void detachRegistry();
    // The attached registry's active skills, else the mirrored ones.
    QList<SkillInfo> activeSkills() const;

Q_SIGNALS:
    // The three lists and the loaded flag changed together.
    void mirrored();

private:
    void mirror();

    QList<SkillInfo> _skills;
    QList<VelmicPlugin> _plugins;
    QList<VelmicScenario> _scenarios;
    bool _isLoaded = false;
    std::shared_ptr<ResourceRegistry> _registry;
    QMetaObject::Connection _listener;
};

}  // namespace velmora
