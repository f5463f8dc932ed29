// Heroes, semantic list items, rules and spaces, and the semantic body, flow and container the
// page structure builders share.
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_field_tile.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_text_label.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

QWidget* gapBox(QWidget* parent, int height) {
    auto* gap = new QWidget(parent);
    gap->setObjectName(QStringLiteral("scenarioGap"));
    gap->setFixedHeight(height);
    return gap;
}

// Adds a gap before the view only when the list already holds something.
void appendAfterGap(QList<QWidget*>& views, QWidget* parent, int gap, QWidget* view) {
    if (!views.isEmpty() && gap > 0) views.append(gapBox(parent, gap));
    views.append(view);
}

QWidget* columnOf(QWidget* parent, const QList<QWidget*>& views, int spacing) {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignTop);
    for (QWidget* view : views) {
        view->setParent(column);
        layout->addWidget(view);
    }
    return column;
}

QString typeOf(const Json& node) {
    return node.is_object() ? sdui::entryText(node, "type").toLower() : QString();
}

QLabel* styledText(const QString& text, const framework::TextStyle& style, QWidget* parent,
                   const QColor& color = {}) {
    auto* label = new ScenarioSduiTextLabel(text, parent);
    label->setFont(style.font(label->font()));
    if (color.isValid()) {
        framework::setTextColour(label, color);
    }
    return label;
}

// A rule drawn across its box: horizontal through its middle, or vertical.
class RuleLine : public QWidget {
public:
    RuleLine(Qt::Orientation orientation, qreal extent, qreal thickness, qreal indent,
             qreal endIndent, QWidget* parent)
        : QWidget(parent),
          _orientation(orientation),
          _thickness(thickness),
          _indent(indent),
          _endIndent(endIndent) {
        if (orientation == Qt::Horizontal) {
            setFixedHeight(qMax(0, qRound(extent)));
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            setFixedWidth(qMax(0, qRound(extent)));
            setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        }
    }
    // A vertical rule shows its length only where its parent gives it a height.
    QSize sizeHint() const override {
        return _orientation == Qt::Horizontal ? QSize(0, height()) : QSize(width(), 0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
        QPainter painter(this);
        const QColor color =
            scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.onBackground;
        if (_orientation == Qt::Horizontal) {
            const qreal y = (height() - _thickness) / 2;
            painter.fillRect(QRectF(_indent, y, width() - _indent - _endIndent, _thickness), color);
        } else {
            const qreal x = (width() - _thickness) / 2;
            painter.fillRect(QRectF(x, _indent, _thickness, height() - _indent - _endIndent),
                             color);
        }
    }

private:
    Qt::Orientation _orientation;
    qreal _thickness;
    qreal _indent;
    qreal _endIndent;
};

qreal numberAt(const Json& node, const char* key, qreal fallback) {
    const auto found = node.find(key);
    if (found == node.end()) return fallback;
    return Registry::_asDouble(*found).value_or(fallback);
}

}  // namespace

QWidget* Registry::_buildActionRow(QWidget* parent, const ScenarioSduiComponentContext& context) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("scenarioActionRow"));
    auto* flow = new framework::FlowLayout(8, 8, row);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const ScenarioUiActionSpec& action : context.actions()) {
        if (auto* button = ScenarioSduiActionButton::create(action, context, row))
            flow->addWidget(button);
    }
    return row;
}

QList<QWidget*> Registry::_semanticBodyWidgets(QWidget* parent,
                                               const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    const QString path = context.path();
    QList<QWidget*> views;
    if (const auto layout = node.find("layout"); layout != node.end())
        views.append(buildValue(parent, context, *layout, path + QStringLiteral(".layout")));
    for (const char* key : {"value", "content", "text", "body"}) {
        const auto found = node.find(key);
        if (found == node.end()) continue;
        appendAfterGap(views, parent, 8, buildValue(parent, context, *found, path));
        break;
    }
    for (const ScenarioUiFieldSpec& field : context.fields()) {
        if (auto* tile = ScenarioSduiFieldTile::create(field, context, parent))
            appendAfterGap(views, parent, 8, tile);
    }
    const QList<Json> children = _readComponentChildren(node);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QString childPath = path + QStringLiteral(".children[%1]").arg(i);
        appendAfterGap(views, parent, 8,
                       buildComponent(parent, context.child(children[i], childPath)));
    }
    const Json regions = _readRegionMap(node);
    if (!regions.empty()) {
        if (!views.isEmpty()) views.append(gapBox(parent, 12));
        for (auto it = regions.begin(); it != regions.end(); ++it) {
            appendAfterGap(
                views, parent, 8,
                _buildRegionTile(parent, context, framework::json::utf8Text(it.key()), it.value()));
        }
    }
    if (!context.actions().isEmpty())
        appendAfterGap(views, parent, 10, _buildActionRow(parent, context));
    return views;
}

