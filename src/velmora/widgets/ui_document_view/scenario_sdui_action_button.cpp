#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"

#include "framework/config/application.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/common/dialog_answer.h"
#include "velmora/widgets/ui_document_view/scenario_asset_control_coordinator.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_rule_evaluator.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;

// True when the action may run: no confirmation asked, or "确认" pressed.
QCoro::Task<bool> confirmAction(QWidget* dialogParent, ScenarioUiActionSpec action) {
    if (!action.confirmBeforeRun) co_return true;
    const QString question = action.confirmText && !action.confirmText->trimmed().isEmpty()
                                 ? *action.confirmText
                                 : QStringLiteral("确认执行该操作？");
    auto* dialog =
        new framework::ConfirmDialog(dialogParent, {.title = action.label,
                                                    .message = question,
                                                    .confirmText = QStringLiteral("确认"),
                                                    .cancelText = QStringLiteral("取消")});
    co_return co_await openAndAwait(dialog);
}

QString rgba(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// The first non-blank text of the keys, over the maps in turn.
std::optional<QString> firstText(std::initializer_list<std::pair<const Json*, const char*>> keys) {
    for (const auto& [map, key] : keys) {
        if (!map) continue;
        if (QString text = sdui::entryText(*map, key); !text.isEmpty()) return text;
    }
    return std::nullopt;
}

bool isTrue(const Json* map, const char* key) {
    return map && map->is_object() && map->value(key, Json()) == Json(true);
}

Json firstMap(const Json* first, const Json& second, const char* key) {
    if (first && first->is_object()) {
        const auto found = first->find(key);
        if (found != first->end() && found->is_object()) return *found;
    }
    const auto found = second.find(key);
    if (found != second.end() && found->is_object()) return *found;
    return Json::object();
}

}  // namespace

ScenarioUiActionStyle ScenarioSduiActionButton::_parseActionStyle(
    const std::optional<QString>& name) {
    const QString word = name.value_or(QString()).toLower();
    if (word == u"primary") return ScenarioUiActionStyle::primary;
    if (word == u"destructive" || word == u"danger") return ScenarioUiActionStyle::destructive;
    if (word == u"ghost" || word == u"text") return ScenarioUiActionStyle::ghost;
    return ScenarioUiActionStyle::secondary;
}

QString ScenarioSduiActionButton::_iconForAction(const std::optional<QString>& name) {
    const QString word = name.value_or(QString()).toLower();
    if (word == u"retry" || word == u"refresh") return QStringLiteral("refresh");
    if (word == u"next" || word == u"continue") return QStringLiteral("arrow_forward");
    if (word == u"copy") return QStringLiteral("content_copy");
    if (word == u"save") return QStringLiteral("save");
    if (word == u"edit") return QStringLiteral("edit");
    if (word == u"open") return QStringLiteral("open_in_new");
    if (word == u"close") return QStringLiteral("close");
    return QStringLiteral("bolt");
}

