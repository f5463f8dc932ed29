// The read-only content components: alerts, previews, lists, markdown lists, tags, checklists
// and progress bars, and the generic preview of any value.
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <cmath>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_text_label.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"
#include "widgets/markdown/drisk_markdown.h"

namespace velmora {

namespace {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

QColor orFallback(const QColor& color, const QColor& fallback) {
    return color.isValid() ? color : fallback;
}

QColor faded(QColor color, qreal opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

QLabel* colouredText(const QString& text, const framework::TextStyle& style, const QColor& colour,
                     QWidget* parent) {
    auto* label = new ScenarioSduiTextLabel(text, parent);
    label->setFont(style.font(label->font()));
    framework::setTextColour(label, colour);
    return label;
}

QLabel* emptyNotice(const QString& text, QWidget* parent) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    QLabel* label =
        colouredText(text, tokens.textTheme.bodySmall,
                     orFallback(tokens.scheme.onSurfaceVariant, tokens.scheme.onSurface), parent);
    label->setObjectName(QStringLiteral("scenarioEmptyNotice"));
    return label;
}

// Full width, inner spacing 12, surface at 0.62, radius 12, a faint outline.
ScenarioSduiCard* itemBox(QWidget* parent) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* box = new ScenarioSduiCard(
        {.background = faded(scheme.surface, 0.62),
         .border = faded(orFallback(scheme.outlineVariant, scheme.onBackground), 0.16),
         .radius = 12},
        parent);
    box->setObjectName(QStringLiteral("scenarioItemBox"));
    return box;
}

QLabel* monospaceText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    framework::TextStyle style = framework::AppTheme::tokens().textTheme.bodySmall;
    style.families = {QStringLiteral("monospace")};
    label->setFont(style.font(label->font()));
    label->setObjectName(QStringLiteral("scenarioMonospace"));
    return label;
}

QWidget* inItemBox(QWidget* parent, QWidget* (*content)(const QString&, QWidget*),
                   const QString& text) {
    ScenarioSduiCard* box = itemBox(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(content(text, box));
    return box;
}

QWidget* monospaceBox(const QString& text, QWidget* parent) {
    return inItemBox(
        parent, [](const QString& t, QWidget* p) -> QWidget* { return monospaceText(t, p); }, text);
}

// The list frame: margin 8 on top, section padding, subtle fill, field radius, divider border,
// headed by the icon, title and description without the document's style.
QVBoxLayout* listFrame(QWidget* outer, const ScenarioSduiComponentContext& context,
                       const QString& icon) {
    const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(0, 8, 0, 0);
    auto* card =
        new ScenarioSduiCard({.background = ScenarioUiStyleTokens::surfaceSubtle(scheme, style),
                              .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
                              .radius = ScenarioUiStyleTokens::radiusField(style)},
                             outer);
    outerLayout->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(ScenarioUiStyleTokens::sectionPadding(style).toMargins());
    column->setSpacing(10);
    column->addWidget(Registry::_buildHeader(card, icon, context.description(), context.title()));
    return column;
}

// A card with the component margin and section padding, styled per mode by the caller.
QVBoxLayout* modeCard(QWidget* outer, const ScenarioSduiComponentContext& context,
                      ScenarioSduiCard::Look look) {
    const ScenarioUiRenderContext& render = context.renderContext();
    const ScenarioUiStyleSpec style = sdui::specStyle(render);
    return sdui::framedCard(
        outer,
        ScenarioUiStyleTokens::productPreviewMargin(render, context.depth(), style).toMargins(),
        std::move(look), ScenarioUiStyleTokens::sectionPadding(style), 10);
}

QWidget* actionRow(QWidget* parent, const ScenarioSduiComponentContext& context) {
    auto* row = new QWidget(parent);
    auto* flow = new framework::FlowLayout(8, 8, row);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const ScenarioUiActionSpec& action : context.actions()) {
        if (auto* button = ScenarioSduiActionButton::create(action, context, row))
            flow->addWidget(button);
    }
    return row;
}

}  // namespace

QString Registry::_alertSeverity(const Json& node) {
    QString word;
    for (const char* key : {"severity", "variant", "tone", "level", "status"}) {
        if (!(word = sdui::entryText(node, key)).isEmpty()) break;
    }
    word = word.toLower();
    if (word.contains(u"error") || word.contains(u"danger")) return QStringLiteral("error");
    if (word.contains(u"warn")) return QStringLiteral("warning");
    if (word.contains(u"success") || word.contains(u"ok")) return QStringLiteral("success");
    return QStringLiteral("info");
}