QList<QWidget*> Registry::_semanticFlowWidgets(QWidget* parent,
                                               const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    QList<QWidget*> output;
    QList<QWidget*> buffer;
    const auto flush = [&] {
        if (buffer.isEmpty()) return;
        auto* row = new QWidget(parent);
        row->setObjectName(QStringLiteral("scenarioFlowRow"));
        auto* flow = new framework::FlowLayout(8, 8, row);
        flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        flow->setContentsMargins(0, 0, 0, 0);
        for (QWidget* item : std::exchange(buffer, {})) {
            item->setParent(row);
            flow->addWidget(item);
        }
        appendAfterGap(output, parent, 8, row);
    };
    const auto add = [&](QWidget* view, bool inlineItem) {
        if (inlineItem) {
            buffer.append(view);
            return;
        }
        flush();
        appendAfterGap(output, parent, 8, view);
    };
    if (const auto layout = node.find("layout"); layout != node.end()) {
        add(buildValue(parent, context, *layout, context.path() + QStringLiteral(".layout")),
            layout->is_object() && _semanticIsInlineType(typeOf(*layout)));
    }
    const QList<Json> children = _readComponentChildren(node);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QString path = context.path() + QStringLiteral(".children[%1]").arg(i);
        add(buildComponent(parent, context.child(children[i], path)),
            _semanticIsInlineType(typeOf(children[i])));
    }
    for (const ScenarioUiActionSpec& action : context.actions()) {
        if (auto* button = ScenarioSduiActionButton::create(action, context, parent))
            buffer.append(button);
    }
    flush();
    return output;
}

QWidget* Registry::_collapseProductChrome(QWidget* parent, const QList<QWidget*>& views) {
    if (views.isEmpty()) return sdui::emptyBox(parent);
    if (views.size() == 1) return views.first();
    return columnOf(parent, views, 0);
}

