// The form, number and multi-line inputs, texts, JSON and markdown blocks and the component
// reference.
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "framework/core/json/json_lenient.h"
#include "framework/core/json/json_text_form.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_field_tile.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_kept_editor.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_text_label.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"
#include "widgets/markdown/drisk_markdown.h"

namespace velmora {

namespace {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

QString shownText(const Json& value) {
    if (value.is_null()) return {};
    return value.is_string() ? value.get<QString>() : framework::json::textForm(value);
}

QLabel* bodyText(const QString& text, QWidget* parent) {
    auto* label = new ScenarioSduiTextLabel(text, parent);
    label->setFont(framework::AppTheme::tokens().textTheme.bodyMedium.font(label->font()));
    return label;
}

QLabel* missingNote(QWidget* parent) {
    QLabel* note = sdui::secondaryNote(QStringLiteral("未提供"), parent);
    QFont font = note->font();
    font.setItalic(true);
    note->setFont(font);
    return note;
}

bool isTrueAt(const Json& node, const char* key) { return node.value(key, Json()) == Json(true); }
bool isFalseAt(const Json& node, const char* key) { return node.value(key, Json()) == Json(false); }

QString firstNonBlank(const Json& node, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (QString text = sdui::entryText(node, key); !text.isEmpty()) return text;
    }
    return {};
}

// A full-width card below `margin` holding a column; the column is returned.
QVBoxLayout* card(QWidget* outer, const QMargins& margin, const ScenarioSduiCard::Look& look,
                  const QMarginsF& padding) {
    return sdui::framedCard(outer, margin, look, padding, 0);
}

// Writes under the node's state key in its scope, while the controller lives.
std::function<void(const Json&)> componentWriter(const ScenarioSduiComponentContext& context) {
    QPointer<ScenarioRuntimeController> controller = context.renderContext().runtimeController;
    const QString scope = ScenarioSduiBindings::_resolveComponentScope(context.node());
    const QString key = ScenarioSduiBindings::_resolveComponentStateKey(context.node());
    return [controller, scope, key](const Json& value) {
        if (controller)
            ScenarioSduiBindings::_writeComponentValueToRuntime(*controller, scope, key, value);
    };
}

Json componentValue(const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    return ScenarioSduiBindings::_readComponentCurrentValue(
        context.renderContext(), node, ScenarioSduiBindings::_resolveComponentScope(node),
        ScenarioSduiBindings::_resolveComponentStateKey(node));
}

}  // namespace

QWidget* Registry::_buildForm(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
    auto* outer = new QWidget(parent);
    QVBoxLayout* column = card(outer, QMargins(),
                               {.background = scheme.surface,
                                .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
                                .radius = ScenarioUiStyleTokens::radiusCard(style)},
                               ScenarioUiStyleTokens::panelPadding(style));
    QWidget* inside = column->parentWidget();
    column->setSpacing(8);
    column->addWidget(_buildHeader(inside, QStringLiteral("edit_note"), context.description(),
                                   context.title(), style));
    for (const ScenarioUiFieldSpec& field : context.fields()) {
        if (auto* tile = ScenarioSduiFieldTile::create(field, context, inside))
            column->addWidget(tile);
    }
    const QList<Json> children = _readComponentChildren(context.node());
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QString path = context.path() + QStringLiteral(".children[%1]").arg(i);
        column->addWidget(buildComponent(inside, context.child(children[i], path)));
    }
    if (!context.actions().isEmpty()) column->addWidget(_buildActionRow(inside, context));
    return outer;
}

