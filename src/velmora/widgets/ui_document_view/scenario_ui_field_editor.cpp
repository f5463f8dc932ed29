#include "velmora/widgets/ui_document_view/scenario_ui_field_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "framework/core/json/json_text_form.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;

QString editorCssColor(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// Filled and outlined, with a primary-tinted outline while focused.
QString fieldEditorStyle(const ScenarioUiStyleSpec& style, ScenarioUiFieldEditor::Flavor flavor,
                         const char* widget) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const bool tile = flavor == ScenarioUiFieldEditor::Flavor::domainTile;
    const QColor border = tile ? ScenarioUiStyleTokens::borderSubtle(scheme, ScenarioUiStyleSpec{})
                               : ScenarioUiStyleTokens::pageDivider(scheme, style);
    QColor focus = scheme.primary;
    focus.setAlphaF(0.5f);
    return QStringLiteral(
               "%1 { background: %2; border: 1px solid %3; border-radius: %4px;"
               " padding: 4px 8px; } %1:focus { border-color: %5; }")
        .arg(QString::fromLatin1(widget),
             editorCssColor(ScenarioUiStyleTokens::surfaceSubtle(scheme, style)),
             editorCssColor(border))
        .arg(ScenarioUiStyleTokens::radiusField(style))
        .arg(editorCssColor(focus));
}

bool isTextLike(ScenarioUiFieldType type) {
    return type == ScenarioUiFieldType::autoType || type == ScenarioUiFieldType::text ||
           type == ScenarioUiFieldType::date || type == ScenarioUiFieldType::datetime;
}

}  // namespace

Json ScenarioUiFieldEditor::editedValue(ScenarioUiFieldType type, const QString& text) {
    if (type == ScenarioUiFieldType::number) {
        const Json number = ScenarioSduiComponentRegistry::_parseNumericValue(text);
        return number.is_null() ? Json(text) : number;
    }
    if (type == ScenarioUiFieldType::list) {
        Json items = Json::array();
        for (const QString& piece : text.split(u',')) {
            const QString trimmed = piece.trimmed();
            if (!trimmed.isEmpty()) items.push_back(trimmed);
        }
        return items;
    }
    return Json(text);
}

QWidget* ScenarioUiFieldEditor::build(QWidget* parent, const ScenarioUiFieldSpec& field,
                                      const Json& current, Writer write,
                                      const ScenarioUiStyleSpec& style, Flavor flavor) {
    const ScenarioUiFieldType type = field.type;
    const QString currentText = current.is_null() ? QString() : framework::json::textForm(current);
    const bool tile = flavor == Flavor::domainTile;

    if (!field.options.isEmpty() && (!tile || isTextLike(type))) {
        auto* box = new QComboBox(parent);
        box->addItems(field.options);
        box->setCurrentIndex(current.is_null() ? -1 : int(field.options.indexOf(currentText)));
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QObject::connect(box, &QComboBox::activated, box, [box, write](int index) {
            if (index >= 0) write(Json(box->itemText(index)));
        });
        return box;
    }
    if (type == ScenarioUiFieldType::boolean) {
        const bool on = current.is_boolean() && current.get<bool>();
        auto* toggle = new QCheckBox(on ? QStringLiteral("是") : QStringLiteral("否"), parent);
        toggle->setChecked(on);
        QObject::connect(toggle, &QCheckBox::toggled, toggle, [toggle, write](bool checked) {
            toggle->setText(checked ? QStringLiteral("是") : QStringLiteral("否"));
            write(Json(checked));
        });
        return toggle;
    }
    const bool multiLine = type == ScenarioUiFieldType::markdown ||
                           type == ScenarioUiFieldType::code || type == ScenarioUiFieldType::json;
    const bool monospace = multiLine && (tile || type != ScenarioUiFieldType::markdown);
    const qint64 maxLines = type == ScenarioUiFieldType::number || type == ScenarioUiFieldType::list
                                ? 1
                                : field.maxLines.value_or(multiLine ? 8 : 1);
    QString startText = currentText;
    if (type == ScenarioUiFieldType::list && current.is_array()) {
        QStringList items;
        for (const Json& item : current) items << framework::json::textForm(item);
        startText = items.join(QStringLiteral(", "));
    }
    if (multiLine || maxLines > 1) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setPlainText(startText);
        edit->setPlaceholderText(field.placeholder.value_or(QString()));
        edit->setStyleSheet(fieldEditorStyle(style, flavor, "QPlainTextEdit"));
        if (monospace) edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        const int lineHeight = edit->fontMetrics().lineSpacing();
        const qint64 minLines = multiLine ? 4 : 1;
        edit->setMinimumHeight(int(minLines) * lineHeight + 16);
        edit->setMaximumHeight(int(std::max(minLines, maxLines)) * lineHeight + 16);
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                         [edit, write, type] { write(editedValue(type, edit->toPlainText())); });
        return edit;
    }
    auto* line = new QLineEdit(startText, parent);
    line->setPlaceholderText(field.placeholder.value_or(QString()));
    line->setStyleSheet(fieldEditorStyle(style, flavor, "QLineEdit"));
    if (type == ScenarioUiFieldType::number) line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QObject::connect(line, &QLineEdit::textEdited, line,
                     [write, type](const QString& text) { write(editedValue(type, text)); });
    return line;
}

}  // namespace velmora
