#include "velmora/widgets/harness/widgets/harness_routing_rules_tab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings_state.h"

namespace velmora {

// One rule: its route key (marked when in conflict), target policy, expression and priority.
class RoutingRuleCard : public QFrame {
public:
    explicit RoutingRuleCard(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("routingRuleCard"));
        setFrameShape(QFrame::StyledPanel);
        const auto& t = framework::AppTheme::tokens();
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 10, 6);
        auto* column = new QVBoxLayout();
        column->setSpacing(2);
        auto* first = new QHBoxLayout();
        first->setSpacing(4);
        _warning = new QLabel(this);
        _warning->setObjectName(QStringLiteral("routingRuleConflictMark"));
        _warning->setPixmap(
            framework::kitIconPixmap(QStringLiteral("warning_rounded"), t.scheme.error, 14));
        _warning->setToolTip(QStringLiteral("该规则存在路由冲突"));
        first->addWidget(_warning);
        _key = harnessLabel({}, this);
        _key->setObjectName(QStringLiteral("routingRuleKey"));
        QFont semibold = _key->font();
        semibold.setWeight(QFont::DemiBold);
        _key->setFont(semibold);
        first->addWidget(_key);
        first->addStretch(1);
        column->addLayout(first);
        _policy = harnessLabel({}, this, t.scheme.outline);
        _policy->setObjectName(QStringLiteral("routingRulePolicy"));
        QFont small = _policy->font();
        small.setPixelSize(12);
        _policy->setFont(small);
        column->addWidget(_policy);
        _expr = harnessWrappedLabel({}, this);
        _expr->setObjectName(QStringLiteral("routingRuleExpr"));
        QFont mono(QStringLiteral("monospace"));
        mono.setPixelSize(12);
        _expr->setFont(mono);
        _expr->setMaximumHeight(QFontMetrics(mono).lineSpacing() * 2 + 2);
        column->addWidget(_expr);
        row->addLayout(column, 1);
        _priority = harnessLabel({}, this);
        _priority->setObjectName(QStringLiteral("routingRulePriority"));
        _priority->setStyleSheet(
            QStringLiteral("QLabel { border: 1px solid %1; border-radius: 8px; "
                           "padding: 1px 6px; }")
                .arg(t.scheme.outlineVariant.name()));
        row->addWidget(_priority, 0, Qt::AlignTop);
    }

    void bind(const models::HarnessRoutingRule& rule, bool conflicted) {
        const auto& t = framework::AppTheme::tokens();
        _warning->setVisible(conflicted);
        _key->setText(rule.routeKey.value_or(QStringLiteral("-")));
        QPalette palette = _key->palette();
        palette.setColor(QPalette::WindowText, conflicted ? t.scheme.error : t.scheme.onSurface);
        _key->setPalette(palette);
        _policy->setText(QStringLiteral("policy: ") +
                         rule.targetPolicyKey.value_or(QStringLiteral("-")));
        const QString expr = rule.conditionExpr.value_or(QString());
        _expr->setText(expr);
        _expr->setVisible(!expr.isEmpty());
        _priority->setText(QStringLiteral("P") + QString::number(rule.priority.value_or(0)));
    }

private:
    QLabel* _warning;
    QLabel* _key;
    QLabel* _policy;
    QLabel* _expr;
    QLabel* _priority;
};

