#include "velmora/widgets/scenario/scenario_sdui_field_tile.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/scenario/scenario_domain_component_registry.h"
#include "velmora/widgets/scenario/scenario_sdui_bindings.h"
#include "velmora/widgets/scenario/scenario_sdui_component_context.h"
#include "velmora/widgets/scenario/scenario_sdui_rule_evaluator.h"
#include "velmora/widgets/scenario/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;

QLabel* italicNote(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setItalic(true);
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLabel* selectableValue(const Json& value, QWidget* parent) {
    const bool structured = value.is_object() || value.is_array();
    auto* label = new QLabel(structured          ? ScenarioSduiBindings::_jsonEncode(value)
                             : value.is_string() ? value.get<QString>()
                                                 : framework::json::textForm(value),
                             parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(!structured);
    if (structured) label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

}  // namespace

ScenarioSduiFieldTile* ScenarioSduiFieldTile::create(const ScenarioUiFieldSpec& field,
                                                     const ScenarioSduiComponentContext& context,
                                                     QWidget* parent) {
    const ScenarioSduiConditionResult own =
        ScenarioSduiRuleEvaluator::evaluate(context.renderContext(), field.toJson(),
                                            ScenarioSduiRequiredBehavior::disable, context.memo());
    if (!own.visible) return nullptr;
    return new ScenarioSduiFieldTile(field, _currentValue(context.renderContext(), field), parent);
}

Json ScenarioSduiFieldTile::_currentValue(const ScenarioUiRenderContext& context,
                                          const ScenarioUiFieldSpec& field) {
    if (context.runtimeController) {
        Json value = ScenarioSduiBindings::_readComponentCurrentValue(
            context, Json::object(), ScenarioSduiBindings::_resolveComponentScope(field.metadata),
            field.key);
        if (!value.is_null()) return value;
    }
    const Json& data = context.dataOrNull();
    const QString path = field.valuePath.value_or(QString()).trimmed();
    if (!path.isEmpty()) return ScenarioSduiBindings::_resolveComponentDataPath(data, path);
    if (data.is_object()) {
        const auto found = data.find(field.key.toStdString());
        if (found != data.end()) return *found;
    }
    return Json();
}

ScenarioSduiFieldTile::ScenarioSduiFieldTile(const ScenarioUiFieldSpec& field, const Json& value,
                                             QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("scenarioFieldTile"));
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    setStyleSheet(QStringLiteral("QFrame#scenarioFieldTile { border: 1px solid %1;"
                                 " border-radius: %2px; }")
                      .arg(scheme.outlineVariant.name())
                      .arg(ScenarioUiStyleTokens::radiusField(ScenarioUiStyleSpec{})));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    const QString labelText =
        field.label && !field.label->trimmed().isEmpty() ? *field.label : field.key;
    auto* label = new QLabel(labelText, this);
    label->setObjectName(QStringLiteral("fieldLabel"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    heading->addWidget(label);
    if (field.required) {
        heading->addWidget(
            ScenarioDomainComponentRegistry::_buildChip(this, QStringLiteral("required")));
    }
    heading->addStretch(1);
    column->addLayout(heading);

    QLabel* shown = nullptr;
    if (field.placeholder && value.is_null()) {
        shown = italicNote(*field.placeholder, this);
    } else if (value.is_null()) {
        shown = italicNote(QStringLiteral("未提供"), this);
    } else {
        shown = selectableValue(value, this);
    }
    shown->setObjectName(QStringLiteral("fieldValue"));
    column->addWidget(shown);
}

}  // namespace velmora
