#pragma once

#include <QColor>
#include <QWidget>

#include "models/agent/plan/plan_item.h"
#include "widgets/agent/common/agent_card.h"

namespace widgets {

// One plan entry: the type pill ("评估" for "ASSESSMENT", else "干预"), title, "AI 生成" for
// AI-generated items, description (three lines), the recommendation and the footer chips (date,
// minutes, difficulty, "内容待生成", the first three tags). No actions.
class PlanItemCard : public AgentCard<models::PlanItem> {
public:
    explicit PlanItemCard(models::PlanItem item, QWidget* parent = nullptr)
        : AgentCard(std::move(item), 0, parent) {
        refresh();
    }

    static QString _typeLabel(const models::PlanItem& item);
    static QString _typeIcon(const models::PlanItem& item);
    static QColor _typeColor(const models::PlanItem& item);
    // The difficulty word and its colour: 简单 / 中等 / 困难, any other text verbatim in grey.
    static std::pair<QString, QColor> difficultyLook(const QString& difficulty);
    // The date chip's text: "yyyy-MM-dd HH:mm:ss.zzz"; a time given with "Z" or an offset is
    // shown in UTC with a trailing "Z".
    static QString dateChipText(const QDateTime& dateTime);

protected:
    QWidget* build() override;
};

}  // namespace widgets
