#include "quintarel/widgets/hub/skill_sheet_parts.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {

QToolButton* skillSheetCloseButton(QWidget* sheet) {
    auto* close = new QToolButton(sheet);
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("关闭"));
    close->setIcon(framework::kitIcon(QStringLiteral("close"), QColor::fromRgba(0xFF757575), 20));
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

}  // namespace quintarel