QWidget* Registry::_buildSemanticContainer(
    QWidget* parent, const ScenarioSduiComponentContext& context, const std::optional<QColor>& fill,
    const QList<QWidget*>& views, const std::optional<QColor>& border, std::optional<qreal> radius,
    const SemanticContainer& look) {
    const bool product = context.renderContext().isProductPreview();
    std::optional<QString> title = look.title;
    std::optional<QString> description = look.description;
    if (product && title && _isStructuralPreviewLabel(title->trimmed())) {
        title.reset();
        description.reset();
    }
    const bool hasTitle = title && !title->trimmed().isEmpty();
    const bool hasDescription = description && !description->trimmed().isEmpty();
    if (product && !hasTitle && !hasDescription) return _collapseProductChrome(parent, views);

    auto* outer = new QWidget(parent);
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(look.margin);
    auto* box = new ScenarioSduiCard({.background = fill.value_or(QColor()),
                                      .border = fill ? border.value_or(QColor()) : QColor(),
                                      .radius = fill ? radius.value_or(0) : 0},
                                     outer);
    box->setObjectName(QStringLiteral("scenarioSemanticContainer"));
    outerLayout->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(look.inset.toMargins());
    column->setSpacing(0);
    if (hasTitle || hasDescription) {
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
        auto* header = new QWidget(box);
        header->setObjectName(QStringLiteral("scenarioSemanticHeader"));
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        QColor tint = scheme.primary;
        tint.setAlphaF(0.12f);
        auto* iconBox = new ScenarioSduiCard({.background = tint, .radius = 10}, header);
        auto* iconLayout = new QVBoxLayout(iconBox);
        iconLayout->setContentsMargins(6, 6, 6, 6);
        iconLayout->addWidget(framework::kitIconLabel(look.icon, scheme.primary, 16, iconBox));
        row->addWidget(iconBox, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        if (hasTitle) texts->addWidget(styledText(*title, look.titleStyle, header));
        if (hasDescription) {
            texts->addWidget(
                styledText(*description, look.descriptionStyle, header, scheme.onSurfaceVariant));
        }
        row->addLayout(texts, 1);
        column->addWidget(header);
        if (!views.isEmpty()) column->addSpacing(look.headerGap);
    }
    for (QWidget* view : views) {
        view->setParent(box);
        column->addWidget(view);
    }
    return outer;
}

bool Registry::_isStructuralPreviewLabel(const QString& text) {
    if (text.isEmpty()) return false;
    if (text.startsWith(u"layout.") || text.startsWith(u"$.")) return true;
    for (const char* part : {".body", ".footer", ".header", ".toolbar", ".actions", ".content"}) {
        if (text.contains(QLatin1String(part))) return true;
    }
    return false;
}

bool Registry::_semanticIsInlineType(const std::optional<QString>& type) {
    static const QSet<QString> kInline{
        "button",          "button-group", "badge",     "segmented", "text",
        "markdown",        "spacer",       "space",     "gap",       "horizontal-spacer",
        "vertical-spacer", "divider",      "separator", "hr",        "horizontal"};
    return type && kInline.contains(type->trimmed().toLower());
}

std::optional<QString> Registry::_semanticTextFromValue(const Json& value) {
    const auto nonBlank = [](QString text) -> std::optional<QString> {
        text = text.trimmed();
        if (text.isEmpty()) return std::nullopt;
        return text;
    };
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return nonBlank(value.get<QString>());
    if (value.is_object()) {
        for (const char* key : {"title", "label", "text", "name", "value", "content", "summary"}) {
            const auto found = value.find(key);
            if (found != value.end() && found->is_string()) {
                if (auto text = nonBlank(found->get<QString>())) return text;
            }
        }
        return ScenarioSduiBindings::_jsonEncode(value);
    }
    if (value.is_array()) {
        if (value.empty()) return std::nullopt;
        QStringList parts;
        for (const Json& item : value)
            parts << (item.is_null() ? QString() : framework::json::textForm(item));
        return nonBlank(parts.join(QStringLiteral(" · ")));
    }
    return nonBlank(framework::json::textForm(value));
}

std::optional<QString> Registry::_resolveSemanticText(const ScenarioSduiComponentContext& context,
                                                      const Json& node,
                                                      std::initializer_list<const char*> keys,
                                                      const Json& fallback) {
    for (const char* key : keys) {
        const auto found = node.find(key);
        if (found == node.end()) continue;
        if (auto text = _semanticTextFromValue(context.resolveReference(*found))) return text;
    }
    return _semanticTextFromValue(fallback);
}

QWidget* Registry::_resolveSemanticWidget(QWidget* parent,
                                          const ScenarioSduiComponentContext& context,
                                          const Json& node, std::initializer_list<const char*> keys,
                                          const std::optional<QString>& fallbackIcon) {
    for (const char* key : keys) {
        const auto found = node.find(key);
        if (found == node.end()) continue;
        const Json value = context.resolveReference(*found);
        if (value.is_object()) {
            if (_isComponentMap(value)) {
                return buildComponent(
                    parent, context.child(value, context.path() + u'.' + QString::fromUtf8(key)));
            }
            QString name = sdui::entryText(value, "icon");
            if (name.isEmpty()) name = sdui::entryText(value, "type");
            if (!name.isEmpty()) return _semanticIconWidget(parent, _iconForSemanticName(name));
            continue;
        }
        if (value.is_string() && !value.get<QString>().trimmed().isEmpty())
            return _semanticIconWidget(parent, _iconForSemanticName(value.get<QString>()));
    }
    return fallbackIcon ? _semanticIconWidget(parent, *fallbackIcon) : nullptr;
}

QWidget* Registry::_semanticIconWidget(QWidget* parent, const QString& icon) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    QColor fill = scheme.surface;
    fill.setAlphaF(0.92f);
    QColor border = scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.onBackground;
    border.setAlphaF(0.16f);
    auto* box = new ScenarioSduiCard({.background = fill, .border = border, .radius = 12}, parent);
    box->setObjectName(QStringLiteral("scenarioSemanticIcon"));
    box->setProperty("scenarioIcon", icon);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(framework::kitIconLabel(icon, scheme.primary, 16, box));
    return box;
}

