#include "widgets/agent/skill/skill_recalls_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "framework/widgets/containers.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

namespace {

SkillRecallsCard::Selection selectionOf(const models::SkillMetadata& skill) {
    return {skill.id, skill.category.value_or(QString())};
}

}  // namespace

bool SkillRecallsCard::isRowSelected(int row) const {
    return row >= 0 && row < _record.skills.size() && _selection &&
           *_selection == selectionOf(_record.skills[row]);
}

void SkillRecallsCard::select(const models::SkillMetadata& skill) {
    _selection = selectionOf(skill);
    refresh();
}

QWidget* SkillRecallsCard::build() {
    _rows.clear();
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 10);
    for (int i = 0; i < _record.skills.size(); ++i) {
        const models::SkillMetadata& skill = _record.skills[i];
        auto* tap = new TapBox;
        auto* row = new QHBoxLayout(tap);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto* name = cardLabel(skill.name, cardStyle(16, darkText(), 700));
        name->setWordWrap(false);
        row->addWidget(name);
        row->addWidget(
            elidedCardLabel(skill.recommendation.value_or(QString()), cardStyle(14, greyText()), 1),
            1);
        row->addWidget(cardIcon(QStringLiteral("check_circle"), QColor(0x4C, 0xAF, 0x50), 24));
        connect(tap, &TapBox::tapped, this, [this, skill] { select(skill); });
        _rows.append(tap);
        framework::CommonContainerOptions box;
        box.selected = isRowSelected(i);
        layout->addWidget(new framework::CommonContainer(tap, 0, box));
    }
    framework::CommonContainerOptions card;
    card.radius = 0;
    card.noBorder = true;
    return new framework::CommonContainer(column, _width, card);
}

}  // namespace widgets
