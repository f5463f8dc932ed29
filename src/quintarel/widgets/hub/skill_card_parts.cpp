#include "quintarel/widgets/hub/skill_card_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/core/asset/models/skill_entry.h"
#include "quintarel/widgets/hub/hub_card_parts.h"

namespace quintarel {

QHBoxLayout* skillCardRow(QWidget* card) {
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(12);
    return row;
}

void addSkillCardTags(QVBoxLayout* texts, const QStringList& tags, const QString& chipName,
                      QWidget* card) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (const QString& tag : tags) {
        QLabel* chip = hubPill(QStringLiteral("#") + tag, QColor::fromRgba(0xFF757575), 0.10, 11,
                               400, 4, card);
        chip->setObjectName(chipName);
        row->addWidget(chip);
    }
    row->addStretch(1);
    texts->addLayout(row);
}

QToolButton* skillDeleteButton(const QString& objectName, QWidget* card) {
    auto* remove = new QToolButton(card);
    remove->setObjectName(objectName);
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("删除"));
    remove->setIcon(framework::kitIcon(QStringLiteral("delete"), QColor::fromRgba(0xFF9E9E9E), 20));
    return remove;
}

QCoro::Task<std::optional<bool>> askSkillDeletion(QWidget* context, const SkillEntry& skill) {
    return framework::showConfirm(context,
                                  QStringLiteral("确认删除专长「") + skill.shownName() +
                                      QStringLiteral("」？此操作不可撤销。"),
                                  {.confirmButtonText = QStringLiteral("删除"),
                                   .dialogType = framework::DialogType::error,
                                   .title = QStringLiteral("删除专长")});
}

}  // namespace quintarel
