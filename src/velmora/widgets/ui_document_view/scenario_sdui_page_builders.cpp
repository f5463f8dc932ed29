// The page structure: screens and regions as nodes, page shells, surfaces, sections, header
// sections, panels, toolbars and sticky footers, framed in the workbench view and folded away
// in the product.
#include <QBoxLayout>

#include "framework/platform/flow_layout.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_field_tile.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

struct Page {
    ScenarioUiStyleSpec style;
    const framework::ThemeTokens& tokens;
    bool product;
};

Page pageOf(const ScenarioSduiComponentContext& context) {
    return {sdui::specStyle(context.renderContext()), framework::AppTheme::tokens(),
            context.renderContext().isProductPreview()};
}

QMargins top(qreal margin) { return {0, qRound(margin), 0, 0}; }

// A card in `outer`; the card's column (no spacing) is returned.
QVBoxLayout* pageCard(QWidget* outer, const QMargins& margin, ScenarioSduiCard::Look look,
                      const QMarginsF& inset, const char* name) {
    QVBoxLayout* column = sdui::framedCard(outer, margin, std::move(look), inset, 0);
    column->parentWidget()->setObjectName(QString::fromLatin1(name));
    return column;
}

void addAll(QVBoxLayout* column, const QList<QWidget*>& views, int spacing) {
    for (qsizetype i = 0; i < views.size(); ++i) {
        if (i > 0 && spacing > 0) column->addSpacing(spacing);
        views[i]->setParent(column->parentWidget());
        column->addWidget(views[i]);
    }
}

QList<QWidget*> childViews(QWidget* parent, const ScenarioSduiComponentContext& context,
                           const char* segment) {
    QList<QWidget*> views;
    const QList<Json> children = Registry::_readComponentChildren(context.node());
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QString path =
            context.path() + QStringLiteral(".%1[%2]").arg(QLatin1String(segment)).arg(i);
        views.append(Registry::buildComponent(parent, context.child(children[i], path)));
    }
    return views;
}

framework::TextStyle weighted(framework::TextStyle style, int weight) {
    style.weight = weight;
    return style;
}

}  // namespace

QWidget* Registry::_buildScreen(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Page page = pageOf(context);
    const Json& node = context.node();
    auto* outer = new QWidget(parent);
    QList<QWidget*> regionTiles;
    const Json regions = _readRegionMap(node);
    for (auto it = regions.begin(); it != regions.end(); ++it) {
        const QString name = framework::json::utf8Text(it.key());
        if (name.isEmpty()) continue;
        regionTiles.append(_buildRegionTile(outer, context, name, it.value()));
    }
    const auto layout = node.find("layout");
    QWidget* layoutView =
        layout == node.end() || layout->is_null()
            ? nullptr
            : buildValue(outer, context, *layout, context.path() + QStringLiteral(".layout"));
    const QList<QWidget*> children = childViews(outer, context, "components");
    if (page.product) {
        auto* column = new QVBoxLayout(outer);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (layoutView) column->addWidget(layoutView);
        for (QWidget* tile : regionTiles) column->addWidget(tile);
        if (!children.isEmpty()) {
            auto* list = new QWidget(outer);
            auto* listLayout = new QVBoxLayout(list);
            listLayout->setContentsMargins(0, 0, 0, 0);
            listLayout->setSpacing(0);
            addAll(listLayout, children, 8);
            column->addWidget(list);
        }
        return outer;
    }
    const framework::ColorScheme& scheme = page.tokens.scheme;
    QVBoxLayout* column =
        pageCard(outer, top(ScenarioUiStyleTokens::spaceSection(page.style)),
                 {.background = ScenarioUiStyleTokens::surfaceSubtle(scheme, page.style),
                  .border = ScenarioUiStyleTokens::pageDivider(scheme, page.style),
                  .radius = ScenarioUiStyleTokens::radiusSection(page.style)},
                 ScenarioUiStyleTokens::sectionPadding(page.style), "scenarioScreenNode");
    QWidget* card = column->parentWidget();
    column->addWidget(_buildHeader(card, QStringLiteral("dashboard"), context.description(),
                                   context.title(), page.style));
    column->addSpacing(8);
    if (layoutView) {
        layoutView->setParent(card);
        column->addWidget(layoutView);
    }
    if (!regionTiles.isEmpty()) {
        column->addSpacing(8);
        addAll(column, regionTiles, 0);
    }
    if (!children.isEmpty()) {
        column->addSpacing(8);
        addAll(column, children, 8);
    }
    return outer;
}

