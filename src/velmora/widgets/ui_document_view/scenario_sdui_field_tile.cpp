#include "velmora/widgets/ui_document_view/scenario_sdui_field_tile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/core/utils/scenario_value_coercion.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_kept_editor.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_rule_evaluator.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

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

QString valueText(const Json& value) {
    if (value.is_null()) return {};
    return value.is_string() ? value.get<QString>() : framework::json::textForm(value);
}

// Writes under the field's key in its scope, while the controller lives.
std::function<void(const Json&)> writerFor(const ScenarioUiFieldSpec& field,
                                           const ScenarioSduiComponentContext& context) {
    QPointer<ScenarioRuntimeController> controller = context.renderContext().runtimeController;
    const QString scope = ScenarioSduiBindings::_resolveComponentScope(field.metadata);
    return [controller, scope, key = field.key](const Json& value) {
        if (controller)
            ScenarioSduiBindings::_writeComponentValueToRuntime(*controller, scope, key, value);
    };
}

// A dense outlined line editor kept across rebuilds under `key`.
QLineEdit* lineEditor(const QString& key, const QString& text, const QString& hint, bool enabled,
                      QWidget* parent, std::function<void(const QString&)> onEdit) {
    auto* editor = sdui::takeKeptEditor<QLineEdit>(key, parent);
    if (editor) {
        QObject::disconnect(editor, &QLineEdit::textEdited, nullptr, nullptr);
        sdui::setTextQuietly(editor, text);
    } else {
        editor = new QLineEdit(text, parent);
        editor->setObjectName(QStringLiteral("scenarioFieldEditor"));
    }
    editor->setPlaceholderText(hint);
    editor->setReadOnly(!enabled);
    if (enabled) QObject::connect(editor, &QLineEdit::textEdited, editor, std::move(onEdit));
    sdui::keepEditor(key, editor);
    return editor;
}

QPlainTextEdit* textEditor(const QString& key, const QString& text, const QString& hint,
                           bool enabled, int minLines, int maxLines, bool monospace,
                           QWidget* parent, std::function<void(const QString&)> onEdit) {
    auto* editor = sdui::takeKeptEditor<QPlainTextEdit>(key, parent);
    if (editor) {
        QObject::disconnect(editor, &QPlainTextEdit::textChanged, nullptr, nullptr);
        sdui::setTextQuietly(editor, text);
    } else {
        editor = new QPlainTextEdit(text, parent);
        editor->setObjectName(QStringLiteral("scenarioFieldEditor"));
        editor->setTabChangesFocus(true);
    }
    if (monospace) editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor->setPlaceholderText(hint);
    editor->setReadOnly(!enabled);
    const int line = editor->fontMetrics().lineSpacing();
    const int frame = 2 * (editor->frameWidth() + int(editor->document()->documentMargin()));
    editor->setMinimumHeight(minLines * line + frame);
    editor->setMaximumHeight(qMax(minLines, maxLines) * line + frame);
    if (enabled) {
        QObject::connect(editor, &QPlainTextEdit::textChanged, editor,
                         [editor, onEdit = std::move(onEdit)] { onEdit(editor->toPlainText()); });
    }
    sdui::keepEditor(key, editor);
    return editor;
}

}  // namespace

ScenarioSduiFieldTile* ScenarioSduiFieldTile::create(const ScenarioUiFieldSpec& field,
                                                     const ScenarioSduiComponentContext& context,
                                                     QWidget* parent) {
    const ScenarioSduiConditionResult own =
        ScenarioSduiRuleEvaluator::evaluate(context.renderContext(), field.toJson(),
                                            ScenarioSduiRequiredBehavior::disable, context.memo());
    if (!own.visible) return nullptr;
    return new ScenarioSduiFieldTile(field, _currentValue(context.renderContext(), field), context,
                                     own.enabled, parent);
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

void ScenarioSduiFieldTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), _radius, _radius);
    painter.setPen(QPen(_border, 1));
    painter.drawPath(path);
}

Json ScenarioSduiFieldTile::_numberFieldValue(const QString& text) {
    const Json number = ScenarioSduiComponentRegistry::_parseNumericValue(text);
    return number.is_null() ? Json(text) : number;
}

Json ScenarioSduiFieldTile::_listFieldValue(const QString& text) {
    Json list = Json::array();
    for (const QString& piece : text.split(u',')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) list.push_back(trimmed);
    }
    return list;
}