QWidget* Registry::_buildNumber(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    const ScenarioUiRenderContext& render = context.renderContext();
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const ScenarioUiStyleSpec style = sdui::specStyle(render);
    QString subtitle = firstNonBlank(node, {"description", "subtitle", "placeholder"});
    if (subtitle.isEmpty()) subtitle = QStringLiteral("请输入数值。");
    const bool editable = context.conditions().enabled && render.runtimeController &&
                          !isTrueAt(node, "readonly") && !isFalseAt(node, "editable");
    const Json current = componentValue(context);

    auto* outer = new QWidget(parent);
    QVBoxLayout* column = card(
        outer,
        ScenarioUiStyleTokens::productPreviewMargin(render, context.depth(), style).toMargins(),
        {.background = ScenarioUiStyleTokens::surfaceSubtle(scheme, style),
         .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
         .radius = ScenarioUiStyleTokens::radiusField(style)},
        ScenarioUiStyleTokens::sectionPadding(style));
    QWidget* inside = column->parentWidget();
    column->setSpacing(10);
    column->addWidget(
        _buildHeader(inside, QStringLiteral("pin"), subtitle, context.title(), style));
    if (!editable) {
        const QString text = shownText(current);
        column->addWidget(text.isEmpty() ? missingNote(inside) : bodyText(text, inside));
        return outer;
    }
    auto* editor = sdui::takeKeptEditor<QLineEdit>(context.path(), inside);
    if (editor) {
        QObject::disconnect(editor, &QLineEdit::textEdited, nullptr, nullptr);
        sdui::setTextQuietly(editor, shownText(current));
    } else {
        editor = new QLineEdit(shownText(current), inside);
        editor->setObjectName(QStringLiteral("scenarioNumberEditor"));
        editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    editor->setPlaceholderText(sdui::entryText(node, "placeholder"));
    QObject::connect(editor, &QLineEdit::textEdited, editor,
                     [write = componentWriter(context)](const QString& typed) {
                         const QString text = typed.trimmed();
                         if (text.isEmpty()) {
                             write(Json());
                             return;
                         }
                         const Json number = _parseNumericValue(text);
                         write(number.is_null() ? Json(typed) : number);
                     });
    sdui::keepEditor(context.path(), editor);
    column->addWidget(editor);
    return outer;
}

QWidget* Registry::_buildTextarea(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    const ScenarioUiRenderContext& render = context.renderContext();
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const ScenarioUiStyleSpec style = sdui::specStyle(render);
    QString subtitle = firstNonBlank(node, {"description", "subtitle", "placeholder"});
    if (subtitle.isEmpty()) subtitle = QStringLiteral("多行文本输入");
    // The node's rules do not make a textarea read-only.
    const bool readOnly =
        isTrueAt(node, "readonly") || isFalseAt(node, "editable") || !render.runtimeController;
    const int minLines =
        int(std::clamp<qint64>(framework::json::lenientInt(node, "minLines").value_or(4), 1, 20));
    // A maximum below the minimum gives way to it.
    const int maxLines = int(std::clamp<qint64>(
        framework::json::lenientInt(node, "maxLines").value_or(8), minLines, 200));
    const Json current = componentValue(context);

    auto* outer = new QWidget(parent);
    QVBoxLayout* column =
        card(outer, QMargins(0, qRound(ScenarioUiStyleTokens::spaceSection(style)), 0, 0),
             {.background = scheme.surface,
              .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
              .radius = ScenarioUiStyleTokens::radiusCard(style)},
             ScenarioUiStyleTokens::panelPadding(style));
    QWidget* inside = column->parentWidget();
    column->setSpacing(10);
    column->addWidget(
        _buildHeader(inside, QStringLiteral("notes"), subtitle, context.title(), style));
    if (readOnly) {
        const QString text = shownText(current);
        if (!text.isEmpty()) column->addWidget(bodyText(text, inside));
        return outer;
    }
    auto* editor = sdui::takeKeptEditor<QPlainTextEdit>(context.path(), inside);
    if (editor) {
        QObject::disconnect(editor, &QPlainTextEdit::textChanged, nullptr, nullptr);
        sdui::setTextQuietly(editor, shownText(current));
    } else {
        editor = new QPlainTextEdit(shownText(current), inside);
        editor->setObjectName(QStringLiteral("scenarioTextareaEditor"));
        editor->setTabChangesFocus(true);
    }
    editor->setPlaceholderText(sdui::entryText(node, "placeholder"));
    const int line = editor->fontMetrics().lineSpacing();
    const int frame = 2 * (editor->frameWidth() + int(editor->document()->documentMargin()));
    editor->setMinimumHeight(minLines * line + frame);
    editor->setMaximumHeight(maxLines * line + frame);
    editor->setProperty("scenarioLines", QSize(minLines, maxLines));
    QObject::connect(
        editor, &QPlainTextEdit::textChanged, editor,
        [editor, write = componentWriter(context)] { write(Json(editor->toPlainText())); });
    sdui::keepEditor(context.path(), editor);
    column->addWidget(editor);
    return outer;
}

QWidget* Registry::_buildText(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json source = ScenarioSduiBindings::_componentPreviewSource(context, context.node());
    QString text = source.is_object() || source.is_array()
                       ? ScenarioSduiBindings::_jsonEncode(source)
                       : shownText(source);
    if (source.is_null()) text = context.textContent().value_or(QString());
    if (text.isEmpty()) return sdui::emptyBox(parent);
    return bodyText(text, parent);
}

QWidget* Registry::_buildJson(QWidget* parent, const ScenarioSduiComponentContext& context) {
    Json value = context.primaryValue();
    if (value.is_null()) value = context.node();
    if (!value.is_string()) return _buildJsonValue(parent, value);
    // A text is shown as it is: no reference or binding is followed.
    QWidget* box = _buildJsonValue(parent, Json::object());
    if (auto* label = box->findChild<QLabel*>()) label->setText(value.get<QString>());
    return box;
}

QWidget* Registry::_buildMarkdown(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    const ScenarioUiRenderContext& render = context.renderContext();
    const ScenarioUiStyleSpec style = sdui::specStyle(render);
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    QString content = ScenarioSduiBindings::_componentDisplayText(context, node);
    if (content.isEmpty()) content = context.textContent().value_or(QString());
    const auto markdownView = [&](QWidget* into, const QString& text, double lineHeight) {
        auto* markdown = new widgets::DriskMarkdown(text, into);
        framework::TextStyle body = tokens.textTheme.bodyMedium;
        body.height = lineHeight;
        markdown->setStyle(body);
        markdown->setObjectName(QStringLiteral("scenarioMarkdown"));
        return markdown;
    };
    auto* outer = new QWidget(parent);
    if (render.experienceMode() == ScenarioUiExperienceMode::debugPreview) {
        QVBoxLayout* column =
            card(outer, QMargins(0, qRound(ScenarioUiStyleTokens::spaceSection(style)), 0, 0),
                 {.background = ScenarioUiStyleTokens::surfaceSubtle(tokens.scheme, style),
                  .border = ScenarioUiStyleTokens::pageDivider(tokens.scheme, style),
                  .radius = ScenarioUiStyleTokens::radiusSection(style)},
                 ScenarioUiStyleTokens::sectionPadding(style));
        column->addWidget(markdownView(column->parentWidget(), content, 1.55));
        return outer;
    }
    auto* column = new QVBoxLayout(outer);
    column->setContentsMargins(
        ScenarioUiStyleTokens::productPreviewMargin(render, context.depth(), style).toMargins());
    const QString trimmed = content.trimmed();
    if (!trimmed.isEmpty()) {
        column->addWidget(markdownView(outer, trimmed, 1.58));
        return outer;
    }
    QString empty = firstNonBlank(node, {"placeholder", "empty", "hint"});
    if (empty.isEmpty()) empty = QStringLiteral("暂无内容");
    QLabel* note = bodyText(empty, outer);
    note->setObjectName(QStringLiteral("scenarioMarkdownEmpty"));
    column->addWidget(note);
    return outer;
}

QWidget* Registry::_buildComponentRef(QWidget* parent,
                                      const ScenarioSduiComponentContext& context) {
    const QString target =
        firstNonBlank(context.node(), {"ref", "component", "componentId", "target"});
    if (target.isEmpty()) return _buildPlaceholder(parent, context);
    const ScenarioUiDocument* document = context.document();
    if (!document || !context.componentIndex().contains(target)) {
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
        const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
        QColor fill = scheme.errorContainer.isValid() ? scheme.errorContainer : scheme.error;
        fill.setAlphaF(0.22f);
        auto* outer = new QWidget(parent);
        QVBoxLayout* column = card(outer, QMargins(),
                                   {.background = fill,
                                    .border = scheme.error,
                                    .radius = ScenarioUiStyleTokens::radiusField(style)},
                                   ScenarioUiStyleTokens::sectionPadding(style));
        auto* label =
            new QLabel(QStringLiteral("未能解析 componentRef: ") + target, column->parentWidget());
        label->setObjectName(QStringLiteral("scenarioUnresolvedReference"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        framework::setTextColour(
            label, scheme.onErrorContainer.isValid() ? scheme.onErrorContainer : scheme.error);
        column->addWidget(label);
        return outer;
    }
    // By id, so that the reference guard sees the cycle; a data map is shown as a value.
    return buildValue(parent, context, Json(target), context.path() + QStringLiteral(".ref"));
}

}  // namespace velmora
