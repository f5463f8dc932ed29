#include "quintarel/widgets/hub/skill_view_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/core/asset/models/skill_entry.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {

SkillSheet startSkillSheet(const QString& objectName, const QString& category, double tileAlpha) {
    SkillSheet parts;
    parts.sheet = new QWidget;
    parts.sheet->setObjectName(objectName);
    parts.column = new QVBoxLayout(parts.sheet);
    parts.header = new QHBoxLayout;
    parts.header->addWidget(
        hubIconTile(hubCategoryStyle(category), 40, 22, 10, tileAlpha, parts.sheet));
    parts.texts = new QVBoxLayout;
    return parts;
}

QToolButton* finishSkillSheetHeader(const SkillSheet& sheet) {
    sheet.header->addLayout(sheet.texts, 1);
    auto* close = new QToolButton(sheet.sheet);
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("关闭"));
    close->setIcon(framework::kitIcon(QStringLiteral("close"), QColor::fromRgba(0xFF757575), 20));
    sheet.header->addWidget(close, 0, Qt::AlignTop);
    sheet.column->addLayout(sheet.header);
    return close;
}

QWidget* skillTagFlow(const QStringList& tags, QWidget* sheet) {
    auto* holder = new QWidget(sheet);
    auto* flow = new framework::FlowLayout(4, 4, holder);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const QString& tag : tags)
        flow->addWidget(hubPill(QStringLiteral("#") + tag, QColor::fromRgba(0xFF757575), 0.10, 11,
                                400, 4, holder));
    return holder;
}

void addSkillSheetBody(QVBoxLayout* column, const QString& content, QWidget* sheet) {
    auto* divider = new QFrame(sheet);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background:#E0E0E0;"));
    column->addWidget(divider);
    auto* markdown = new widgets::DriskMarkdown(content);
    auto* scroll = new QScrollArea(sheet);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(markdown);
    column->addWidget(scroll, 1);
}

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
