#include "velmora/widgets/ui_document_view/scenario_ui_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_ui_field_editor.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel_parts.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;
using Tokens = ScenarioUiStyleTokens;

const framework::ColorScheme& panelScheme() { return framework::AppTheme::tokens().scheme; }

QString panelKindIcon(ScenarioUiKind kind) {
    switch (kind) {
        case ScenarioUiKind::panel:
            return QStringLiteral("dashboard_outlined");
        case ScenarioUiKind::card:
            return QStringLiteral("grid_view");
        case ScenarioUiKind::table:
            return QStringLiteral("table_chart");
        case ScenarioUiKind::form:
            return QStringLiteral("history_edu");
        case ScenarioUiKind::markdown:
            return QStringLiteral("article_outlined");
        case ScenarioUiKind::json:
            return QStringLiteral("data_object");
        case ScenarioUiKind::custom:
            return QStringLiteral("extension");
    }
    return QStringLiteral("dashboard_outlined");
}

// Style sheets read the alpha of rgba() as a fraction; the chat kit writes #AARRGGBB.
QString rgbaStyleColor(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// A full-width box of the field rows' look (`sectionPadding`, `surfaceSubtle`, `radiusField`).
ScenarioSduiCard* panelSubtleBox(QWidget* parent, const ScenarioUiStyleSpec& style,
                                 QVBoxLayout** column) {
    auto* box = new ScenarioSduiCard({.background = Tokens::surfaceSubtle(panelScheme(), style),
                                      .border = Tokens::pageDivider(panelScheme(), style),
                                      .radius = Tokens::radiusField(style)},
                                     parent);
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(Tokens::sectionPadding(style).toMargins());
    (*column)->setSpacing(6);
    return box;
}

QLabel* panelMutedItalic(const QString& text, QWidget* parent) {
    QLabel* label = scenario_panel::selectableLabel(text, parent);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    framework::setTextColour(label, panelScheme().onSurfaceVariant);
    return label;
}

// How a value shows in a row or a list item.
QWidget* panelCompactValue(const Json& value, QWidget* parent) {
    if (value.is_null()) return panelMutedItalic(QStringLiteral("未提供"), parent);
    if (value.is_boolean()) {
        return value.get<bool>()
                   ? scenario_panel::pill(QStringLiteral("true"), panelScheme().primaryContainer,
                                          panelScheme().onPrimaryContainer, parent)
                   : scenario_panel::pill(QStringLiteral("false"), panelScheme().surface,
                                          panelScheme().onSurfaceVariant, parent);
    }
    if (value.is_object() || value.is_array())
        return scenario_panel::monospaceLabel(scenario_panel::jsonText(value), parent);
    return scenario_panel::selectableLabel(framework::json::textForm(value), parent);
}

bool panelIsCompact(const ScenarioUiStyleSpec& style) { return Tokens::isCompact(style); }

}  // namespace

Json ScenarioUiPanel::_resolveData(const Json& value, const std::optional<QString>& path) {
    if (!path || path->trimmed().isEmpty()) return value;
    return scenario_panel::resolveDottedPath(value, *path);
}

QList<ScenarioUiFieldSpec> ScenarioUiPanel::_inferFields(const Json& data) {
    QList<ScenarioUiFieldSpec> fields;
    if (!data.is_object()) return fields;
    for (auto it = data.begin(); it != data.end(); ++it) {
        ScenarioUiFieldSpec field;
        field.key = framework::json::utf8Text(it.key());
        field.label = field.key;
        fields.append(field);
    }
    return fields;
}