HarnessRoutingRulesTab::HarnessRoutingRulesTab(HarnessDetailSettingsPageState* state,
                                               QWidget* parent)
    : QWidget(parent),
      _state(state),
      _model(new HarnessDetailRecordModel<models::HarnessRoutingRule>(this)) {
    setObjectName(QStringLiteral("detailRoutingSection"));
    _delegate =
        std::make_unique<HarnessDetailRecordDelegate<models::HarnessRoutingRule, RoutingRuleCard>>(
            _model,
            [this](RoutingRuleCard* card, const models::HarnessRoutingRule& rule) {
                card->bind(rule, rule.routeKey && _conflictKeys.contains(*rule.routeKey));
            },
            72);
    const auto& t = framework::AppTheme::tokens();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* left = new QWidget(this);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(12, 12, 12, 12);
    auto* header = new QHBoxLayout();
    QLabel* title = harnessLabel(QStringLiteral("路由规则列表"), left);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title);
    _count = harnessLabel({}, left, t.scheme.outline);
    _count->setObjectName(QStringLiteral("routingRuleCount"));
    header->addWidget(_count);
    header->addStretch(1);
    leftColumn->addLayout(header);
    auto* divider = new QFrame(left);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    leftColumn->addWidget(divider);
    _empty = harnessLabel(QStringLiteral("暂无路由规则"), left, t.kit.grey);
    _empty->setObjectName(QStringLiteral("routingRulesEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    leftColumn->addWidget(_empty);
    _list = new framework::VirtualListView(left);
    _list->setObjectName(QStringLiteral("routingRuleList"));
    _list->setDelegate(_delegate.get());
    _list->setModel(_model);
    leftColumn->addWidget(_list, 1);
    row->addWidget(left, 2);

    auto* split = new QFrame(this);
    split->setFrameShape(QFrame::VLine);
    split->setFrameShadow(QFrame::Plain);
    row->addWidget(split);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* right = new QWidget(scroll);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(12, 12, 12, 12);
    QLabel* formTitle = harnessLabel(QStringLiteral("新增路由规则"), right);
    formTitle->setFont(bold);
    rightColumn->addWidget(formTitle);
    formField(QStringLiteral("routeKey"), &HarnessDetailFormTexts::routeKey, rightColumn, right);
    formField(QStringLiteral("conditionExpr"), &HarnessDetailFormTexts::conditionExpr, rightColumn,
              right);
    formField(QStringLiteral("targetPolicyKey"), &HarnessDetailFormTexts::targetPolicyKey,
              rightColumn, right);
    _save = new QPushButton(framework::kitIcon(QStringLiteral("save"), t.scheme.primary, 16),
                            QStringLiteral("保存路由规则"), right);
    _save->setObjectName(QStringLiteral("routingRuleSave"));
    _save->setAutoDefault(false);
    connect(_save, &QPushButton::clicked, this, [this] {
        framework::fireAndForget(_state->saveRoutingRule(),
                                 QStringLiteral("harness detail routing rule"));
    });
    rightColumn->addWidget(_save, 0, Qt::AlignLeft);
    rightColumn->addStretch(1);
    scroll->setWidget(right);
    row->addWidget(scroll, 3);

    connect(_state, &HarnessDetailSettingsPageState::dataLoaded, this,
            &HarnessRoutingRulesTab::syncRules);
    connect(_state, &HarnessDetailSettingsPageState::loadingChanged, this,
            [this] { _save->setEnabled(!_state->loading()); });
    connect(_state, &HarnessDetailSettingsPageState::formTextsChanged, this,
            &HarnessRoutingRulesTab::syncForm);
    syncRules();
    syncForm();
}

HarnessRoutingRulesTab::~HarnessRoutingRulesTab() {
    // The view hands its widgets back through the delegate while it is destroyed.
    delete _list;
}

QLineEdit* HarnessRoutingRulesTab::formField(const QString& label,
                                             QString HarnessDetailFormTexts::*text,
                                             QVBoxLayout* column, QWidget* parent) {
    column->addWidget(harnessLabel(label, parent, framework::AppTheme::tokens().kit.grey600));
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("routingField_") + label);
    connect(edit, &QLineEdit::textEdited, this,
            [this, text](const QString& value) { _state->formTexts().*text = value; });
    column->addWidget(edit);
    _fields.append({edit, text});
    return edit;
}

void HarnessRoutingRulesTab::syncRules() {
    const auto& page = _state->routingRuleResponse();
    const QList<models::HarnessRoutingRule> rules =
        page ? page->items : QList<models::HarnessRoutingRule>{};
    _count->setText(QString::number(rules.size()) + QStringLiteral(" 条"));
    _empty->setVisible(rules.isEmpty());
    _list->setVisible(!rules.isEmpty());
    _model->setRecords(rules);
}

void HarnessRoutingRulesTab::syncForm() {
    const HarnessDetailFormTexts& f = _state->formTexts();
    for (const auto& [edit, text] : _fields) {
        if (edit->text() != f.*text) edit->setText(f.*text);
    }
}

}  // namespace velmora
