#include "velmora/widgets/ui_document_view/scenario_domain_field_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_ui_field_editor.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel_parts.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;

QString metadataText(const Json& metadata, const char* key) {
    if (!metadata.is_object()) return {};
    const auto found = metadata.find(key);
    if (found == metadata.end() || found->is_null()) return {};
    return framework::json::textForm(*found).trimmed();
}

QLabel* tileMutedItalic(const QString& text, QWidget* parent) {
    QLabel* label = scenario_panel::selectableLabel(text, parent);
    scenario_panel::setTextLook(label, framework::AppTheme::tokens().textTheme.bodySmall, 0,
                                framework::AppTheme::tokens().scheme.onSurfaceVariant);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    return label;
}

}  // namespace

QString ScenarioDomainFieldTile::_fieldScope(const ScenarioUiFieldSpec& field) {
    QString scope = metadataText(field.metadata, "scope");
    if (scope.isEmpty()) scope = metadataText(field.metadata, "state");
    scope = scope.toLower();
    return scope == u"ui" || scope == u"both" ? scope : QStringLiteral("form");
}

Json ScenarioDomainFieldTile::_fieldValue(const ScenarioRuntimeController* controller,
                                          const ScenarioUiFieldSpec& field, const QString& scope) {
    if (!controller) return {};
    if (scope == u"ui") return controller->uiValue(field.key);
    Json value = controller->formValue(field.key);
    if (value.is_null() && scope == u"both") value = controller->uiValue(field.key);
    return value;
}

Json ScenarioDomainFieldTile::_resolveFromData(const ScenarioUiRenderContext& context,
                                               const ScenarioUiFieldSpec& field) {
    QString path = field.valuePath.value_or(QString());
    for (const char* key : {"valuePath", "path", "bind"}) {
        if (!path.isEmpty()) break;
        path = metadataText(field.metadata, key);
    }
    const Json data = ScenarioDomainComponentRegistry::_resolveData(context);
    if (!path.isEmpty()) return ScenarioDomainComponentRegistry::_resolvePath(data, path);
    if (data.is_object()) {
        const auto found = data.find(field.key.toStdString());
        if (found != data.end()) return *found;
    }
    return {};
}

void ScenarioDomainFieldTile::_writeValue(ScenarioRuntimeController* controller, const QString& key,
                                          const QString& scope, Json value) {
    if (!controller) return;
    if (scope == u"ui") {
        controller->setUiValue(key, std::move(value));
        return;
    }
    if (scope == u"both") {
        controller->setFormValue(key, value);
        controller->setUiValue(key, std::move(value));
        return;
    }
    controller->setFormValue(key, std::move(value));
}

QWidget* ScenarioDomainFieldTile::_readOnlyValue(QWidget* parent, const Json& value,
                                                 const ScenarioUiFieldSpec& field) {
    if (value.is_null()) return tileMutedItalic(QStringLiteral("未提供"), parent);
    if (value.is_object() || value.is_array())
        return scenario_panel::monospaceLabel(scenario_panel::jsonText(value), parent);
    if (field.type == ScenarioUiFieldType::boolean) {
        const bool on = value.is_boolean() && value.get<bool>();
        return ScenarioDomainComponentRegistry::_buildChip(
            parent, on ? QStringLiteral("true") : QStringLiteral("false"));
    }
    QLabel* label = scenario_panel::selectableLabel(framework::json::textForm(value), parent);
    label->setFont(framework::AppTheme::tokens().textTheme.bodyMedium.font(label->font()));
    return label;
}

ScenarioDomainFieldTile::ScenarioDomainFieldTile(ScenarioUiFieldSpec field,
                                                 ScenarioUiRenderContext context, QWidget* parent)
    : QWidget(parent), _field(std::move(field)), _context(std::move(context)) {
    setObjectName(QStringLiteral("scenarioDomainField:") + _field.key);
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const ScenarioUiStyleSpec style = _context.spec ? _context.spec->style : ScenarioUiStyleSpec{};
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card =
        new ScenarioSduiCard({.background = ScenarioUiStyleTokens::surfaceSubtle(scheme, style),
                              .border = ScenarioUiStyleTokens::borderSubtle(scheme, style),
                              .radius = ScenarioUiStyleTokens::radiusField(style)},
                             this);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(ScenarioUiStyleTokens::sectionPadding(style).toMargins());
    column->setSpacing(6);

    const QString scope = _fieldScope(_field);
    QPointer<ScenarioRuntimeController> controller = _context.runtimeController;
    Json value = _fieldValue(controller.data(), _field, scope);
    if (value.is_null()) value = _resolveFromData(_context, _field);

    auto* labelRow = new QHBoxLayout;
    auto* label = new QLabel(_field.label ? *_field.label : _field.key, card);
    scenario_panel::setTextLook(label, framework::AppTheme::tokens().textTheme.titleSmall, 700,
                                scheme.onSurface);
    labelRow->addWidget(label, 1);
    if (_field.required)
        labelRow->addWidget(
            ScenarioDomainComponentRegistry::_buildChip(card, QStringLiteral("required")));
    column->addLayout(labelRow);

    if (_field.placeholder && value.is_null()) {
        column->addWidget(tileMutedItalic(*_field.placeholder, card));
    } else if (!controller) {
        column->addWidget(_readOnlyValue(card, value, _field));
    } else {
        const QString key = _field.key;
        column->addWidget(ScenarioUiFieldEditor::build(
            card, _field, value,
            [controller, key, scope](Json written) {
                _writeValue(controller.data(), key, scope, std::move(written));
            },
            style, ScenarioUiFieldEditor::Flavor::domainTile));
    }
}

}  // namespace velmora
