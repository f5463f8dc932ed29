// The choice components: a segmented choice, a select and a checkbox group.
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/flow_layout.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_choice_chip.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

// The first non-null entry of the keys; blank texts do not fall through.
const Json* firstNonNull(const Json& map, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto found = map.find(key);
        if (found != map.end() && !found->is_null()) return &*found;
    }
    return nullptr;
}

struct ChoiceBinding {
    QString scope;
    QString key;
    Json current;
    bool enabled;
};

ChoiceBinding choiceBinding(const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    ChoiceBinding binding{
        ScenarioSduiBindings::_resolveComponentScope(node),
        ScenarioSduiBindings::_resolveComponentStateKey(node), Json(),
        context.conditions().enabled && !context.renderContext().runtimeController.isNull()};
    binding.current = ScenarioSduiBindings::_readComponentCurrentValue(
        context.renderContext(), node, binding.scope, binding.key);
    return binding;
}

// The select and checkbox panel: margin, padding, subtle fill, field radius, border, shadow.
QVBoxLayout* choicePanel(QWidget* outer, const ScenarioSduiComponentContext& context, int gap) {
    const ScenarioUiRenderContext& render = context.renderContext();
    const ScenarioUiStyleSpec style = render.spec ? render.spec->style : ScenarioUiStyleSpec{};
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    QVBoxLayout* column = sdui::framedCard(
        outer,
        ScenarioUiStyleTokens::productPreviewMargin(render, context.depth(), style).toMargins(),
        {.background = ScenarioUiStyleTokens::surfaceSubtle(scheme, style),
         .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
         .radius = ScenarioUiStyleTokens::radiusField(style),
         .shadows = ScenarioUiStyleTokens::shadowLow(style)},
        ScenarioUiStyleTokens::sectionPadding(style), gap);
    column->setAlignment(Qt::AlignTop);
    return column;
}

QString choiceSubtitle(const ScenarioSduiComponentContext& context, const QString& fallback) {
    if (const auto description = context.description()) return *description;
    const auto placeholder = context.node().find("placeholder");
    if (placeholder != context.node().end()) {
        if (const QString text = sdui::trimmedText(*placeholder); !text.isEmpty()) return text;
    }
    return fallback;
}

}  // namespace

QList<Registry::Option> Registry::_componentOptions(const Json& node,
                                                    const ScenarioSduiComponentContext& context) {
    const Json* source = firstNonNull(node, {"options", "choices", "items", "values"});
    if (!source) return {};
    const Json resolved = context.resolveReference(*source);
    if (!resolved.is_array()) return {};
    QList<Option> options;
    for (const Json& entry : resolved) {
        if (entry.is_null()) continue;
        if (!entry.is_object()) {
            const QString text = sdui::trimmedText(entry);
            if (!text.isEmpty()) options.append({text, text});
            continue;
        }
        const Json* value = firstNonNull(entry, {"value", "id", "key"});
        const QString valueText = value ? sdui::trimmedText(*value) : QString();
        if (valueText.isEmpty()) continue;
        const Json* label = firstNonNull(entry, {"label", "title", "text"});
        const QString labelText = label ? sdui::trimmedText(*label) : QString();
        options.append({labelText.isEmpty() ? valueText : labelText, valueText});
    }
    return options;
}

Json Registry::_parseNumericValue(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return Json();
    bool ok = false;
    const qlonglong integer = trimmed.toLongLong(&ok);
    if (ok) return Json(integer);
    const double number = trimmed.toDouble(&ok);
    if (ok && std::isfinite(number)) return Json(number);
    return Json();
}

QList<QString> Registry::_selectedValueSet(const Json& value) {
    QList<QString> set;
    const auto add = [&set](const Json& element) {
        const QString text = sdui::trimmedText(element);
        if (!text.isEmpty() && !set.contains(text)) set.append(text);
    };
    if (value.is_array()) {
        for (const Json& element : value) add(element);
    } else {
        add(value);
    }
    return set;
}

bool Registry::_isSelectedOption(const QString& optionValue, const QString& current) {
    if (optionValue == current) return true;
    const Json a = _parseNumericValue(optionValue);
    const Json b = _parseNumericValue(current);
    return a.is_number() && b.is_number() && a.get<double>() == b.get<double>();
}