QList<ScenarioUiActionSpec> ScenarioUiPanel::_resolveImportControls(const ScenarioUiSpec& spec) {
    const auto entryOf = [](const Json& map) -> Json {
        if (!map.is_object()) return {};
        for (const char* key : {"importControls", "imports"}) {
            const auto found = map.find(key);
            if (found != map.end()) return *found;
        }
        return {};
    };
    Json list = entryOf(spec.metadata);
    if (!list.is_array()) list = entryOf(spec.layout);
    QList<ScenarioUiActionSpec> controls;
    if (!list.is_array()) return controls;
    for (const Json& item : list)
        if (item.is_object()) controls.append(ScenarioUiActionSpec::fromJson(item));
    return controls;
}

ScenarioUiPanel::ScenarioUiPanel(ScenarioUiRenderContext context, Presentation presentation,
                                 QWidget* parent)
    : QWidget(parent),
      _context(std::move(context)),
      _spec(_context.spec ? *_context.spec : ScenarioUiSpec{}),
      _presentation(presentation) {
    setObjectName(QStringLiteral("scenarioUiPanel"));
    const ScenarioUiStyleSpec& style = _spec.style;
    const bool product = _context.isProductPreview();
    const Json data = _resolveData(_context.dataOrNull(), _spec.dataPath);
    const QList<ScenarioUiFieldSpec> fields =
        _spec.fields.isEmpty() ? _inferFields(data) : _spec.fields;
    const QList<ScenarioUiActionSpec> imports = _resolveImportControls(_spec);
    _editable = _spec.kind == ScenarioUiKind::form && _context.runtimeController;

    ScenarioSduiCard::Look look;
    QMarginsF padding;
    switch (_presentation) {
        case Presentation::json:
            look = {.background = Tokens::surfaceInset(panelScheme(), style),
                    .border = Tokens::pageDivider(panelScheme(), style),
                    .radius = Tokens::radiusSection(style),
                    .shadows = Tokens::shadowLow(style)};
            padding = Tokens::sectionPadding(style);
            break;
        case Presentation::markdown:
            look = {.background = panelScheme().surface,
                    .border = Tokens::pageDivider(panelScheme(), style),
                    .radius = Tokens::radiusSection(style),
                    .shadows = Tokens::shadowLow(style)};
            padding = Tokens::sectionPadding(style);
            break;
        case Presentation::plain:
            look = {.background = product ? panelScheme().surface
                                          : Tokens::surfaceOverlay(panelScheme(), style),
                    .border = product ? Tokens::pageDivider(panelScheme(), style)
                                      : Tokens::borderStrong(panelScheme(), style),
                    .radius = Tokens::radiusCard(style),
                    .shadows = Tokens::shadowMedium(panelScheme(), style)};
            padding = product ? Tokens::sectionPadding(style) : Tokens::panelPadding(style);
            break;
    }
    const int space = qRound(Tokens::spaceSection(style));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, product ? 0 : space, 0, 0);
    auto* card = new ScenarioSduiCard(look, this);
    card->setObjectName(QStringLiteral("scenarioUiPanelCard"));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(padding.toMargins());
    column->setSpacing(0);

    column->addWidget(buildHeader(card));
    const QString description = _spec.description.value_or(QString()).trimmed();
    if (!description.isEmpty()) {
        column->addSpacing(space / 2);
        QLabel* label = scenario_panel::selectableLabel(description, card);
        label->setObjectName(QStringLiteral("scenarioUiPanelDescription"));
        scenario_panel::setTextLook(label, framework::AppTheme::tokens().textTheme.bodySmall, 0,
                                    panelScheme().onSurfaceVariant);
        column->addWidget(label);
    }
    const auto addBlock = [&](QWidget* block) {
        column->addSpacing(space);
        column->addWidget(block);
    };
    if (!imports.isEmpty()) {
        QVBoxLayout* box = nullptr;
        QWidget* holder = panelSubtleBox(card, style, &box);
        holder->setObjectName(QStringLiteral("scenarioUiImportControls"));
        box->addWidget(buildActionRow(holder, imports));
        addBlock(holder);
    }
    if (!fields.isEmpty()) {
        auto* rows = new QWidget(card);
        rows->setObjectName(QStringLiteral("scenarioUiFieldRows"));
        auto* rowColumn = new QVBoxLayout(rows);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(panelIsCompact(style) ? 8 : 10);
        for (const ScenarioUiFieldSpec& field : fields)
            rowColumn->addWidget(buildFieldRow(rows, field, data));
        addBlock(rows);
    } else if (!data.is_null()) {
        if (QWidget* body = buildDataBody(card, data)) addBlock(body);
    }
    if (!_context.errors.isEmpty()) addBlock(buildErrors(card));
    if (_context.showRawJson()) addBlock(buildRawOutput(card));
    if (!_spec.actions.isEmpty()) addBlock(buildActionRow(card, _spec.actions));
}

