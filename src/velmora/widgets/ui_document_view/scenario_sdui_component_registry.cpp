#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_pill_label.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_build_scope.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_field_tile.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_text_label.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"
#include "widgets/markdown/drisk_markdown.h"

namespace velmora {

namespace {

using framework::Json;

QHash<QString, ScenarioSduiComponentRegistry::Builder>& builderTable() {
    static QHash<QString, ScenarioSduiComponentRegistry::Builder> table;
    return table;
}

QWidget* registryEmptyBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedSize(0, 0);
    return box;
}

// The id of the indexed component a value names (a text or a map with "id", else "key").
std::optional<QString> referencedComponentId(const ScenarioSduiComponentContext& context,
                                             const Json& value) {
    QString id;
    if (value.is_string()) {
        id = value.get<QString>().trimmed();
    } else if (value.is_object()) {
        for (const char* key : {"id", "key"}) {
            const auto found = value.find(key);
            if (found == value.end() || found->is_null()) continue;
            id = framework::json::textForm(*found).trimmed();
            if (!id.isEmpty()) break;
        }
    }
    if (id.isEmpty() || !context.componentIndex().contains(id)) return std::nullopt;
    return id;
}

QLabel* selectableText(const QString& text, const framework::TextStyle& style, int weight,
                       QWidget* parent) {
    auto* label = new ScenarioSduiTextLabel(text, parent);
    framework::TextStyle own = style;
    if (weight > 0) own.weight = weight;
    label->setFont(own.font(label->font()));
    framework::setTextColour(label, framework::AppTheme::tokens().scheme.onSurface);
    return label;
}

// The icon of a component header in its bordered square.
class HeaderIconBox : public QWidget {
public:
    HeaderIconBox(const QString& icon, const ScenarioUiStyleSpec& style, QWidget* parent)
        : QWidget(parent), _style(style) {
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
        _pixmap = framework::kitIconPixmap(icon, ScenarioUiStyleTokens::accentColor(scheme, style),
                                           18, devicePixelRatioF());
        setFixedSize(18 + 16, 18 + 16);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = ScenarioUiStyleTokens::radiusSection(_style);
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, ScenarioUiStyleTokens::surfaceHeader(scheme, _style));
        painter.setPen(QPen(ScenarioUiStyleTokens::pageDivider(scheme, _style), 1));
        painter.drawPath(path);
        painter.drawPixmap(8, 8, _pixmap);
    }

private:
    ScenarioUiStyleSpec _style;
    QPixmap _pixmap;
};

// The reference guard's path holds `id` while the value is built.
class ReferenceOnPath {
public:
    ReferenceOnPath(ScenarioSduiBuildScope& scope, QString id) : _scope(scope) {
        _scope.references().append(std::move(id));
    }
    ~ReferenceOnPath() { _scope.references().removeLast(); }
    ReferenceOnPath(const ReferenceOnPath&) = delete;
    ReferenceOnPath& operator=(const ReferenceOnPath&) = delete;

private:
    ScenarioSduiBuildScope& _scope;
};

QWidget* unresolvedReference(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("未能解析 componentRef"), parent);
    label->setObjectName(QStringLiteral("scenarioUnresolvedReference"));
    framework::setTextColour(label, framework::AppTheme::tokens().scheme.error);
    return label;
}

}  // namespace

void ScenarioSduiComponentRegistry::initialize() {
    if (!builderTable().isEmpty()) return;
    _registerBuilders();
    registerBuilder(QStringLiteral("document"), &_buildDocument);
    registerBuilder(QStringLiteral("structured_result_card"), &_buildDocument);
}

void ScenarioSduiComponentRegistry::registerBuilder(const QString& type, Builder builder) {
    const QString name = type.trimmed();
    if (name.isEmpty()) return;
    auto& table = builderTable();
    table.insert(name, builder);
    const QString key = ScenarioDomainComponentRegistry::_normalizedTypeKey(name);
    if (!table.contains(key)) table.insert(key, std::move(builder));
}

bool ScenarioSduiComponentRegistry::supports(const QString& type) {
    initialize();
    return builderTable().contains(type.trimmed());
}

QList<QString> ScenarioSduiComponentRegistry::typeKeys() {
    initialize();
    return builderTable().keys();
}