QWidget* Registry::_buildSegmented(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const QList<Option> options = _componentOptions(context.node(), context);
    if (options.isEmpty()) {
        auto* box = new QWidget(parent);
        box->setFixedSize(0, 0);
        return box;
    }
    const ChoiceBinding binding = choiceBinding(context);
    const QString current =
        binding.current.is_null() ? QString() : framework::json::textForm(binding.current);
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("scenarioSegmented"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->setAlignment(Qt::AlignTop);
    QStringList caption{context.title()};
    if (const auto description = context.description()) caption.append(*description);
    column->addWidget(sdui::secondaryNote(caption.join(QStringLiteral(" · ")), view));
    auto* chips = new QWidget(view);
    auto* flow = new framework::FlowLayout(8, 8, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    QPointer<ScenarioRuntimeController> controller = context.renderContext().runtimeController;
    for (const Option& option : options) {
        auto* chip = new ScenarioSduiChoiceChip(
            option.label, !current.isNull() && _isSelectedOption(option.value, current), chips);
        chip->setEnabled(binding.enabled);
        QObject::connect(chip, &QAbstractButton::clicked, chip,
                         [chip, controller, binding, option, selected = chip->isChecked()] {
                             // The chip shows the state's choice until the rebuild.
                             chip->setChecked(selected);
                             if (!controller) return;
                             const Json numeric = _parseNumericValue(option.value);
                             ScenarioSduiBindings::_writeComponentValueToRuntime(
                                 *controller, binding.scope, binding.key,
                                 numeric.is_null() ? Json(option.value) : numeric);
                         });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    return view;
}

QWidget* Registry::_buildSelect(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const QList<Option> options = _componentOptions(context.node(), context);
    const ChoiceBinding binding = choiceBinding(context);
    const QString current =
        binding.current.is_null() ? QString() : framework::json::textForm(binding.current);
    const ScenarioUiStyleSpec style =
        context.renderContext().spec ? context.renderContext().spec->style : ScenarioUiStyleSpec{};
    auto* outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("scenarioSelect"));
    QVBoxLayout* column = choicePanel(outer, context, 10);
    QWidget* card = column->parentWidget();
    column->addWidget(_buildHeader(card, QStringLiteral("expand_circle_down"),
                                   choiceSubtitle(context, QStringLiteral("请选择一个选项。")),
                                   context.title(), style));
    if (options.isEmpty()) {
        column->addWidget(sdui::secondaryNote(
            binding.current.is_null() ? QStringLiteral("暂无可选项。") : current, card));
        return outer;
    }
    if (!binding.enabled) {
        auto* chips = new QWidget(card);
        auto* flow = new framework::FlowLayout(8, 8, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const Option& option : options) {
            auto* chip = new ScenarioSduiChoiceChip(
                option.label, !current.isNull() && _isSelectedOption(option.value, current), chips);
            chip->setEnabled(false);
            flow->addWidget(chip);
        }
        column->addWidget(chips);
        return outer;
    }
    auto* field = new QComboBox(card);
    field->setObjectName(QStringLiteral("scenarioSelectField"));
    int selected = -1;
    for (qsizetype i = 0; i < options.size(); ++i) {
        field->addItem(options[i].label, options[i].value);
        if (selected < 0 && !current.isNull() && _isSelectedOption(options[i].value, current))
            selected = int(i);
    }
    field->setCurrentIndex(selected);
    QPointer<ScenarioRuntimeController> controller = context.renderContext().runtimeController;
    QObject::connect(field, &QComboBox::activated, field, [field, controller, binding](int index) {
        if (!controller || index < 0) return;
        ScenarioSduiBindings::_writeComponentValueToRuntime(
            *controller, binding.scope, binding.key, Json(field->itemData(index).toString()));
    });
    column->addWidget(field);
    return outer;
}

QWidget* Registry::_buildCheckboxGroup(QWidget* parent,
                                       const ScenarioSduiComponentContext& context) {
    const QList<Option> options = _componentOptions(context.node(), context);
    const ChoiceBinding binding = choiceBinding(context);
    const QList<QString> selected = _selectedValueSet(binding.current);
    const ScenarioUiStyleSpec style =
        context.renderContext().spec ? context.renderContext().spec->style : ScenarioUiStyleSpec{};
    auto* outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("scenarioCheckboxGroup"));
    QVBoxLayout* column = choicePanel(outer, context, 8);
    QWidget* card = column->parentWidget();
    column->addWidget(_buildHeader(
        card, QStringLiteral("task_alt"),
        choiceSubtitle(context, QStringLiteral("请选择一个或多个选项。")), context.title(), style));
    if (options.isEmpty()) {
        column->addWidget(sdui::secondaryNote(QStringLiteral("暂无可选项。"), card));
        return outer;
    }
    auto* chips = new QWidget(card);
    auto* flow = new framework::FlowLayout(8, 8, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    QPointer<ScenarioRuntimeController> controller = context.renderContext().runtimeController;
    for (const Option& option : options) {
        auto* chip =
            new ScenarioSduiChoiceChip(option.label, selected.contains(option.value), chips);
        chip->setEnabled(binding.enabled);
        QObject::connect(chip, &QAbstractButton::toggled, chip,
                         [controller, binding, selected, value = option.value](bool on) {
                             if (!controller) return;
                             ScenarioSduiBindings::_toggleCheckboxOption(
                                 *controller, binding.scope, binding.key, selected, value, on);
                         });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    return outer;
}

void Registry::_registerChoiceBuilders() {
    for (const char* type : {"checkbox", "checkbox-group", "multiselect", "multi-select"})
        registerBuilder(QString::fromUtf8(type), &_buildCheckboxGroup);
    registerBuilder(QStringLiteral("select"), &_buildSelect);
    registerBuilder(QStringLiteral("segmented"), &_buildSegmented);
}

}  // namespace velmora