ScenarioSduiFieldTile::ScenarioSduiFieldTile(const ScenarioUiFieldSpec& field, const Json& value,
                                             const ScenarioSduiComponentContext& context,
                                             bool enabled, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("scenarioFieldTile"));
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
    // Painted, not styled: a style sheet per tile costs a polish of the tile and its editor.
    _radius = ScenarioUiStyleTokens::radiusField(style);
    _border = scheme.outlineVariant;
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

    QWidget* shown = nullptr;
    if (field.placeholder && value.is_null()) {
        shown = italicNote(*field.placeholder, this);
        shown->setObjectName(QStringLiteral("fieldValue"));
    } else if (!context.renderContext().runtimeController) {
        if (value.is_null()) {
            shown = italicNote(QStringLiteral("未提供"), this);
        } else if (field.type == ScenarioUiFieldType::boolean && value.is_boolean()) {
            shown = ScenarioSduiComponentRegistry::_buildBoolChip(this, value.get<bool>());
        } else {
            shown = selectableValue(value, this);
        }
        shown->setObjectName(QStringLiteral("fieldValue"));
    } else {
        shown = buildEditor(field, value, context, enabled);
    }
    column->addWidget(shown);
}

QWidget* ScenarioSduiFieldTile::buildEditor(const ScenarioUiFieldSpec& field, const Json& value,
                                            const ScenarioSduiComponentContext& context,
                                            bool enabled) {
    const auto write = writerFor(field, context);
    const QString key = context.path() + QStringLiteral("#field:") + field.key;
    const QString hint = field.placeholder.value_or(QString());
    switch (field.type) {
        case ScenarioUiFieldType::markdown:
        case ScenarioUiFieldType::code:
        case ScenarioUiFieldType::json:
            return textEditor(key, valueText(value), hint, enabled, 4,
                              int(field.maxLines.value_or(8)), true, this,
                              [write](const QString& text) { write(Json(text)); });
        case ScenarioUiFieldType::number: {
            QLineEdit* editor =
                lineEditor(key, valueText(value), hint, enabled, this,
                           [write](const QString& text) { write(_numberFieldValue(text)); });
            editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            return editor;
        }
        case ScenarioUiFieldType::boolean: {
            // Only the boolean true counts as on.
            const bool on = value == Json(true);
            auto* toggle = sdui::takeKeptEditor<QCheckBox>(key, this);
            if (toggle) {
                QObject::disconnect(toggle, &QCheckBox::toggled, nullptr, nullptr);
                const QSignalBlocker blocker(toggle);
                toggle->setChecked(on);
            } else {
                toggle = new QCheckBox(this);
                toggle->setObjectName(QStringLiteral("scenarioFieldSwitch"));
                toggle->setChecked(on);
            }
            toggle->setText(on ? QStringLiteral("是") : QStringLiteral("否"));
            toggle->setEnabled(enabled);
            if (enabled) {
                QObject::connect(toggle, &QCheckBox::toggled, toggle, [toggle, write](bool now) {
                    toggle->setText(now ? QStringLiteral("是") : QStringLiteral("否"));
                    write(Json(now));
                });
            }
            sdui::keepEditor(key, toggle);
            return toggle;
        }
        case ScenarioUiFieldType::list: {
            QString text = valueText(value);
            if (value.is_array()) {
                QStringList items;
                for (const Json& item : value) items << valueText(item);
                text = items.join(QStringLiteral(", "));
            }
            return lineEditor(key, text, hint, enabled, this,
                              [write](const QString& edited) { write(_listFieldValue(edited)); });
        }
        case ScenarioUiFieldType::autoType:
        case ScenarioUiFieldType::text:
        case ScenarioUiFieldType::datetime:
        case ScenarioUiFieldType::date:
            break;
    }
    if (!field.options.isEmpty()) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("scenarioFieldOptions"));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->addItems(field.options);
        box->setCurrentIndex(int(field.options.indexOf(valueText(value))));
        box->setEnabled(enabled);
        if (enabled) {
            QObject::connect(box, &QComboBox::activated, box,
                             [box, write](int index) { write(Json(box->itemText(index))); });
        }
        return box;
    }
    const int maxLines = int(field.maxLines.value_or(1));
    const auto writeText = [write](const QString& text) { write(Json(text)); };
    if (maxLines > 1) {
        return textEditor(key, valueText(value), hint, enabled, 1, maxLines, false, this,
                          writeText);
    }
    return lineEditor(key, valueText(value), hint, enabled, this, writeText);
}

}  // namespace velmora