QWidget* ScenarioSduiComponentRegistry::_dispatch(QWidget* parent,
                                                  const ScenarioSduiComponentContext& context) {
    initialize();
    if (!context.conditions().visible) return registryEmptyBox(parent);
    const auto& table = builderTable();
    const QString type = context.type();
    const bool tooDeep = context.depth() > kMaxNodeDepth;
    auto found = tooDeep ? table.constEnd() : table.constFind(type);
    if (found == table.constEnd() && !tooDeep)
        found = table.constFind(ScenarioDomainComponentRegistry::_normalizedTypeKey(type));
    if (found == table.constEnd()) found = table.constFind(QStringLiteral("unknown"));
    QWidget* view = found == table.constEnd() ? nullptr : (*found)(parent, context);
    if (!view) view = registryEmptyBox(parent);
    // A builder that hands back a child's view (a folded page shell) keeps the child's place.
    if (view->property("scenarioPath").isValid()) return view;
    view->setProperty("scenarioPath", context.path());
    // Nodes are found by their path; a style sheet that selects the view by its own name keeps it.
    if (!view->styleSheet().contains(u'#' + view->objectName()) || view->objectName().isEmpty())
        view->setObjectName(context.path());
    return view;
}

QWidget* ScenarioSduiComponentRegistry::buildComponent(
    QWidget* parent, const ScenarioSduiComponentContext& context) {
    std::optional<ScenarioSduiBuildScope> oneOff;
    ScenarioSduiBuildScope* scope = ScenarioSduiBuildScope::current();
    if (!scope) scope = &oneOff.emplace(nullptr);
    if (!scope->admitNode()) return unresolvedReference(parent);
    ScenarioSduiDocumentView* view = scope->view();
    if (!view || !context.renderContext().runtimeController) return _dispatch(parent, context);
    ScenarioSduiNodeRecipe recipe{context.node(),          context.depth(),    context.path(),
                                  context.renderContext(), context.screenId(), scope->references()};
    ScenarioSduiReadLog reads;
    QWidget* content = ScenarioSduiNodeHost::buildRecorded(parent, recipe, reads);
    if (reads.isEmpty()) return content;
    auto* host = new ScenarioSduiNodeHost(std::move(recipe), std::move(reads), content, parent);
    host->setProperty("scenarioPath", context.path());
    view->_adoptHost(host);
    return host;
}

QWidget* ScenarioSduiComponentRegistry::buildDocument(const ScenarioUiRenderContext& context,
                                                      QWidget* parent) {
    initialize();
    const ScenarioUiDocument* document = context.document.get();
    if (!document || document->mode() != ScenarioUiDocumentMode::app) return nullptr;
    std::shared_ptr<const ScenarioUiDocument> runtime = document->runtimeDocument();
    if (!runtime || runtime.get() == document) return new ScenarioSduiDocumentView(context, parent);
    return new ScenarioSduiDocumentView(context.copyWith({.document = std::move(runtime)}), parent);
}

QList<Json> ScenarioSduiComponentRegistry::_readComponentChildren(const Json& node) {
    QList<Json> children;
    if (!node.is_object()) return children;
    const auto found = node.find("children");
    if (found == node.end() || !found->is_array()) return children;
    for (const Json& child : *found) {
        if (child.is_object()) children.append(child);
    }
    return children;
}

Json ScenarioSduiComponentRegistry::_readRegionMap(const Json& node) {
    if (!node.is_object()) return Json::object();
    const auto found = node.find("regions");
    return found != node.end() && found->is_object() ? *found : Json::object();
}

bool ScenarioSduiComponentRegistry::_isComponentMap(const Json& map) {
    if (!map.is_object() || !map.contains("type")) return false;
    for (const char* key :
         {"id", "children", "fields", "actions", "regions", "layout", "content", "text", "value"}) {
        if (map.contains(key)) return true;
    }
    return false;
}

Json ScenarioSduiComponentRegistry::_stringKeyMap(const Json& map) {
    return map.is_object() ? map : Json::object();
}

QWidget* ScenarioSduiComponentRegistry::_buildHeader(
    QWidget* parent, const QString& icon, const std::optional<QString>& subtitle,
    const QString& title, const std::optional<ScenarioUiStyleSpec>& style) {
    const ScenarioUiStyleSpec own = style.value_or(ScenarioUiStyleSpec{});
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("scenarioComponentHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new HeaderIconBox(icon, own, header), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    if (!title.trimmed().isEmpty()) {
        QLabel* label = selectableText(title, tokens.textTheme.titleSmall, 800, header);
        label->setObjectName(QStringLiteral("scenarioHeaderTitle"));
        texts->addWidget(label);
    }
    if (subtitle && !subtitle->trimmed().isEmpty()) {
        QLabel* label = selectableText(*subtitle, tokens.textTheme.bodySmall, 0, header);
        label->setObjectName(QStringLiteral("scenarioHeaderSubtitle"));
        framework::setTextColour(label, tokens.scheme.onSurfaceVariant);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    return header;
}

QWidget* ScenarioSduiComponentRegistry::_buildRegionTile(
    QWidget* parent, const ScenarioSduiComponentContext& context, const QString& name,
    const Json& value) {
    const QString path = context.path() + QStringLiteral(".regions.") + name;
    if (context.renderContext().isProductPreview()) return buildValue(parent, context, value, path);
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("scenarioRegionTile"));
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel* label =
        selectableText(name, framework::AppTheme::tokens().textTheme.bodyMedium, 700, tile);
    label->setWordWrap(false);
    row->addWidget(label);
    row->addWidget(ScenarioDomainComponentRegistry::_buildChip(tile, name));
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(buildValue(tile, context, value, path));
    return tile;
}

