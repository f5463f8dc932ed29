#pragma once

#include <functional>

#include "models/studio/studio_agent.h"
#include "widgets/studio/studio_card_frame.h"

namespace widgets {

// A studio agent (its agent type as the band label) in the template card's shape: its name and
// description over a band in the main colour labelled with its agent type, and "详情".
class StudioAgentCard : public StudioCardFrame {
    Q_OBJECT

public:
    StudioAgentCard(const models::StudioAgent& agent, std::function<void()> onTap,
                    QWidget* parent = nullptr);

    // "个案研究", "文书生成", "专家分身", "辅助问诊" for the types 1 to 4, "智能体" for others.
    static QString typeLabel(qint64 type);
};

}  // namespace widgets