Registry::AlertPalette Registry::_alertColors(const framework::ColorScheme& scheme,
                                              const QString& severity,
                                              const ScenarioUiStyleSpec& style) {
    static const QHash<QString, QString> kIcons{
        {QStringLiteral("error"), QStringLiteral("cancel")},
        {QStringLiteral("warning"), QStringLiteral("warning_rounded")},
        {QStringLiteral("success"), QStringLiteral("check_circle")}};
    return {ScenarioUiStyleTokens::statusSurfaceForSeverity(scheme, style, severity),
            ScenarioUiStyleTokens::statusBorderForSeverity(scheme, style, severity),
            ScenarioUiStyleTokens::statusForegroundForSeverity(scheme, severity),
            kIcons.value(severity, QStringLiteral("info_outline"))};
}

QList<Json> Registry::_componentListItems(const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    for (const char* key :
         {"items", "dataSource", "values", "list", "children", "bind", "value", "content"}) {
        const auto found = node.find(key);
        if (found == node.end() || found->is_null()) continue;
        const Json resolved = ScenarioSduiBindings::_resolveComponentValue(context, *found);
        if (resolved.is_null()) return {};
        if (resolved.is_array()) return QList<Json>(resolved.begin(), resolved.end());
        return {resolved};
    }
    return {};
}

QString Registry::_listItemText(const Json& item, const ScenarioSduiComponentContext* context) {
    if (item.is_null()) return {};
    if (!item.is_object()) return framework::json::textForm(item).trimmed();
    for (const char* key : {"text", "label", "title", "name", "value", "content", "summary"}) {
        if (const QString text = sdui::entryText(item, key); !text.isEmpty()) return text;
    }
    if (context) {
        if (const auto bind = item.find("bind"); bind != item.end()) {
            const Json resolved = context->resolveReference(*bind);
            if (resolved.is_string() && !resolved.get<QString>().trimmed().isEmpty())
                return resolved.get<QString>();
        }
    }
    return ScenarioSduiBindings::_jsonEncode(item);
}

QWidget* Registry::_buildAlert(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const ScenarioUiRenderContext& render = context.renderContext();
    const ScenarioUiStyleSpec style = sdui::specStyle(render);
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const AlertPalette palette = _alertColors(scheme, _alertSeverity(context.node()), style);
    const bool product = render.isProductPreview();
    auto* outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("scenarioAlert"));
    QVBoxLayout* column = modeCard(
        outer, context,
        {.background = product ? ScenarioUiStyleTokens::tinted(palette.border, 0.03, scheme.surface)
                               : palette.surface,
         .border = palette.border,
         .radius = ScenarioUiStyleTokens::radiusSection(style),
         .shadows = product ? ScenarioUiStyleTokens::shadowLow(style) : QList<ScenarioUiShadow>{}});
    auto* card = column->parentWidget();
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* bar = new ScenarioSduiCard({.background = palette.border, .radius = 2}, card);
    bar->setFixedWidth(4);
    row->addWidget(bar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(
        _buildHeader(card, palette.icon, context.description(), context.title(), style));
    if (const QString text = ScenarioSduiBindings::_componentDisplayText(context, context.node());
        !text.isEmpty()) {
        texts->addWidget(colouredText(text, framework::AppTheme::tokens().textTheme.bodyMedium,
                                      palette.foreground, card));
    }
    if (!context.actions().isEmpty()) texts->addWidget(actionRow(card, context));
    row->addLayout(texts, 1);
    column->addLayout(row);
    return outer;
}

QWidget* Registry::_buildGenericEmptyPreview(QWidget* parent, const QString& title,
                                             const QString& message) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* box = new ScenarioSduiCard({.background = faded(scheme.surface, 0.6),
                                      .border = faded(scheme.outlineVariant, 0.16),
                                      .radius = 12},
                                     parent);
    box->setObjectName(QStringLiteral("scenarioEmptyPreview"));
    box->setMinimumHeight(96);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    QLabel* label = emptyNotice(title + QStringLiteral(": ") + message, box);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return box;
}

