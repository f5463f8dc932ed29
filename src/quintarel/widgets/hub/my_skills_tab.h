#pragma once

#include "quintarel/widgets/hub/skill_rows_tab.h"

namespace quintarel {

// The hub's "我创建的": the served Murn's skills under the store's source filter ("全部",
// "AI积累", "用户创建", "自动任务", "来自市场"), with publishing to the market.
class MySkillsTab : public SkillRowsTab {
    Q_OBJECT
public:
    explicit MySkillsTab(HubServices services, QWidget* parent = nullptr)
        : SkillRowsTab(Mode::mine, std::move(services), parent) {}
};

}  // namespace quintarel