QWidget* ScenarioUiPanel::buildHeader(QWidget* parent) {
    const ScenarioUiStyleSpec& style = _spec.style;
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* iconBox = new ScenarioSduiCard({.background = Tokens::surfaceHeader(panelScheme(), style),
                                          .radius = Tokens::radiusField(style)},
                                         header);
    auto* iconRow = new QHBoxLayout(iconBox);
    iconRow->setContentsMargins(7, 7, 7, 7);
    iconRow->addWidget(scenario_panel::iconLabel(
        panelKindIcon(_spec.kind), Tokens::accentColor(panelScheme(), style), 18, iconBox));
    row->addWidget(iconBox, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString title =
        _spec.title ? *_spec.title : (_context.scenario ? _context.scenario->name : QString());
    auto* titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QStringLiteral("scenarioUiPanelTitle"));
    titleLabel->setWordWrap(true);
    scenario_panel::setTextLook(titleLabel, tokens.textTheme.titleSmall, 700,
                                panelScheme().onSurface);
    texts->addWidget(titleLabel);
    const QString subtitle = _context.subtitle();
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = new QLabel(subtitle, header);
        subtitleLabel->setObjectName(QStringLiteral("scenarioUiPanelSubtitle"));
        subtitleLabel->setWordWrap(true);
        scenario_panel::setTextLook(subtitleLabel, tokens.textTheme.bodySmall, 0,
                                    panelScheme().onSurfaceVariant);
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    const bool compact =
        _spec.compact || _spec.style.density.value_or(QString()).toLower() == u"compact";
    if (compact) {
        QLabel* chip =
            scenario_panel::pill(QStringLiteral("compact"), panelScheme().tertiaryContainer,
                                 panelScheme().onTertiaryContainer, header);
        row->addWidget(chip, 0, Qt::AlignTop);
    }
    return header;
}

QWidget* ScenarioUiPanel::buildFieldRow(QWidget* parent, const ScenarioUiFieldSpec& field,
                                        const Json& data) {
    const ScenarioUiStyleSpec& style = _spec.style;
    QVBoxLayout* column = nullptr;
    ScenarioSduiCard* row = panelSubtleBox(parent, style, &column);
    row->setObjectName(QStringLiteral("scenarioUiField:") + field.key);
    auto* labelRow = new QHBoxLayout;
    labelRow->setSpacing(8);
    auto* label = new QLabel(field.label ? *field.label : field.key, row);
    scenario_panel::setTextLook(label, framework::AppTheme::tokens().textTheme.bodyMedium, 700,
                                panelScheme().onSurface);
    labelRow->addWidget(label);
    if (field.required) {
        labelRow->addWidget(scenario_panel::pill(
            QStringLiteral("required"), scenario_panel::errorContainer(panelScheme()),
            scenario_panel::onErrorContainer(panelScheme()), row));
    }
    labelRow->addStretch(1);
    column->addLayout(labelRow);

    Json value;
    if (field.valuePath && !field.valuePath->trimmed().isEmpty()) {
        value = _resolveData(data, field.valuePath);
    } else if (data.is_object()) {
        const auto found = data.find(field.key.toStdString());
        if (found != data.end()) value = *found;
    }
    if (_editable) {
        column->addWidget(buildEditor(row, field, value));
    } else if (field.placeholder && value.is_null()) {
        column->addWidget(panelMutedItalic(*field.placeholder, row));
    } else if (value.is_null()) {
        // A row without a value shows only its label.
    } else if (field.type == ScenarioUiFieldType::code || field.type == ScenarioUiFieldType::json) {
        QVBoxLayout* block = nullptr;
        QWidget* box = panelSubtleBox(row, style, &block);
        block->addWidget(scenario_panel::monospaceLabel(
            value.is_string() ? value.get<QString>() : scenario_panel::jsonText(value), box));
        column->addWidget(box);
    } else if (field.type == ScenarioUiFieldType::number) {
        QLabel* number = scenario_panel::selectableLabel(framework::json::textForm(value), row);
        QFont font = number->font();
        font.setWeight(QFont::DemiBold);
        number->setFont(font);
        column->addWidget(number);
    } else {
        column->addWidget(panelCompactValue(value, row));
    }
    return row;
}