QWidget* Registry::_buildGenericPreviewValue(QWidget* parent,
                                             const ScenarioSduiComponentContext& context,
                                             const Json& value, const QString& title) {
    Json current = context.resolveReference(value);
    if (current.is_null())
        return _buildGenericEmptyPreview(parent, title, QStringLiteral("暂无预览内容"));
    if (current.is_array()) {
        const Json list{{"id", (title + QStringLiteral("-list")).toStdString()},
                        {"type", "list"},
                        {"title", title.toStdString()},
                        {"items", current}};
        return _buildList(parent, context.child(list, context.path()));
    }
    if (current.is_object()) {
        QString text;
        for (const char* key :
             {"remoteUrl", "url", "localPath", "path", "sourcePath", "text", "content", "value"}) {
            if (!(text = sdui::entryText(current, key)).isEmpty()) break;
        }
        if (text.isEmpty()) return monospaceBox(ScenarioSduiBindings::_jsonEncode(current), parent);
        current = Json(text);
    }
    if (!current.is_string())
        return _buildGenericEmptyPreview(parent, title, framework::json::textForm(current));
    const QString text = current.get<QString>().trimmed();
    if (text.isEmpty()) return _buildGenericEmptyPreview(parent, title, QStringLiteral("内容为空"));
    if (ScenarioDomainComponentRegistry::_looksLikeNetworkImage(text) || _looksLikeImagePath(text))
        return _buildImagePreviewWidget(parent, context, Json(text), title);
    if (text.contains(u'\n') || text.startsWith(u'{') || text.startsWith(u'['))
        return monospaceBox(text, parent);
    auto* markdown = new widgets::DriskMarkdown(text, parent);
    markdown->setStyle(framework::AppTheme::tokens().textTheme.bodyMedium);
    return markdown;
}

QWidget* Registry::_buildPreview(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const ScenarioUiRenderContext& render = context.renderContext();
    const ScenarioUiStyleSpec style = sdui::specStyle(render);
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const bool product = render.isProductPreview();
    auto* outer = new QWidget(parent);
    QVBoxLayout* column = modeCard(
        outer, context,
        {.background = product ? ScenarioUiStyleTokens::surfaceChrome(scheme, style)
                               : ScenarioUiStyleTokens::surfaceSubtle(scheme, style),
         .border = product ? ScenarioUiStyleTokens::borderStrong(scheme, style)
                           : ScenarioUiStyleTokens::pageDivider(scheme, style),
         .radius = ScenarioUiStyleTokens::radiusField(style),
         .shadows = product ? ScenarioUiStyleTokens::shadowLow(style) : QList<ScenarioUiShadow>{}});
    QWidget* card = column->parentWidget();
    column->addWidget(_buildHeader(card, QStringLiteral("visibility"), context.description(),
                                   context.title(), style));
    column->addWidget(_buildGenericPreviewValue(
        card, context, ScenarioSduiBindings::_componentPreviewSource(context, context.node()),
        context.title()));
    return outer;
}

