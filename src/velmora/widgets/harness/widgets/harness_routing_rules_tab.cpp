#include "velmora/widgets/harness/widgets/harness_routing_rules_tab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings_state.h"

namespace velmora {

namespace {

// A conflict tile: its lines cut to the tile's width, so long route keys leave the column's
// width alone.
class ConflictTile : public QPushButton {
public:
    ConflictTile(QString text, QWidget* parent)
        : QPushButton(text, parent), _full(std::move(text)) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        // The icon, its gap and the padding of both sides.
        const int room = width() - iconSize().width() - 24;
        QStringList lines = _full.split(u'\n');
        for (QString& line : lines) line = fontMetrics().elidedText(line, Qt::ElideRight, room);
        setText(lines.join(u'\n'));
    }

private:
    QString _full;
};

}  // namespace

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
        _key = harnessElidedLabel({}, 1, this);
        _key->setObjectName(QStringLiteral("routingRuleKey"));
        QFont semibold = _key->font();
        semibold.setWeight(QFont::DemiBold);
        _key->setFont(semibold);
        first->addWidget(_key, 1);
        column->addLayout(first);
        _policy = harnessElidedLabel({}, 1, this, t.scheme.outline);
        _policy->setObjectName(QStringLiteral("routingRulePolicy"));
        QFont small = _policy->font();
        small.setPixelSize(12);
        _policy->setFont(small);
        column->addWidget(_policy);
        _expr = harnessElidedLabel({}, 2, this);
        _expr->setObjectName(QStringLiteral("routingRuleExpr"));
        QFont mono(QStringLiteral("monospace"));
        mono.setPixelSize(12);
        _expr->setFont(mono);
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
        _key->setFullText(rule.routeKey.value_or(QStringLiteral("-")));
        framework::setTextColour(_key, conflicted ? t.scheme.error : t.scheme.onSurface);
        _policy->setFullText(QStringLiteral("policy: ") +
                             rule.targetPolicyKey.value_or(QStringLiteral("-")));
        const QString expr = rule.conditionExpr.value_or(QString());
        _expr->setFullText(expr);
        _expr->setVisible(!expr.isEmpty());
        _priority->setText(QStringLiteral("P") + QString::number(rule.priority.value_or(0)));
    }

