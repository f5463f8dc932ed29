#pragma once

#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "velmora/widgets/debug/skills/debug_skill_scope.h"

namespace framework {
class VirtualListView;
}

namespace velmora {

class ResourceRegistry;
class SkillListModel;
class SkillListPane;

// The debug dialog's skills grouped by namespace, for a preloaded registry: the scope's
// namespaces ("murn:" + the active Murn, "system:" + the active language, or all), system ones
// first, then "account", then the rest, each group foldable; a namespace without skills has no
// group, and with no group at all the panel shows "暂无技能". Rebuilt on every registry change;
// a folded group stays folded. `onTest` is asked for a skill's test panel. UI thread; the
// registry must outlive the panel.
class NamespaceSkillsPanel : public QWidget {
    Q_OBJECT
public:
    NamespaceSkillsPanel(ResourceRegistry& registry, DebugSkillScope scope,
                         std::function<void(const QString&)> onTest, QWidget* parent = nullptr);

    // The inventory keys the scope keeps, in display order.
    static QStringList orderedKeys(const ResourceRegistry& registry, DebugSkillScope scope);
    static QString titleFor(DebugSkillScope scope);

    framework::VirtualListView* list() const;
    const SkillListModel& model() const;
    int total() const { return _total; }

private:
    void rebuild();
    void toggle(const QString& namespaceKey);

    ResourceRegistry& _registry;
    DebugSkillScope _scope;
    QSet<QString> _folded;
    int _total = 0;
    SkillListPane* _pane = nullptr;
};

}  // namespace velmora