std::optional<Json> Registry::_resolveListItemTemplate(
    const ScenarioSduiComponentContext& context) {
    for (const char* key : {"itemComponent", "itemTemplate", "template"}) {
        const auto found = context.node().find(key);
        if (found == context.node().end() || found->is_null()) continue;
        const Json resolved = context.resolveReference(*found);
        if (_isComponentMap(resolved)) return resolved;
        if (resolved.is_string()) {
            if (const Json* component = context.document() ? context.document()->resolveComponent(
                                                                 resolved.get<QString>().trimmed())
                                                           : nullptr) {
                return *component;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QWidget* Registry::_buildListItem(QWidget* parent, const ScenarioSduiComponentContext& context,
                                  const Json& item, const std::optional<Json>& itemTemplate) {
    const QString path = context.path() + QStringLiteral(".items");
    if (itemTemplate) {
        return buildComponent(
            parent, context.child(*itemTemplate, path, std::make_shared<const Json>(item)));
    }
    if (_isComponentMap(item)) return buildComponent(parent, context.child(item, path));
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    ScenarioSduiCard* box = itemBox(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    if (item.is_object()) {
        auto* dot = new ScenarioSduiCard({.background = tokens.scheme.primary, .radius = 4}, box);
        dot->setFixedSize(8, 8);
        row->addWidget(dot, 0, Qt::AlignVCenter);
        QString heading;
        for (const char* key : {"title", "label", "name", "text"}) {
            if (!(heading = sdui::entryText(item, key)).isEmpty()) break;
        }
        row->addWidget(colouredText(heading.isEmpty() ? QStringLiteral("项目") : heading,
                                    tokens.textTheme.bodyMedium, tokens.scheme.onSurface, box),
                       1);
        for (const char* key : {"description", "subtitle", "value"}) {
            if (const QString detail = sdui::entryText(item, key); !detail.isEmpty()) {
                row->addWidget(colouredText(detail, tokens.textTheme.bodySmall,
                                            tokens.scheme.onSurfaceVariant, box));
                break;
            }
        }
        return box;
    }
    const QString text = item.is_null() ? QString() : framework::json::textForm(item).trimmed();
    row->addWidget(colouredText(text.isEmpty() ? QStringLiteral("空项") : text,
                                tokens.textTheme.bodyMedium, tokens.scheme.onSurface, box));
    return box;
}

QWidget* Registry::_buildList(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const QList<Json> items = _componentListItems(context);
    const std::optional<Json> itemTemplate = _resolveListItemTemplate(context);
    auto* outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("scenarioList"));
    QVBoxLayout* column = listFrame(outer, context, QStringLiteral("list"));
    QWidget* card = column->parentWidget();
    if (items.isEmpty()) {
        column->addWidget(emptyNotice(QStringLiteral("暂无列表项。"), card));
        return outer;
    }
    auto* list = new QWidget(card);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (const Json& item : items)
        rows->addWidget(_buildListItem(list, context, item, itemTemplate));
    column->addWidget(list);
    return outer;
}

QWidget* Registry::_buildMarkdownListItem(QWidget* parent,
                                          const ScenarioSduiComponentContext& context,
                                          const Json& item) {
    if (_isComponentMap(item))
        return buildComponent(parent,
                              context.child(item, context.path() + QStringLiteral(".items")));
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* bullet = new ScenarioSduiCard(
        {.background = framework::AppTheme::tokens().scheme.onSurfaceVariant, .radius = 3}, row);
    bullet->setFixedSize(6, 6);
    auto* bulletColumn = new QVBoxLayout;
    bulletColumn->setContentsMargins(0, 8, 0, 0);
    bulletColumn->addWidget(bullet);
    bulletColumn->addStretch(1);
    layout->addLayout(bulletColumn);
    const QString text = _listItemText(item, &context);
    auto* markdown =
        new widgets::DriskMarkdown(text.isEmpty() ? QStringLiteral("空项") : text, row);
    markdown->setStyle(framework::AppTheme::tokens().textTheme.bodyMedium);
    layout->addWidget(markdown, 1);
    return row;
}

QWidget* Registry::_buildMarkdownList(QWidget* parent,
                                      const ScenarioSduiComponentContext& context) {
    const QList<Json> items = _componentListItems(context);
    auto* outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("scenarioMarkdownList"));
    QVBoxLayout* column = listFrame(outer, context, QStringLiteral("format_list_bulleted"));
    QWidget* card = column->parentWidget();
    if (items.isEmpty()) {
        column->addWidget(emptyNotice(QStringLiteral("暂无内容。"), card));
        return outer;
    }
    auto* list = new QWidget(card);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (const Json& item : items) rows->addWidget(_buildMarkdownListItem(list, context, item));
    column->addWidget(list);
    return outer;
}

QWidget* Registry::_buildTagChip(QWidget* parent, const QString& text, const QString& variant) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const QString kind = variant.trimmed().toLower();
    QColor fill = orFallback(scheme.secondaryContainer, scheme.secondary);
    QColor ink = orFallback(scheme.onSecondaryContainer, scheme.onSecondary);
    QColor border;
    if (kind == u"danger") {
        fill = orFallback(scheme.errorContainer, scheme.error);
        ink = orFallback(scheme.onErrorContainer, scheme.onError);
    } else if (kind == u"warning") {
        fill = scheme.tertiaryContainer;
        ink = scheme.onTertiaryContainer;
    } else if (kind == u"info" || kind == u"primary") {
        fill = orFallback(scheme.primaryContainer, scheme.primary);
        ink = orFallback(scheme.onPrimaryContainer, scheme.onPrimary);
    } else if (kind == u"outline") {
        fill = scheme.surface;
        ink = orFallback(scheme.onSurfaceVariant, scheme.onSurface);
        border = faded(orFallback(scheme.outlineVariant, scheme.onBackground), 0.22);
    }
    auto* chip = new ScenarioSduiCard({.background = fill, .border = border, .radius = 8}, parent);
    chip->setObjectName(QStringLiteral("scenarioTag"));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(chip);
    layout->setContentsMargins(10, 4, 10, 4);
    auto* label = new QLabel(text.isEmpty() ? QStringLiteral("空项") : text, chip);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    framework::setTextColour(label, ink);
    layout->addWidget(label);
    return chip;
}

QWidget* Registry::_buildTagList(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const QList<Json> items = _componentListItems(context);
    auto* outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("scenarioTagList"));
    QVBoxLayout* column = listFrame(outer, context, QStringLiteral("sell"));
    QWidget* card = column->parentWidget();
    if (items.isEmpty()) {
        column->addWidget(emptyNotice(QStringLiteral("暂无标签。"), card));
        return outer;
    }
    const QString variant = sdui::entryText(context.node(), "variant").toLower();
    auto* tags = new QWidget(card);
    auto* flow = new framework::FlowLayout(8, 8, tags);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Json& item : items)
        flow->addWidget(_buildTagChip(tags, _listItemText(item), variant));
    column->addWidget(tags);
    return outer;
}