QWidget* ScenarioSduiComponentRegistry::_buildDocument(
    QWidget* parent, const ScenarioSduiComponentContext& context) {
    const ScenarioUiRenderContext& render = context.renderContext();
    const ScenarioUiStyleSpec style = render.spec ? render.spec->style : ScenarioUiStyleSpec{};
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const bool product = render.isProductPreview();

    auto* outer = new QWidget(parent);
    auto* outerLayout = new QVBoxLayout(outer);
    const QMarginsF margin =
        ScenarioUiStyleTokens::productPreviewMargin(render, context.depth(), style);
    outerLayout->setContentsMargins(margin.toMargins());
    auto* card = new ScenarioSduiCard(
        {.background =
             product ? scheme.surface : ScenarioUiStyleTokens::surfaceSubtle(scheme, style),
         .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
         .radius = ScenarioUiStyleTokens::radiusField(style),
         .shadows = product ? ScenarioUiStyleTokens::shadowLow(style) : QList<ScenarioUiShadow>{}},
        outer);
    card->setObjectName(QStringLiteral("scenarioDocumentCard"));
    outerLayout->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(ScenarioUiStyleTokens::sectionPadding(style).toMargins());
    column->setSpacing(0);
    column->addWidget(_buildHeader(card, QStringLiteral("article_outlined"), context.description(),
                                   context.title(), style));

    const QString text = ScenarioSduiBindings::_componentDisplayText(context, context.node());
    if (!text.isEmpty()) {
        column->addSpacing(10);
        auto* markdown = new widgets::DriskMarkdown(text, card);
        markdown->setStyle(framework::AppTheme::tokens().textTheme.bodyMedium);
        column->addWidget(markdown);
    }
    if (!context.fields().isEmpty()) {
        column->addSpacing(10);
        column->addWidget(_buildFields(card, context));
    }
    const QList<Json> children = _readComponentChildren(context.node());
    if (!children.isEmpty()) {
        column->addSpacing(10);
        auto* list = new QWidget(card);
        auto* listLayout = new QVBoxLayout(list);
        listLayout->setContentsMargins(0, 0, 0, 0);
        listLayout->setSpacing(8);
        for (qsizetype i = 0; i < children.size(); ++i) {
            const QString path = context.path() + QStringLiteral(".children[%1]").arg(i);
            listLayout->addWidget(buildComponent(list, context.child(children[i], path)));
        }
        column->addWidget(list);
    }
    const QList<ScenarioUiActionSpec> actions = context.actions();
    if (!actions.isEmpty()) {
        column->addSpacing(10);
        auto* row = new QWidget(card);
        auto* flow = new framework::FlowLayout(8, 8, row);
        flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const ScenarioUiActionSpec& action : actions) {
            if (auto* button = ScenarioSduiActionButton::create(action, context, row))
                flow->addWidget(button);
        }
        column->addWidget(row);
    }
    return outer;
}