QWidget* Registry::_buildRegion(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Page page = pageOf(context);
    const Json& node = context.node();
    Json content;
    for (const char* key : {"value", "content", "children", "regions", "layout"}) {
        const auto found = node.find(key);
        if (found != node.end()) {
            content = *found;
            break;
        }
    }
    if (page.product) return buildValue(parent, context, content, context.path());
    auto* outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("scenarioRegionNode"));
    auto* column = new QVBoxLayout(outer);
    column->setContentsMargins(ScenarioUiStyleTokens::sectionPadding(page.style).toMargins());
    column->setSpacing(8);
    column->addWidget(_buildHeader(outer, QStringLiteral("view_column"), context.description(),
                                   context.title(), page.style));
    column->addWidget(buildValue(outer, context, content, context.path()));
    return outer;
}

QWidget* Registry::_buildPageShell(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Page page = pageOf(context);
    const QList<QWidget*> body = _semanticBodyWidgets(parent, context);
    if (page.product) return _collapseProductChrome(parent, body);
    const framework::ColorScheme& scheme = page.tokens.scheme;
    const qreal side = ScenarioUiStyleTokens::sectionPadding(page.style).left();
    return _buildSemanticContainer(parent, context,
                                   ScenarioUiStyleTokens::pageBackground(scheme, page.style), body,
                                   ScenarioUiStyleTokens::borderStrong(scheme, page.style),
                                   ScenarioUiStyleTokens::radiusCard(page.style),
                                   {.icon = QStringLiteral("dashboard"),
                                    .margin = top(ScenarioUiStyleTokens::spaceSection(page.style)),
                                    .inset = QMarginsF(side, 2 * side, side, 2 * side),
                                    .title = context.title(),
                                    .titleStyle = weighted(page.tokens.textTheme.titleMedium, 800),
                                    .description = context.description(),
                                    .descriptionStyle = page.tokens.textTheme.bodySmall,
                                    .headerGap = 14});
}

QWidget* Registry::_buildSurface(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Page page = pageOf(context);
    const framework::ColorScheme& scheme = page.tokens.scheme;
    return _buildSemanticContainer(parent, context,
                                   ScenarioUiStyleTokens::surfaceSubtle(scheme, page.style),
                                   _semanticBodyWidgets(parent, context),
                                   ScenarioUiStyleTokens::pageDivider(scheme, page.style),
                                   ScenarioUiStyleTokens::radiusSection(page.style),
                                   {.icon = QStringLiteral("layers"),
                                    .margin = top(ScenarioUiStyleTokens::spaceSection(page.style)),
                                    .inset = ScenarioUiStyleTokens::sectionPadding(page.style),
                                    .title = context.title(),
                                    .titleStyle = weighted(page.tokens.textTheme.titleSmall, 700),
                                    .description = context.description(),
                                    .descriptionStyle = page.tokens.textTheme.bodySmall,
                                    .headerGap = 10});
}