QString Registry::_iconForSemanticName(const QString& name) {
    static const QHash<QString, QString> kNames{{"send", "send"},
                                                {"save", "save"},
                                                {"edit", "edit"},
                                                {"copy", "content_copy"},
                                                {"close", "close"},
                                                {"open", "open_in_new"},
                                                {"refresh", "refresh"},
                                                {"retry", "refresh"},
                                                {"mic", "mic_none"},
                                                {"microphone", "mic_none"},
                                                {"image", "image"},
                                                {"list", "view_list"},
                                                {"hero", "auto_awesome"},
                                                {"footer", "vertical_align_bottom"},
                                                {"stickyfooter", "vertical_align_bottom"}};
    const auto found = kNames.constFind(name.trimmed().toLower());
    return found != kNames.constEnd() ? *found : _iconForType(name);
}

QString Registry::_iconForType(const QString& type) {
    static const QHash<QString, QString> kTypes{{"markdown", "article_outlined"},
                                                {"json", "data_object"},
                                                {"form", "edit_note"},
                                                {"grid", "grid_view"},
                                                {"tabs", "tab"},
                                                {"split", "call_split"},
                                                {"screen", "dashboard"},
                                                {"region", "view_column"},
                                                {"button", "smart_button"}};
    return kTypes.value(type, QStringLiteral("widgets"));
}

