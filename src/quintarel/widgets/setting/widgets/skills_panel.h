#pragma once

#include <QWidget>

#include "quintarel/widgets/hub/hub_services.h"

class QStackedWidget;
class QTabBar;

namespace quintarel {

// The skills tab of the Murn settings dialog: "已安装" (every skill of the served Murn) and "市场"
// (the skill market). Without a skill hub store or market client a notice instead. Starting it
// starts the store's initialize without waiting. UI thread.
class SkillsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SkillsPanel(HubServices services, QWidget* parent = nullptr);

    // Null when the notice shows.
    QTabBar* tabBar() const { return _tabBar; }
    QStackedWidget* tabs() const { return _tabs; }

private:
    QTabBar* _tabBar = nullptr;
    QStackedWidget* _tabs = nullptr;
};

}  // namespace quintarel
