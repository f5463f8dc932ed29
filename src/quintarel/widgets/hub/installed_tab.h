#pragma once

#include "quintarel/widgets/hub/skill_rows_tab.h"

namespace quintarel {

// Every skill of the served Murn, whatever its source: the hub's "我的专长" and the skills
// panel's "已安装". Ignores the source filter.
class InstalledTab : public SkillRowsTab {
    Q_OBJECT
public:
    explicit InstalledTab(HubServices services, QWidget* parent = nullptr)
        : SkillRowsTab(Mode::installed, std::move(services), parent) {}
};

}  // namespace quintarel