QWidget* Registry::_buildHero(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
    const QColor accent = ScenarioUiStyleTokens::accentColor(scheme, style);
    const bool product = context.renderContext().isProductPreview();
    const QList<QWidget*> body = _semanticBodyWidgets(parent, context);

    auto* outer = new QWidget(parent);
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(
        0, product ? 0 : qRound(ScenarioUiStyleTokens::spaceSection(style)), 0, 0);
    auto* card = new ScenarioSduiCard(
        {.background = ScenarioUiStyleTokens::surfaceHero(scheme, style),
         .backgroundEnd = product ? ScenarioUiStyleTokens::pageBackground(scheme, style) : QColor(),
         .border = ScenarioUiStyleTokens::borderStrong(scheme, style),
         .radius = ScenarioUiStyleTokens::radiusHero(style),
         .shadows = product ? ScenarioUiStyleTokens::shadowHigh(scheme, style)
                            : ScenarioUiStyleTokens::shadowMedium(scheme, style)},
        outer);
    card->setObjectName(QStringLiteral("scenarioHero"));
    outerLayout->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(ScenarioUiStyleTokens::heroPadding(style).toMargins());
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setSpacing(product ? 14 : 12);
    const int iconSize = product ? 24 : 20;
    auto* tile = new ScenarioSduiCard(
        {.background = ScenarioUiStyleTokens::surfaceHeader(scheme, style),
         .backgroundEnd = product ? ScenarioUiStyleTokens::surfaceOverlay(scheme, style) : QColor(),
         .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
         .radius = ScenarioUiStyleTokens::radiusSection(style)},
        card);
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(product ? 15 : 10, product ? 15 : 10, product ? 15 : 10,
                                   product ? 15 : 10);
    tileLayout->addWidget(
        framework::kitIconLabel(QStringLiteral("auto_awesome"), accent, iconSize, tile));
    row->addWidget(tile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(product ? 8 : 6);
    framework::TextStyle titleStyle = tokens.textTheme.headlineSmall;
    titleStyle.weight = 800;
    titleStyle.height = 1.1;
    if (product) titleStyle.letterSpacing = -0.25;
    QLabel* title = styledText(context.title(), titleStyle, card);
    title->setObjectName(QStringLiteral("scenarioHeroTitle"));
    texts->addWidget(title);
    if (const auto description = context.description()) {
        framework::TextStyle descriptionStyle = tokens.textTheme.bodyMedium;
        descriptionStyle.height = 1.45;
        texts->addWidget(styledText(*description, descriptionStyle, card));
    }
    row->addLayout(texts, 1);
    column->addLayout(row);
    if (body.isEmpty()) return outer;
    column->addSpacing(14);
    if (!product) {
        for (QWidget* view : body) {
            view->setParent(card);
            column->addWidget(view);
        }
        return outer;
    }
    auto* inner = new ScenarioSduiCard({.background = scheme.surface,
                                        .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
                                        .radius = ScenarioUiStyleTokens::radiusSection(style)},
                                       card);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(ScenarioUiStyleTokens::sectionPadding(style).toMargins());
    innerLayout->setSpacing(0);
    for (QWidget* view : body) {
        view->setParent(inner);
        innerLayout->addWidget(view);
    }
    column->addWidget(inner);
    return outer;
}

QWidget* Registry::_buildListItemSemantic(QWidget* parent,
                                          const ScenarioSduiComponentContext& context) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
    const Json& node = context.node();
    const std::shared_ptr<const Json>& item = context.renderContext().item;
    const QString title = _resolveSemanticText(context, node, {"title", "label", "text", "name"},
                                               item ? *item : Json())
                              .value_or(QStringLiteral("项目"));
    const std::optional<QString> subtitle =
        _resolveSemanticText(context, node, {"subtitle", "description", "content", "value"});

    auto* outer = new QWidget(parent);
    QVBoxLayout* column = sdui::framedCard(
        outer, QMargins(0, qRound(ScenarioUiStyleTokens::spaceSection(style)), 0, 0),
        {.background = ScenarioUiStyleTokens::surfaceSubtle(scheme, style),
         .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
         .radius = ScenarioUiStyleTokens::radiusField(style)},
        ScenarioUiStyleTokens::sectionPadding(style), 0);
    QWidget* card = column->parentWidget();
    card->setObjectName(QStringLiteral("scenarioListItem"));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(_resolveSemanticWidget(card, context, node, {"leading", "icon", "avatar"},
                                          QStringLiteral("drag_indicator")),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    framework::TextStyle titleStyle = tokens.textTheme.bodyMedium;
    titleStyle.weight = 700;
    titleStyle.height = 1.35;
    QLabel* titleLabel = styledText(title, titleStyle, card);
    titleLabel->setObjectName(QStringLiteral("scenarioListItemTitle"));
    texts->addWidget(titleLabel);
    if (subtitle && !subtitle->trimmed().isEmpty()) {
        framework::TextStyle subtitleStyle = tokens.textTheme.bodySmall;
        subtitleStyle.height = 1.4;
        texts->addWidget(styledText(*subtitle, subtitleStyle, card, scheme.onSurfaceVariant));
    }
    row->addLayout(texts, 1);
    if (QWidget* trailing =
            _resolveSemanticWidget(card, context, node, {"trailing", "suffix", "meta"})) {
        row->addWidget(trailing, 0, Qt::AlignTop);
    }
    column->addLayout(row);
    if (!context.actions().isEmpty()) {
        column->addSpacing(10);
        column->addWidget(_buildActionRow(card, context));
    }
    return outer;
}

QWidget* Registry::_buildSpacer(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    qreal size = 12;
    for (const char* key : {"size", "extent", "height", "width"}) {
        const auto found = node.find(key);
        if (found == node.end()) continue;
        if (const auto number = _asDouble(*found)) {
            size = *number;
            break;
        }
    }
    QString direction;
    for (const char* key : {"orientation", "direction", "axis"}) {
        if (node.contains(key)) {
            direction = sdui::entryText(node, key).toLower();
            break;
        }
    }
    const int extent = std::clamp(qRound(size), 0, 2000);
    auto* spacer = new QWidget(parent);
    spacer->setObjectName(QStringLiteral("scenarioSpacer"));
    if (direction == u"horizontal" || direction == u"row" || direction == u"x") {
        spacer->setFixedSize(extent, 0);
    } else {
        spacer->setFixedSize(0, extent);
    }
    return spacer;
}

QWidget* Registry::_buildDivider(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    auto* line =
        new RuleLine(Qt::Horizontal, numberAt(node, "height", 16), numberAt(node, "thickness", 1),
                     numberAt(node, "indent", 0), numberAt(node, "endIndent", 0), parent);
    line->setObjectName(QStringLiteral("scenarioDivider"));
    return line;
}

QWidget* Registry::_buildVerticalDivider(QWidget* parent,
                                         const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    auto* line =
        new RuleLine(Qt::Vertical, numberAt(node, "width", 16), numberAt(node, "thickness", 1),
                     numberAt(node, "indent", 0), numberAt(node, "endIndent", 0), parent);
    line->setObjectName(QStringLiteral("scenarioVerticalDivider"));
    return line;
}

}  // namespace velmora