QWidget* Registry::_buildChecklistRow(QWidget* parent, const Json& item) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    bool ticked = false;
    if (item.is_object()) {
        for (const char* key : {"checked", "done", "completed"}) {
            if (item.value(key, Json()) == Json(true)) ticked = true;
        }
    }
    auto* row = new QWidget(parent);
    row->setObjectName(ticked ? QStringLiteral("scenarioChecklistTicked")
                              : QStringLiteral("scenarioChecklistOpen"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const QColor primary = scheme.primary;
    auto* circle = new ScenarioSduiCard(
        ticked ? ScenarioSduiCard::Look{.background = faded(
                                            orFallback(scheme.primaryContainer, primary), 0.8),
                                        .border = faded(primary, 0.3),
                                        .radius = 11}
               : ScenarioSduiCard::Look{.background = scheme.surface,
                                        .border = faded(
                                            orFallback(scheme.outlineVariant, scheme.onBackground),
                                            0.22),
                                        .radius = 11},
        row);
    circle->setFixedSize(22, 22);
    auto* mark = new QLabel(circle);
    mark->setPixmap(framework::kitIconPixmap(
        ticked ? QStringLiteral("check") : QStringLiteral("circle_outlined"),
        ticked ? primary : orFallback(scheme.onSurfaceVariant, scheme.onSurface), 13,
        row->devicePixelRatioF()));
    mark->setGeometry(4, 4, 14, 14);
    auto* circleColumn = new QVBoxLayout;
    circleColumn->setContentsMargins(0, 1, 0, 0);
    circleColumn->addWidget(circle);
    circleColumn->addStretch(1);
    layout->addLayout(circleColumn);
    const QString text = _listItemText(item);
    QLabel* label = colouredText(text.isEmpty() ? QStringLiteral("空项") : text,
                                 tokens.textTheme.bodyMedium, scheme.onSurface, row);
    label->setContentsMargins(0, 1, 0, 0);
    layout->addWidget(label, 1);
    return row;
}

QWidget* Registry::_buildChecklist(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const ScenarioUiRenderContext& render = context.renderContext();
    const ScenarioUiStyleSpec style = sdui::specStyle(render);
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const bool product = render.isProductPreview();
    auto* outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("scenarioChecklist"));
    QVBoxLayout* column = modeCard(
        outer, context,
        {.background = product ? ScenarioUiStyleTokens::surfaceAnswer(scheme, style)
                               : ScenarioUiStyleTokens::surfaceSubtle(scheme, style),
         .border = product ? ScenarioUiStyleTokens::borderAnswer(scheme, style)
                           : ScenarioUiStyleTokens::pageDivider(scheme, style),
         .radius = ScenarioUiStyleTokens::radiusSection(style),
         .shadows = product ? ScenarioUiStyleTokens::shadowLow(style) : QList<ScenarioUiShadow>{}});
    QWidget* card = column->parentWidget();
    column->addWidget(_buildHeader(card, QStringLiteral("task_alt"), context.description(),
                                   context.title(), style));
    const QList<Json> items = _componentListItems(context);
    if (items.isEmpty()) {
        column->addWidget(emptyNotice(QStringLiteral("暂无待办项。"), card));
        return outer;
    }
    auto* list = new QWidget(card);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    for (const Json& item : items) rows->addWidget(_buildChecklistRow(list, item));
    column->addWidget(list);
    return outer;
}

