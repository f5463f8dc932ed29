#include "velmora/widgets/debug/skills/skill_panel_chrome.h"

#include <QHBoxLayout>
#include <QLabel>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/chat_widget_kit.h"
#include "velmora/widgets/debug/skills/skill_info_card.h"

namespace velmora {

QWidget* buildSkillPanelHeader(const QString& title, QLabel** countLabel, QWidget* parent) {
    const QColor accent = debugSkillAccent();
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("skillPanelHeader"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        QStringLiteral("#skillPanelHeader { background: %1; border-bottom: 1px "
                       "solid %2; }")
            .arg(cssColor(withAlpha(accent, 0.06)), cssColor(withAlpha(accent, 0.2))));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* icon = new QLabel(bar);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("auto_awesome"), accent, 18,
                                             bar->devicePixelRatioF()));
    row->addWidget(icon);
    auto* heading = new QLabel(title, bar);
    heading->setObjectName(QStringLiteral("skillPanelTitle"));
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    row->addWidget(heading, 1);
    auto* count = new QLabel(bar);
    count->setObjectName(QStringLiteral("skillPanelCount"));
    count->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; "
                                        "padding: 1px 8px; font-size: 11px; }")
                             .arg(cssColor(accent), cssColor(withAlpha(accent, 0.12))));
    row->addWidget(count);
    if (countLabel) *countLabel = count;
    return bar;
}

}  // namespace velmora