QWidget* ScenarioUiPanel::buildEditor(QWidget* parent, const ScenarioUiFieldSpec& field,
                                      const Json& rowValue) {
    QPointer<ScenarioRuntimeController> controller = _context.runtimeController;
    Json current = controller->formValue(field.key);
    if (current.is_null()) current = rowValue;
    const QString key = field.key;
    return ScenarioUiFieldEditor::build(
        parent, field, current,
        [controller, key](Json value) {
            if (controller) controller->setFormValue(key, std::move(value));
        },
        _spec.style, ScenarioUiFieldEditor::Flavor::panel);
}

QWidget* ScenarioUiPanel::buildDataBody(QWidget* parent, const Json& data) {
    if (_presentation == Presentation::markdown || !(data.is_array() || data.is_object())) {
        const QString text =
            data.is_string() ? data.get<QString>() : scenario_panel::jsonText(data);
        QLabel* body = scenario_panel::selectableLabel(text, parent);
        body->setObjectName(QStringLiteral("scenarioUiDataBody"));
        return body;
    }
    if (data.is_object()) return nullptr;
    auto* list = new QWidget(parent);
    list->setObjectName(QStringLiteral("scenarioUiDataBody"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (std::size_t i = 0; i < data.size(); ++i) {
        QVBoxLayout* itemColumn = nullptr;
        ScenarioSduiCard* item = panelSubtleBox(list, _spec.style, &itemColumn);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* number = new QLabel(QStringLiteral("%1.").arg(i + 1), item);
        row->addWidget(number, 0, Qt::AlignTop);
        row->addWidget(panelCompactValue(data[i], item), 1);
        itemColumn->addLayout(row);
        column->addWidget(item);
    }
    return list;
}

QWidget* ScenarioUiPanel::buildErrors(QWidget* parent) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    auto* box = new ScenarioSduiCard(scenario_panel::errorBoxLook(panelScheme()), parent);
    box->setObjectName(QStringLiteral("scenarioUiErrors"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(
        scenario_panel::iconLabel(QStringLiteral("error_outline"), panelScheme().error, 16, box));
    auto* title = new QLabel(QStringLiteral("验证失败"), box);
    scenario_panel::setTextLook(title, tokens.textTheme.bodyMedium, 700, panelScheme().error);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    for (qsizetype i = 0; i < std::min<qsizetype>(3, _context.errors.size()); ++i) {
        QLabel* line = scenario_panel::selectableLabel(_context.errors[i], box);
        scenario_panel::setTextLook(line, tokens.textTheme.bodySmall, 0,
                                    scenario_panel::onErrorContainer(panelScheme()));
        column->addWidget(line);
    }
    return box;
}

QWidget* ScenarioUiPanel::buildRawOutput(QWidget* parent) {
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("scenarioUiRawOutput"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* toggle = new QToolButton(section);
    toggle->setText(QStringLiteral("原始输出"));
    toggle->setCheckable(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(Qt::RightArrow);
    toggle->setAutoRaise(true);
    column->addWidget(toggle, 0, Qt::AlignLeft);
    QVBoxLayout* boxColumn = nullptr;
    ScenarioSduiCard* box = panelSubtleBox(section, _spec.style, &boxColumn);
    const QString raw = _context.rawText.trimmed();
    boxColumn->addWidget(scenario_panel::monospaceLabel(
        raw.isEmpty() ? scenario_panel::jsonText(_context.dataOrNull()) : raw, box));
    box->setVisible(false);
    column->addWidget(box);
    connect(toggle, &QToolButton::toggled, box, [toggle, box](bool open) {
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        box->setVisible(open);
    });
    return section;
}

QWidget* ScenarioUiPanel::buildActionRow(QWidget* parent,
                                         const QList<ScenarioUiActionSpec>& actions) {
    auto* row = new QWidget(parent);
    auto* flow = new framework::FlowLayout(8, 8, row);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const ScenarioUiActionSpec& action : actions)
        flow->addWidget(new ScenarioUiActionButton(action, _context, row));
    return row;
}

QString ScenarioUiActionButton::_iconForAction(const std::optional<QString>& name) {
    const QString icon = name.value_or(QString()).toLower();
    if (icon == u"retry" || icon == u"refresh") return QStringLiteral("refresh");
    if (icon == u"next" || icon == u"continue") return QStringLiteral("arrow_forward");
    if (icon == u"copy") return QStringLiteral("content_copy");
    if (icon == u"save") return QStringLiteral("save");
    if (icon == u"edit") return QStringLiteral("edit");
    if (icon == u"open") return QStringLiteral("open_in_new");
    if (icon == u"close") return QStringLiteral("close");
    return QStringLiteral("bolt");
}

ScenarioUiActionButton::ScenarioUiActionButton(ScenarioUiActionSpec action,
                                               ScenarioUiRenderContext context, QWidget* parent)
    : QPushButton(action.label, parent), _action(std::move(action)), _context(std::move(context)) {
    setObjectName(QStringLiteral("scenarioUiActionButton"));
    setCursor(Qt::PointingHandCursor);
    const ScenarioUiStyleSpec style = _context.spec ? _context.spec->style : ScenarioUiStyleSpec{};
    const QColor accent = Tokens::accentColor(panelScheme(), style);
    QColor background(Qt::transparent);
    QColor foreground = accent;
    QColor border(Qt::transparent);
    switch (_action.style) {
        case ScenarioUiActionStyle::primary:
            background = accent;
            foreground = Tokens::textOnAccent(panelScheme(), style);
            break;
        case ScenarioUiActionStyle::destructive:
            background = scenario_panel::errorContainer(panelScheme());
            foreground = scenario_panel::onErrorContainer(panelScheme());
            break;
        case ScenarioUiActionStyle::ghost:
            break;
        case ScenarioUiActionStyle::secondary:
            border = accent;
            border.setAlphaF(0.28f);
            break;
    }
    setIcon(framework::kitIcon(_iconForAction(_action.icon), foreground, 16));
    const QMarginsF padding = Tokens::buttonPadding(style);
    setMinimumHeight(qRound(Tokens::buttonMinHeight(style)));
    setStyleSheet(
        QStringLiteral("QPushButton#scenarioUiActionButton { background: %1; color: %2;"
                       " border: 1px solid %3; border-radius: %4px;"
                       " padding: %5px %6px; font-weight: 600; }")
            .arg(rgbaStyleColor(background), rgbaStyleColor(foreground), rgbaStyleColor(border))
            .arg(Tokens::radiusButton(style))
            .arg(padding.top())
            .arg(padding.left()));
    connect(this, &QPushButton::clicked, this,
            [this] { ScenarioSduiActionButton::invoke(this, _action, _context); });
}

}  // namespace velmora