std::optional<double> Registry::_resolveProgress(const Json& node,
                                                 const ScenarioSduiComponentContext& context) {
    for (const char* key : {"progress", "value", "percent", "ratio", "current"}) {
        const auto found = node.find(key);
        if (found == node.end() || found->is_null()) continue;
        const Json resolved = context.resolveReference(*found);
        if (resolved.is_null()) return std::nullopt;
        double value = 0;
        if (resolved.is_number()) {
            value = resolved.get<double>();
        } else {
            bool ok = false;
            value = framework::json::textForm(resolved).trimmed().toDouble(&ok);
            if (!ok) return std::nullopt;
        }
        if (std::isnan(value)) return 1.0;
        if (value <= 1) return std::clamp(value, 0.0, 1.0);
        if (value <= 100) return std::clamp(value / 100, 0.0, 1.0);
        return 1.0;
    }
    return std::nullopt;
}

std::optional<QString> Registry::_formatProgressLabel(const Json& node,
                                                      std::optional<double> progress) {
    const auto current = node.find("current");
    const auto total = node.find("total");
    if (current != node.end() && !current->is_null() && total != node.end() && !total->is_null())
        return framework::json::textForm(*current) + QStringLiteral(" / ") +
               framework::json::textForm(*total);
    if (!progress) return std::nullopt;
    // The whole-number test is made on the product as computed: 0.07 gives 7.000…01.
    const double percent = *progress * 100;
    if (percent == std::floor(percent)) return QString::number(percent, 'f', 0) + u'%';
    return QString::number(percent, 'f', 1) + u'%';
}

QWidget* Registry::_buildProgress(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("scenarioProgress"));
    QVBoxLayout* column =
        sdui::framedCard(outer, {0, 8, 0, 0},
                         {.background = ScenarioUiStyleTokens::surfaceRaised(scheme, style),
                          .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
                          .radius = ScenarioUiStyleTokens::radiusSection(style),
                          .shadows = ScenarioUiStyleTokens::shadowLow(style)},
                         ScenarioUiStyleTokens::sectionPadding(style), 10);
    QWidget* card = column->parentWidget();
    std::optional<QString> description = context.description();
    if (!description) {
        if (const QString placeholder = sdui::entryText(context.node(), "placeholder");
            !placeholder.isEmpty())
            description = placeholder;
    }
    column->addWidget(
        _buildHeader(card, QStringLiteral("trending_up"), description, context.title()));
    const std::optional<double> progress = _resolveProgress(context.node(), context);
    auto* bar = new QProgressBar(card);
    bar->setObjectName(QStringLiteral("scenarioProgressBar"));
    bar->setTextVisible(false);
    bar->setMinimumHeight(8);
    bar->setMaximumHeight(8);
    if (progress) {
        bar->setRange(0, 1000);
        bar->setValue(qRound(*progress * 1000));
    } else {
        bar->setRange(0, 0);
    }
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Base, orFallback(scheme.surfaceContainerHighest, scheme.surface));
    palette.setColor(QPalette::Highlight, scheme.primary);
    bar->setPalette(palette);
    column->addWidget(bar);
    if (const std::optional<QString> label = _formatProgressLabel(context.node(), progress)) {
        column->addSpacing(-2);
        QLabel* text = emptyNotice(*label, card);
        text->setObjectName(QStringLiteral("scenarioProgressLabel"));
        text->setAlignment(Qt::AlignRight);
        column->addWidget(text);
    }
    return outer;
}

void Registry::_registerContentBuilders() {
    const auto add = [](std::initializer_list<const char*> names, Builder builder) {
        for (const char* name : names) registerBuilder(QString::fromUtf8(name), builder);
    };
    add({"markdownList"}, &_buildMarkdownList);
    add({"tagList"}, &_buildTagList);
    add({"checklist", "status.progress", "assessment.progress", "report.evidenceList"},
        &_buildChecklist);
    add({"progress"}, &_buildProgress);
    add({"list", "clinical.hintFeed", "search.resultList", "dashboard.metricGrid",
         "review.diffPanel"},
        &_buildList);
    add({"preview"}, &_buildPreview);
    add({"alert", "notice.semantic", "assessment.disclaimer", "clinical.riskAlert"}, &_buildAlert);
}

}  // namespace velmora
