#include "velmora/widgets/debug/skills/skill_list_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/debug/shared/debug_shared_widgets.h"
#include "velmora/widgets/debug/skills/skill_info_card.h"
#include "velmora/widgets/debug/skills/skill_list_rows.h"

namespace velmora {

namespace {

QWidget* headerBar(const QString& title, QLabel** countLabel, QWidget* parent) {
    const QColor accent = debugSkillAccent();
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("skillPanelHeader"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        QStringLiteral("#skillPanelHeader { background: %1; border-bottom: 1px solid %2; }")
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
    *countLabel = count;
    return bar;
}

}  // namespace

SkillListPane::SkillListPane(const QString& title, std::function<void(const QString&)> onToggle,
                             std::function<void(const QString&)> onTest, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(headerBar(title, &_count, this));
    _model = new SkillListModel(this);
    _delegate =
        std::make_unique<SkillListDelegate>(*_model, std::move(onToggle), std::move(onTest));
    _list = new framework::VirtualListView;
    _list->setObjectName(QStringLiteral("skillList"));
    _list->setDelegate(_delegate.get());
    _list->setModel(_model);
    _body = new QStackedLayout;
    _body->addWidget(_list);
    _body->addWidget(
        buildDebugEmptyState(framework::AppTheme::tokens(), QStringLiteral("暂无技能")));
    column->addLayout(_body, 1);
}

SkillListPane::~SkillListPane() {
    // The list's live widgets call into the delegate as they go.
    delete _list;
}

void SkillListPane::show(QList<SkillListRow> rows, int count, bool empty) {
    _count->setText(QString::number(count));
    _model->setRows(std::move(rows));
    _body->setCurrentIndex(empty ? 1 : 0);
}

}  // namespace velmora