ScenarioUiActionSpec ScenarioSduiActionButton::_actionFromComponent(const Json& node) {
    if (!node.is_object()) return {};
    const auto list = node.find("actions");
    if (list != node.end() && list->is_array()) {
        for (const Json& entry : *list) {
            if (!entry.is_object()) continue;
            try {
                return ScenarioUiActionSpec::fromJson(entry);
            } catch (const framework::JsonDecodeError&) {
                break;  // a mistyped entry reads as the node's own action below
            }
        }
    }
    const auto found = node.find("action");
    const Json* m = found != node.end() && found->is_object() ? &*found : nullptr;
    const Json* n = &node;
    ScenarioUiActionSpec action;
    if (m) {
        action.id = firstText({{m, "id"}, {n, "id"}, {n, "key"}}).value_or(action.id);
        action.label = firstText({{m, "label"}, {m, "title"}, {n, "label"}, {n, "title"}})
                           .value_or(action.label);
        action.type = firstText({{m, "type"}, {m, "kind"}, {n, "kind"}});
        action.event = firstText({{m, "event"}, {m, "eventName"}, {n, "event"}, {n, "onTap"}});
        action.target = firstText({{m, "to"}, {m, "target"}, {m, "screen"}, {m, "screenId"}});
        action.icon = firstText({{m, "icon"}, {n, "icon"}});
        action.style = _parseActionStyle(
            firstText({{m, "style"}, {m, "variant"}, {n, "style"}, {n, "variant"}}));
        action.payload = firstMap(m, node, "payload");
        action.primary = isTrue(m, "primary") || isTrue(n, "primary");
        action.confirmBeforeRun = isTrue(m, "confirm") || isTrue(m, "confirmBeforeRun") ||
                                  isTrue(n, "confirm") || isTrue(n, "confirmBeforeRun");
        action.confirmText = firstText({{m, "confirmText"}, {n, "confirmText"}});
        action.metadata = firstMap(m, node, "metadata");
        return action;
    }
    action.id = firstText({{n, "id"}, {n, "key"}}).value_or(action.id);
    action.label = firstText({{n, "label"}, {n, "title"}}).value_or(action.label);
    action.type = firstText({{n, "kind"}, {n, "actionType"}});
    action.event = firstText({{n, "event"}, {n, "action"}, {n, "onTap"}});
    action.target = firstText({{n, "to"}, {n, "target"}, {n, "screen"}, {n, "screenId"}});
    action.icon = firstText({{n, "icon"}});
    action.style = _parseActionStyle(firstText({{n, "style"}, {n, "variant"}}));
    action.payload = firstMap(nullptr, node, "payload");
    action.primary = isTrue(n, "primary");
    action.confirmBeforeRun = isTrue(n, "confirm") || isTrue(n, "confirmBeforeRun");
    action.confirmText = firstText({{n, "confirmText"}});
    action.metadata = firstMap(nullptr, node, "metadata");
    return action;
}

ScenarioSduiActionButton* ScenarioSduiActionButton::create(
    ScenarioUiActionSpec action, const ScenarioSduiComponentContext& context, QWidget* parent,
    std::optional<QString> iconName) {
    const ScenarioSduiConditionResult merged = context.conditions().merge(
        ScenarioSduiRuleEvaluator::evaluate(context.renderContext(), action.toJson(),
                                            ScenarioSduiRequiredBehavior::disable, context.memo()));
    if (!merged.visible) return nullptr;
    QString icon = _iconForAction(iconName ? iconName : action.icon);
    auto* button = new ScenarioSduiActionButton(std::move(action), context.renderContext(),
                                                std::move(icon), parent);
    button->setEnabled(merged.enabled);
    return button;
}

ScenarioSduiActionButton::ScenarioSduiActionButton(ScenarioUiActionSpec action,
                                                   ScenarioUiRenderContext renderContext,
                                                   QString iconName, QWidget* parent)
    : QPushButton(action.label, parent),
      _action(std::move(action)),
      _renderContext(std::move(renderContext)),
      _iconName(std::move(iconName)) {
    setObjectName(QStringLiteral("scenarioActionButton"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    applyStyle();
    connect(this, &QPushButton::clicked, this, [this] { invoke(this, _action, _renderContext); });
}

void ScenarioSduiActionButton::invoke(QWidget* owner, ScenarioUiActionSpec action,
                                      ScenarioUiRenderContext context) {
    framework::bindTo(
        owner, confirmAction(owner, action),
        // Runs only while `owner` exists.
        [owner, action, context = std::move(context)](bool confirmed) {
            if (!confirmed) return;
            framework::bindTo(
                owner, ScenarioAssetControlCoordinator::handleAction(context, action),
                [label = action.label](bool handled) {
                    if (!handled) framework::Application::toast(label);
                },
                QStringLiteral("scenario action"));
        },
        QStringLiteral("scenario action confirmation"));
}

void ScenarioSduiActionButton::applyStyle() {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const ScenarioUiStyleSpec style = sdui::specStyle(_renderContext);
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
    setIcon(framework::kitIcon(_iconName, foreground, 16));
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2;"
                                 " border: 1px solid %3; border-radius: %4px;"
                                 " padding: %5px %6px; font-weight: 600; }"
                                 "QPushButton:disabled { color: %7; }"
                                 "QPushButton:focus { border-color: %2; }")
                      .arg(rgba(background), rgba(foreground), rgba(border))
                      .arg(ScenarioUiStyleTokens::radiusButton(style))
                      .arg(padding.top())
                      .arg(padding.left())
                      .arg(rgba(scheme.onSurfaceVariant)));
}

}  // namespace velmora