QWidget* ScenarioSduiComponentRegistry::buildValue(QWidget* parent,
                                                   const ScenarioSduiComponentContext& context,
                                                   const Json& value, const QString& path) {
    const std::optional<QString> reference = referencedComponentId(context, value);
    const Json resolved = context.resolveReference(value);
    if (resolved.is_object()) {
        bool asComponent = _isComponentMap(resolved);
        if (!asComponent && context.renderContext().isProductPreview()) {
            const auto type = resolved.find("type");
            asComponent = supports(type != resolved.end() && !type->is_null()
                                       ? framework::json::textForm(*type).trimmed()
                                       : QString());
        }
        if (!asComponent) return _buildJsonValue(parent, resolved);
        if (!reference) return buildComponent(parent, context.child(resolved, path));
        std::optional<ScenarioSduiBuildScope> oneOff;
        ScenarioSduiBuildScope* scope = ScenarioSduiBuildScope::current();
        if (!scope) scope = &oneOff.emplace(nullptr);
        const ScenarioSduiComponentContext child = context.child(resolved, path);
        if (scope->references().contains(*reference)) return _buildCutReference(parent, child);
        const ReferenceOnPath onPath(*scope, *reference);
        return buildComponent(parent, child);
    }
    if (resolved.is_array()) {
        if (resolved.empty()) return registryEmptyBox(parent);
        auto* list = new QWidget(parent);
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        for (std::size_t i = 0; i < resolved.size(); ++i) {
            column->addWidget(
                buildValue(list, context, resolved[i], path + QStringLiteral("[%1]").arg(i)));
        }
        return list;
    }
    const framework::TextStyle& body = framework::AppTheme::tokens().textTheme.bodyMedium;
    if (resolved.is_string()) {
        const QString text = resolved.get<QString>().trimmed();
        if (text.isEmpty()) return registryEmptyBox(parent);
        return selectableText(text, body, 0, parent);
    }
    if (resolved.is_boolean()) return _buildBoolChip(parent, resolved.get<bool>());
    if (resolved.is_number()) {
        return selectableText(framework::json::textForm(resolved), body, 600, parent);
    }
    if (resolved.is_null()) return registryEmptyBox(parent);
    return _buildJsonValue(parent, resolved);
}

QWidget* ScenarioSduiComponentRegistry::_buildBoolChip(QWidget* parent, bool value) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    return scenarioPillLabel(value ? QStringLiteral("true") : QStringLiteral("false"),
                             QStringLiteral("scenarioBoolChip"),
                             value ? scheme.primaryContainer : scheme.surface,
                             value ? scheme.onPrimaryContainer : scheme.onSurfaceVariant, parent);
}

QWidget* ScenarioSduiComponentRegistry::_buildJsonValue(QWidget* parent, const Json& value) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    QColor background = scheme.surface;
    background.setAlphaF(0.72f);
    QColor border = scheme.outlineVariant;
    border.setAlphaF(0.12f);
    auto* box =
        new ScenarioSduiCard({.background = background, .border = border, .radius = 8}, parent);
    box->setObjectName(QStringLiteral("scenarioJsonBlock"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* label = new QLabel(ScenarioSduiBindings::_jsonEncode(value), box);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const double size = framework::AppTheme::tokens().textTheme.bodySmall.size;
    if (size > 0) mono.setPixelSize(qRound(size));
    label->setFont(mono);
    layout->addWidget(label);
    return box;
}

QWidget* ScenarioSduiComponentRegistry::_buildFields(QWidget* parent,
                                                     const ScenarioSduiComponentContext& context) {
    const QList<ScenarioUiFieldSpec> fields = context.fields();
    if (fields.isEmpty()) return registryEmptyBox(parent);
    auto* list = new QWidget(parent);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const ScenarioUiFieldSpec& field : fields) {
        if (auto* tile = ScenarioSduiFieldTile::create(field, context, list))
            column->addWidget(tile);
    }
    return list;
}

QWidget* ScenarioSduiComponentRegistry::_buildGenericColumn(
    QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    auto* view = new QWidget(parent);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bool first = true;
    const auto gap = [&](int size) {
        if (!first) column->addSpacing(size);
        first = false;
    };
    for (const char* key : {"value", "content"}) {
        const auto found = node.find(key);
        if (found == node.end() || found->is_null()) continue;
        gap(8);
        column->addWidget(
            buildValue(view, context, *found, context.path() + QStringLiteral(".value")));
        break;
    }
    if (!context.fields().isEmpty()) {
        gap(8);
        column->addWidget(_buildFields(view, context));
    }
    const QList<Json> children = _readComponentChildren(node);
    for (qsizetype i = 0; i < children.size(); ++i) {
        gap(8);
        const QString path = context.path() + QStringLiteral(".children[%1]").arg(i);
        column->addWidget(buildComponent(view, context.child(children[i], path)));
    }
    const Json regions = _readRegionMap(node);
    for (auto it = regions.begin(); it != regions.end(); ++it) {
        gap(12);
        column->addWidget(
            _buildRegionTile(view, context, framework::json::utf8Text(it.key()), it.value()));
    }
    const QList<ScenarioUiActionSpec> actions = context.actions();
    if (!actions.isEmpty()) {
        gap(10);
        auto* row = new QWidget(view);
        auto* flow = new framework::FlowLayout(8, 8, row);
        flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const ScenarioUiActionSpec& action : actions) {
            if (auto* button = ScenarioSduiActionButton::create(action, context, row))
                flow->addWidget(button);
        }
        column->addWidget(row);
    }
    return view;
}

}  // namespace velmora
