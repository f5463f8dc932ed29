#include "velmora/widgets/scenario/scenario_sdui_action_button.h"

#include "framework/config/application.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/dialog_answer.h"
#include "velmora/widgets/scenario/scenario_asset_control_coordinator.h"
#include "velmora/widgets/scenario/scenario_sdui_component_context.h"
#include "velmora/widgets/scenario/scenario_sdui_rule_evaluator.h"
#include "velmora/widgets/scenario/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

// True when the action ran and nothing handled it. Only `dialogParent` is read before the
// first suspension; the rest are copies.
QCoro::Task<bool> runAction(QWidget* dialogParent, ScenarioUiActionSpec action,
                            ScenarioUiRenderContext context) {
    if (action.confirmBeforeRun) {
        const QString question = action.confirmText && !action.confirmText->trimmed().isEmpty()
                                     ? *action.confirmText
                                     : QStringLiteral("确认执行该操作？");
        auto* dialog =
            new framework::ConfirmDialog(dialogParent, {.title = action.label,
                                                        .message = question,
                                                        .confirmText = QStringLiteral("确认"),
                                                        .cancelText = QStringLiteral("取消")});
        if (!co_await openAndAwait(dialog)) co_return false;
    }
    const bool handled = co_await ScenarioAssetControlCoordinator::handleAction(context, action);
    co_return !handled;
}

QString rgba(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

}  // namespace

ScenarioSduiActionButton* ScenarioSduiActionButton::create(
    ScenarioUiActionSpec action, const ScenarioSduiComponentContext& context, QWidget* parent) {
    const ScenarioSduiConditionResult own =
        ScenarioSduiRuleEvaluator::evaluate(context.renderContext(), action.toJson(),
                                            ScenarioSduiRequiredBehavior::disable, context.memo());
    if (!own.visible || !context.conditions().visible) return nullptr;
    auto* button = new ScenarioSduiActionButton(std::move(action), context.renderContext(), parent);
    button->setEnabled(own.enabled && context.conditions().enabled);
    return button;
}

ScenarioSduiActionButton::ScenarioSduiActionButton(ScenarioUiActionSpec action,
                                                   ScenarioUiRenderContext renderContext,
                                                   QWidget* parent)
    : QPushButton(action.label, parent),
      _action(std::move(action)),
      _renderContext(std::move(renderContext)) {
    setObjectName(QStringLiteral("scenarioActionButton"));
    setCursor(Qt::PointingHandCursor);
    applyStyle();
    connect(this, &QPushButton::clicked, this, [this] { invoke(this, _action, _renderContext); });
}

void ScenarioSduiActionButton::invoke(QWidget* owner, ScenarioUiActionSpec action,
                                      ScenarioUiRenderContext context) {
    QString label = action.label;
    framework::bindTo(
        owner, runAction(owner, std::move(action), std::move(context)),
        [label = std::move(label)](bool unhandled) {
            if (unhandled) framework::Application::toast(label);
        },
        QStringLiteral("scenario action"));
}

void ScenarioSduiActionButton::applyStyle() {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const ScenarioUiStyleSpec style =
        _renderContext.spec ? _renderContext.spec->style : ScenarioUiStyleSpec{};
    const QColor accent = ScenarioUiStyleTokens::accentColor(scheme, style);
    const QMarginsF padding = ScenarioUiStyleTokens::buttonPadding(style);
    setMinimumHeight(qRound(ScenarioUiStyleTokens::buttonMinHeight(style)));

    QColor background(Qt::transparent);
    QColor foreground = accent;
    QColor border(Qt::transparent);
    switch (_action.style) {
        case ScenarioUiActionStyle::primary:
            background = accent;
            foreground = ScenarioUiStyleTokens::textOnAccent(scheme, style);
            break;
        case ScenarioUiActionStyle::destructive:
            background = scheme.errorContainer.isValid() ? scheme.errorContainer : scheme.error;
            foreground =
                scheme.onErrorContainer.isValid() ? scheme.onErrorContainer : scheme.onError;
            break;
        case ScenarioUiActionStyle::ghost:
            break;
        case ScenarioUiActionStyle::secondary:
            border = accent;
            border.setAlphaF(0.28f);
            break;
    }
    setStyleSheet(QStringLiteral("QPushButton#scenarioActionButton { background: %1; color: %2;"
                                 " border: 1px solid %3; border-radius: %4px;"
                                 " padding: %5px %6px; font-weight: 600; }"
                                 "QPushButton#scenarioActionButton:disabled { color: %7; }")
                      .arg(rgba(background), rgba(foreground), rgba(border))
                      .arg(ScenarioUiStyleTokens::radiusButton(style))
                      .arg(padding.top())
                      .arg(padding.left())
                      .arg(rgba(scheme.onSurfaceVariant)));
}

}  // namespace velmora