private:
    QLabel* _warning;
    framework::ElidedLabel* _key;
    framework::ElidedLabel* _policy;
    framework::ElidedLabel* _expr;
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
    _badge = harnessLabel({}, left, t.scheme.onErrorContainer);
    _badge->setObjectName(QStringLiteral("routingConflictBadge"));
    _badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; "
                                         "padding: 1px 8px; }")
                              .arg(t.scheme.errorContainer.name()));
    header->addWidget(_badge);
    header->addStretch(1);
    leftColumn->addLayout(header);
    auto* divider = new QFrame(left);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    leftColumn->addWidget(divider);
    _empty = harnessLabel(QStringLiteral("暂无路由规则"), left, t.kit.grey);
    _empty->setObjectName(QStringLiteral("routingRulesEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    // The empty text takes the room the list leaves, so the header keeps its height.
    leftColumn->addWidget(_empty, 1);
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
    formField(QStringLiteral("routeKey"), QStringLiteral("路由键"),
              &HarnessDetailFormTexts::routeKey, rightColumn, right);
    formField(QStringLiteral("conditionExpr"), QStringLiteral("条件表达式"),
              &HarnessDetailFormTexts::conditionExpr, rightColumn, right);
    formField(QStringLiteral("targetPolicyKey"), QStringLiteral("目标策略键"),
              &HarnessDetailFormTexts::targetPolicyKey, rightColumn, right);
    _save = new QPushButton(framework::kitIcon(QStringLiteral("save"), t.scheme.primary, 16),
                            QStringLiteral("保存路由规则"), right);
    _save->setObjectName(QStringLiteral("routingRuleSave"));
    _save->setAutoDefault(false);
    connect(_save, &QPushButton::clicked, this, [this] {
        framework::fireAndForget(_state->saveRoutingRule(),
                                 QStringLiteral("harness detail routing rule"));
    });
    rightColumn->addWidget(_save, 0, Qt::AlignLeft);
    const auto divider2 = [right, rightColumn] {
        auto* line = new QFrame(right);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        rightColumn->addWidget(line);
    };
    divider2();
    auto* simHeading = new QHBoxLayout();
    auto* science = new QLabel(right);
    science->setPixmap(framework::kitIconPixmap(QStringLiteral("science"), t.scheme.primary, 18));
    simHeading->addWidget(science);
    QLabel* simTitle = harnessLabel(QStringLiteral("模拟命中"), right);
    simTitle->setFont(bold);
    simHeading->addWidget(simTitle);
    simHeading->addStretch(1);
    rightColumn->addLayout(simHeading);
    QLabel* simHint = harnessWrappedLabel(
        QStringLiteral("输入目标上下文后可模拟命中策略，支持常见的条件表达式。"), right,
        t.scheme.outline);
    rightColumn->addWidget(simHint);
    // The replay contexts read the appVersion and deviceTags fields.
    connect(formField(QStringLiteral("appVersion"), QStringLiteral("应用版本"),
                      &HarnessDetailFormTexts::simAppVersion, rightColumn, right),
            &QLineEdit::textEdited, this, &HarnessRoutingRulesTab::syncConflicts);
    formField(QStringLiteral("channel"), QStringLiteral("渠道"),
              &HarnessDetailFormTexts::simChannel, rightColumn, right);
    connect(formField(QStringLiteral("deviceTags"), QStringLiteral("设备标签（逗号分隔）"),
                      &HarnessDetailFormTexts::simDeviceTags, rightColumn, right),
            &QLineEdit::textEdited, this, &HarnessRoutingRulesTab::syncConflicts);
    auto* simulate = new QPushButton(QStringLiteral("模拟命中"), right);
    simulate->setObjectName(QStringLiteral("routeSimulate"));
    simulate->setAutoDefault(false);
    connect(simulate, &QPushButton::clicked, this, [this] { _state->runRouteSimulation(); });
    rightColumn->addWidget(simulate, 0, Qt::AlignLeft);
    _result = new QWidget(right);
    _result->setObjectName(QStringLiteral("routeSimulationResult"));
    _resultColumn = new QVBoxLayout(_result);
    _resultColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(_result);
    divider2();
    _conflicts = new QFrame(right);
    _conflicts->setObjectName(QStringLiteral("routingConflictCard"));
    static_cast<QFrame*>(_conflicts)->setFrameShape(QFrame::StyledPanel);
    _conflictColumn = new QVBoxLayout(_conflicts);
    rightColumn->addWidget(_conflicts);
    rightColumn->addStretch(1);
    scroll->setWidget(right);
    row->addWidget(scroll, 3);

    connect(_state, &HarnessDetailSettingsPageState::dataLoaded, this,
            &HarnessRoutingRulesTab::syncRules);
    connect(_state, &HarnessDetailSettingsPageState::loadingChanged, this,
            [this] { _save->setEnabled(!_state->loading()); });
    connect(_state, &HarnessDetailSettingsPageState::formTextsChanged, this,
            &HarnessRoutingRulesTab::syncForm);
    connect(_state, &HarnessDetailSettingsPageState::simulationChanged, this, [this] {
        syncResult();
        syncConflicts();
    });
    syncRules();
    syncForm();
    syncResult();
}

HarnessRoutingRulesTab::~HarnessRoutingRulesTab() {
    // The view hands its widgets back through the delegate while it is destroyed.
    delete _list;
}

QLineEdit* HarnessRoutingRulesTab::formField(const QString& key, const QString& label,
                                             QString HarnessDetailFormTexts::*text,
                                             QVBoxLayout* column, QWidget* parent) {
    column->addWidget(harnessLabel(label, parent, framework::AppTheme::tokens().kit.grey600));
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("routingField_") + key);
    harnessFieldBox(edit);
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
    syncConflicts();
}

void HarnessRoutingRulesTab::syncConflicts() {
    using harness_routing::HarnessRoutingConflictIssue;
    _issues = _state->routingConflicts(12);
    QSet<QString> keys;
    for (const HarnessRoutingConflictIssue& issue : _issues) {
        keys << issue.leftRouteKey << issue.rightRouteKey;
    }
    if (keys != _conflictKeys) {
        _conflictKeys = keys;
        const auto& page = _state->routingRuleResponse();
        _model->setRecords(page ? page->items : QList<models::HarnessRoutingRule>{});
    }
    _badge->setText(QStringLiteral("⚠ ") + QString::number(_issues.size()) +
                    QStringLiteral(" 冲突"));
    _badge->setVisible(!_issues.isEmpty());

    const auto& t = framework::AppTheme::tokens();
    while (QLayoutItem* item = _conflictColumn->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    auto* heading = harnessLabel(QStringLiteral("路由冲突检测"), _conflicts);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    _conflictColumn->addWidget(heading);
    if (_issues.isEmpty()) {
        _conflictColumn->addWidget(harnessLabel(QStringLiteral("未发现同优先级冲突或覆盖关系。"),
                                                _conflicts, t.scheme.outline));
        return;
    }
    const std::optional<QString>& active = _state->activeConflictSignature();
    for (const HarnessRoutingConflictIssue& issue : _issues.mid(0, 12)) {
        auto* tile = new ConflictTile(
            QStringLiteral("[") + issue.type + QStringLiteral("] ") + issue.leftRouteKey +
                QStringLiteral(" <-> ") + issue.rightRouteKey + QStringLiteral("\n优先级：") +
                QString::number(issue.priority) + QStringLiteral("  ") + issue.message +
                QStringLiteral("\n点击可回填模拟上下文并复现；结果中会高亮这两条规则"),
            _conflicts);
        tile->setObjectName(QStringLiteral("routingConflictTile"));
        tile->setFlat(true);
        tile->setCheckable(true);
        tile->setChecked(active == harness_routing::conflictSignature(issue));
        tile->setIcon(framework::kitIcon(issue.type == QLatin1String("cover")
                                             ? QStringLiteral("layers")
                                             : QStringLiteral("difference"),
                                         t.scheme.primary, 16));
        tile->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px; }"
                                           "QPushButton:checked { background: %1; }")
                                .arg(t.scheme.secondaryContainer.name()));
        const HarnessRoutingConflictIssue copy = issue;
        connect(tile, &QPushButton::clicked, this, [this, copy] {
            // The replay rebuilds this card: run it after the click.
            QMetaObject::invokeMethod(
                this, [this, copy] { _state->replayRoutingConflict(copy); }, Qt::QueuedConnection);
        });
        _conflictColumn->addWidget(tile);
    }
}

