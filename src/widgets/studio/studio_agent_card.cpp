#include "widgets/studio/studio_agent_card.h"

namespace widgets {

QString StudioAgentCard::typeLabel(qint64 type) {
    switch (type) {
        case 1:
            return QStringLiteral("个案研究");
        case 2:
            return QStringLiteral("文书生成");
        case 3:
            return QStringLiteral("专家分身");
        case 4:
            return QStringLiteral("辅助问诊");
        default:
            return QStringLiteral("智能体");
    }
}

StudioAgentCard::StudioAgentCard(const models::StudioAgent& agent, std::function<void()> onTap,
                                 QWidget* parent)
    : StudioCardFrame({agent.name,
                       agent.description,
                       typeLabel(agent.type),
                       QStringLiteral("详情"),
                       {QColor(0x43, 0x8A, 0xFF, 100), QColor(0x43, 0x8A, 0xFF, 150),
                        QColor(0x43, 0x8A, 0xFF, 80)}},
                      std::move(onTap), parent) {}

}  // namespace widgets