QWidget* Registry::_buildSection(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Page page = pageOf(context);
    const framework::ColorScheme& scheme = page.tokens.scheme;
    const QList<QWidget*> body = _semanticBodyWidgets(parent, context);
    if (!page.product) {
        return _buildSemanticContainer(
            parent, context, ScenarioUiStyleTokens::surfaceSubtle(scheme, page.style), body,
            ScenarioUiStyleTokens::pageDivider(scheme, page.style),
            ScenarioUiStyleTokens::radiusSection(page.style),
            {.icon = QStringLiteral("segment"),
             .margin = top(ScenarioUiStyleTokens::spaceSection(page.style)),
             .inset = ScenarioUiStyleTokens::sectionPadding(page.style),
             .title = context.title(),
             .titleStyle = weighted(page.tokens.textTheme.titleSmall, 700),
             .description = context.description(),
             .descriptionStyle = page.tokens.textTheme.bodySmall,
             .headerGap = 8});
    }
    auto* outer = new QWidget(parent);
    QVBoxLayout* column =
        pageCard(outer,
                 ScenarioUiStyleTokens::productPreviewMargin(context.renderContext(),
                                                             context.depth(), page.style)
                     .toMargins(),
                 {.background = scheme.surface,
                  .border = ScenarioUiStyleTokens::pageDivider(scheme, page.style),
                  .radius = ScenarioUiStyleTokens::radiusSection(page.style),
                  .shadows = ScenarioUiStyleTokens::shadowLow(page.style)},
                 ScenarioUiStyleTokens::sectionPadding(page.style), "scenarioSection");
    QWidget* card = column->parentWidget();
    column->addWidget(_buildHeader(card, QStringLiteral("segment"), context.description(),
                                   context.title(), page.style));
    column->addSpacing(10);
    addAll(column, body, 0);
    return outer;
}

QWidget* Registry::_buildHeaderSection(QWidget* parent,
                                       const ScenarioSduiComponentContext& context) {
    const Page page = pageOf(context);
    const framework::ColorScheme& scheme = page.tokens.scheme;
    const Json& node = context.node();
    auto* outer = new QWidget(parent);
    QVBoxLayout* column =
        page.product
            ? pageCard(outer, QMargins(),
                       {.background = scheme.surface,
                        .border = ScenarioUiStyleTokens::pageDivider(scheme, page.style),
                        .radius = ScenarioUiStyleTokens::radiusHero(page.style),
                        .shadows = ScenarioUiStyleTokens::shadowLow(page.style)},
                       ScenarioUiStyleTokens::heroPadding(page.style), "scenarioHeaderSection")
            : pageCard(outer, top(ScenarioUiStyleTokens::spaceSection(page.style)),
                       {.background = ScenarioUiStyleTokens::surfaceOverlay(scheme, page.style),
                        .border = ScenarioUiStyleTokens::borderStrong(scheme, page.style),
                        .radius = ScenarioUiStyleTokens::radiusCard(page.style),
                        .shadows = ScenarioUiStyleTokens::shadowMedium(scheme, page.style)},
                       ScenarioUiStyleTokens::panelPadding(page.style), "scenarioHeaderSection");
    QWidget* card = column->parentWidget();
    column->addWidget(_buildHeader(card, QStringLiteral("toc"), context.description(),
                                   context.title(), page.style));
    const auto value = node.find("value");
    const bool hasValue = value != node.end();
    const QList<QWidget*> children = childViews(card, context, "children");
    if (!hasValue && children.isEmpty()) return outer;
    const int sectionGap = qRound(ScenarioUiStyleTokens::spaceSection(page.style));
    QVBoxLayout* into = column;
    if (page.product) {
        column->addSpacing(sectionGap);
        auto* holder = new QWidget(card);
        QVBoxLayout* inner =
            sdui::framedCard(holder, QMargins(),
                             {.background = scheme.surface,
                              .border = ScenarioUiStyleTokens::pageDivider(scheme, page.style),
                              .radius = ScenarioUiStyleTokens::radiusSection(page.style)},
                             ScenarioUiStyleTokens::sectionPadding(page.style), 0);
        column->addWidget(holder);
        into = inner;
    } else if (hasValue) {
        column->addSpacing(sectionGap);
    }
    if (hasValue) {
        into->addWidget(buildValue(into->parentWidget(), context, *value, context.path()));
    }
    if (!children.isEmpty()) {
        if (hasValue) into->addSpacing(page.product ? 10 : 8);
        addAll(into, children, 8);
    }
    return outer;
}

