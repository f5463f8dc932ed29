#pragma once

#include <QWidget>
#include <optional>

#include "models/agent/skill/skill_recalls.h"
#include "widgets/agent/common/agent_card.h"

namespace widgets {

class TapBox;

// The recalled skills, one tappable row each; the row tapped last (by id and category, an absent
// category counting as empty) shows selected. Nothing is selected before the first tap.
class SkillRecallsCard : public AgentCard<models::SkillRecalls> {
public:
    struct Selection {
        qint64 id = -1;
        QString category;
        bool operator==(const Selection&) const = default;
    };

    SkillRecallsCard(models::SkillRecalls record, double width, QWidget* parent = nullptr)
        : AgentCard(std::move(record), width, parent) {
        refresh();
    }
    const std::optional<Selection>& selection() const { return _selection; }
    QList<TapBox*> rows() const { return _rows; }
    bool isRowSelected(int row) const;

protected:
    QWidget* build() override;

private:
    void select(const models::SkillMetadata& skill);

    std::optional<Selection> _selection;
    QList<TapBox*> _rows;
};

}  // namespace widgets
