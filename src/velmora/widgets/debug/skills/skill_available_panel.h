#pragma once

#include <QWidget>
#include <functional>

#include "velmora/widgets/debug/skills/debug_skill_scope.h"

namespace framework {
class VirtualListView;
}

namespace velmora {

class ResourceRegistry;
class ResourceRegistryStore;
class SkillListModel;
class SkillListPane;

// The debug dialog's flat skill list for a registry that is not preloaded: the store's active
// skills, each with the source of its first bucket in inventory order when the registry is
// preloaded (else without a badge). Rebuilt when the store's list changes. UI thread; the store
// and registry must outlive the panel.
class SkillAvailablePanel : public QWidget {
    Q_OBJECT
public:
    SkillAvailablePanel(ResourceRegistryStore& store, ResourceRegistry* registry,
                        std::function<void(const QString&)> onTest, QWidget* parent = nullptr);

    framework::VirtualListView* list() const;
    const SkillListModel& model() const;

private:
    void rebuild();

    ResourceRegistryStore& _store;
    ResourceRegistry* _registry;
    SkillListPane* _pane = nullptr;
};

// "调用历史暂不可用": this system keeps no skill call history.
class SkillCallHistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit SkillCallHistoryPanel(QWidget* parent = nullptr);
};

// The skills tab of the debug dialog: the namespace panel for a preloaded registry, else the
// flat panel (two parts) beside the call history (three parts), else nullptr.
QWidget* buildSkillDebugPanels(ResourceRegistry* registry, ResourceRegistryStore* store,
                               DebugSkillScope scope, std::function<void(const QString&)> onTest,
                               QWidget* parent = nullptr);

}  // namespace velmora