QWidget* Registry::_buildPanel(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Page page = pageOf(context);
    const framework::ColorScheme& scheme = page.tokens.scheme;
    auto* outer = new QWidget(parent);
    QVBoxLayout* column =
        pageCard(outer,
                 ScenarioUiStyleTokens::productPreviewMargin(context.renderContext(),
                                                             context.depth(), page.style)
                     .toMargins(),
                 {.background = ScenarioUiStyleTokens::surfaceOverlay(scheme, page.style),
                  .border = ScenarioUiStyleTokens::borderStrong(scheme, page.style),
                  .radius = ScenarioUiStyleTokens::radiusCard(page.style),
                  .shadows = ScenarioUiStyleTokens::shadowMedium(scheme, page.style)},
                 ScenarioUiStyleTokens::panelPadding(page.style), "scenarioPanel");
    QWidget* card = column->parentWidget();
    column->addWidget(_buildHeader(card, _iconForType(context.type()), context.description(),
                                   context.title(), page.style));
    const QList<ScenarioUiFieldSpec> fields = context.fields();
    const QList<QWidget*> children = childViews(card, context, "children");
    const Json regions = _readRegionMap(context.node());
    if (!children.isEmpty() || !regions.empty() || !fields.isEmpty())
        column->addSpacing(qRound(ScenarioUiStyleTokens::spaceSection(page.style)));
    if (!fields.isEmpty()) column->addWidget(_buildFields(card, context));
    addAll(column, children, 8);
    const bool gapRegions = !children.isEmpty() || !fields.isEmpty();
    for (auto it = regions.begin(); it != regions.end(); ++it) {
        if (gapRegions) column->addSpacing(12);
        column->addWidget(
            _buildRegionTile(card, context, framework::json::utf8Text(it.key()), it.value()));
    }
    if (!context.actions().isEmpty()) {
        column->addSpacing(10);
        column->addWidget(_buildActionRow(card, context));
    }
    return outer;
}

QWidget* Registry::_buildToolbar(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Page page = pageOf(context);
    const QList<QWidget*> flow = _semanticFlowWidgets(parent, context);
    if (page.product) return _collapseProductChrome(parent, flow);
    const framework::ColorScheme& scheme = page.tokens.scheme;
    auto* outer = new QWidget(parent);
    QVBoxLayout* column =
        pageCard(outer, top(ScenarioUiStyleTokens::spaceSection(page.style)),
                 {.background = ScenarioUiStyleTokens::surfaceOverlay(scheme, page.style),
                  .border = ScenarioUiStyleTokens::pageDivider(scheme, page.style),
                  .radius = ScenarioUiStyleTokens::radiusSection(page.style),
                  .shadows = ScenarioUiStyleTokens::shadowLow(page.style)},
                 ScenarioUiStyleTokens::toolbarPadding(page.style), "scenarioToolbar");
    column->addWidget(_buildHeader(column->parentWidget(), QStringLiteral("tune"),
                                   context.description(), context.title(), page.style));
    if (!flow.isEmpty()) {
        column->addSpacing(10);
        addAll(column, flow, 0);
    }
    return outer;
}

QWidget* Registry::_buildStickyFooter(QWidget* parent,
                                      const ScenarioSduiComponentContext& context) {
    const Page page = pageOf(context);
    const QList<QWidget*> flow = _semanticFlowWidgets(parent, context);
    if (page.product) return _collapseProductChrome(parent, flow);
    const framework::ColorScheme& scheme = page.tokens.scheme;
    auto* outer = new QWidget(parent);
    QVBoxLayout* column =
        pageCard(outer, top(ScenarioUiStyleTokens::spaceSection(page.style)),
                 {.background = ScenarioUiStyleTokens::surfaceOverlay(scheme, page.style),
                  .border = ScenarioUiStyleTokens::pageDivider(scheme, page.style),
                  .radius = ScenarioUiStyleTokens::radiusSection(page.style),
                  .shadows = ScenarioUiStyleTokens::shadowLow(page.style)},
                 ScenarioUiStyleTokens::toolbarPadding(page.style), "scenarioStickyFooter");
    column->addWidget(_buildSemanticContainer(
        column->parentWidget(), context, std::nullopt, flow, std::nullopt, std::nullopt,
        {.icon = QStringLiteral("vertical_align_bottom"),
         .title = context.title(),
         .titleStyle = weighted(page.tokens.textTheme.titleSmall, 700),
         .description = context.description(),
         .descriptionStyle = page.tokens.textTheme.bodySmall,
         .headerGap = 8}));
    return outer;
}

}  // namespace velmora