void HarnessRoutingRulesTab::syncResult() {
    const auto& t = framework::AppTheme::tokens();
    while (QLayoutItem* item = _resultColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& result = _state->routeSimulationResult();
    if (!result) {
        _resultColumn->addWidget(harnessLabel(QStringLiteral("暂无模拟结果。"), _result));
        return;
    }
    auto* card = new QFrame(_result);
    card->setObjectName(QStringLiteral("routeResultCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    const QString hitLine = result->hit
                                ? result->hit->routeKey + QStringLiteral(" -> ") +
                                      result->hit->targetPolicyKey.value_or(QStringLiteral("-"))
                                : QStringLiteral("无");
    QLabel* hit = harnessElidedLabel(QStringLiteral("最终命中：") + hitLine, 2, card);
    hit->setObjectName(QStringLiteral("routeResultHit"));
    QFont bold = hit->font();
    bold.setBold(true);
    hit->setFont(bold);
    column->addWidget(hit);
    if (result->activeConflict) {
        // Unwrapped labels keep their height inside the scrolling column.
        QLabel* replay = harnessLabel(
            QStringLiteral("当前为冲突复现场景：已高亮冲突规则，并展示字段级解释。"), card);
        replay->setObjectName(QStringLiteral("routeResultReplay"));
        QColor orange = t.kit.orange;
        orange.setAlphaF(0.12);
        replay->setStyleSheet(QStringLiteral("QLabel { background: %1; padding: 6px; }")
                                  .arg(orange.name(QColor::HexArgb)));
        column->addWidget(replay);
    }
    int matched = 0;
    for (const auto& trace : result->traces) matched += trace.matched ? 1 : 0;
    QLabel* counts =
        harnessLabel(QStringLiteral("规则总数: ") + QString::number(result->traces.size()) +
                         QStringLiteral("，命中数: ") + QString::number(matched),
                     card);
    counts->setObjectName(QStringLiteral("routeResultCounts"));
    column->addWidget(counts);
    for (const QString& line : result->insights.mid(0, 8)) {
        QLabel* insight = harnessElidedLabel(QStringLiteral("• ") + line, 3, card);
        insight->setObjectName(QStringLiteral("routeResultInsight"));
        column->addWidget(insight);
    }
    for (const auto& trace : result->traces.mid(0, 8)) {
        const bool highlighted =
            result->activeConflict && (trace.routeKey == result->activeConflict->leftRouteKey ||
                                       trace.routeKey == result->activeConflict->rightRouteKey);
        auto* tile = new QFrame(card);
        tile->setObjectName(QStringLiteral("routeTraceTile"));
        tile->setProperty("highlighted", highlighted);
        if (highlighted) {
            QColor blue = t.kit.blue;
            blue.setAlphaF(0.10);
            tile->setStyleSheet(QStringLiteral("QFrame#routeTraceTile { background: %1; }")
                                    .arg(blue.name(QColor::HexArgb)));
        }
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(4, 2, 4, 2);
        auto* icon = new QLabel(tile);
        icon->setPixmap(framework::kitIconPixmap(
            trace.matched ? QStringLiteral("check_circle") : QStringLiteral("cancel"),
            trace.matched ? t.kit.green : t.kit.red, 18));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(0);
        QLabel* title = harnessElidedLabel((highlighted ? QStringLiteral("⭐ ") : QString()) +
                                               trace.routeKey + QStringLiteral("（优先级：") +
                                               QString::number(trace.priority) + u'）',
                                           1, tile);
        title->setObjectName(QStringLiteral("routeTraceTitle"));
        texts->addWidget(title);
        const QString expr = trace.conditionExpr.trimmed();
        // The reason and the expression, each on its own line cut to the width.
        for (const QString& line :
             {trace.reason,
              QStringLiteral("表达式：") + (expr.isEmpty() ? QStringLiteral("（空）") : expr)}) {
            QLabel* subtitle = harnessElidedLabel(line, 1, tile, t.kit.grey600);
            QFont small = subtitle->font();
            small.setPixelSize(12);
            subtitle->setFont(small);
            texts->addWidget(subtitle);
        }
        row->addLayout(texts, 1);
        column->addWidget(tile);
    }
    _resultColumn->addWidget(card);
}

void HarnessRoutingRulesTab::syncForm() {
    const HarnessDetailFormTexts& f = _state->formTexts();
    for (const auto& [edit, text] : _fields) {
        if (edit->text() != f.*text) edit->setText(f.*text);
    }
}

}  // namespace velmora
