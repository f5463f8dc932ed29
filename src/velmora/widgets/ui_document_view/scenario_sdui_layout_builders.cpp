// The builders that arrange other nodes: grid, split, tabs, horizontal, vertical, scroll area
// and stack.
#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "framework/core/json/json_text_form.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/utils/scenario_value_coercion.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_build_scope.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_grid_layout.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_tabs_view.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

QWidget* layoutEmptyBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedSize(0, 0);
    return box;
}

const Json* contentValue(const Json& node) {
    for (const char* key : {"content", "value", "text", "body"}) {
        const auto found = node.find(key);
        if (found != node.end() && !found->is_null()) return &*found;
    }
    return nullptr;
}

double numberOr(const Json& node, const char* key, double fallback) {
    const auto found = node.find(key);
    if (found == node.end()) return fallback;
    return Registry::_asDouble(*found).value_or(fallback);
}

// The children of a node built in order, or its content value when it has none.
QList<QWidget*> itemsOf(QWidget* parent, const ScenarioSduiComponentContext& context) {
    QList<QWidget*> items;
    const QList<Json> children = Registry::_readComponentChildren(context.node());
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QString path = context.path() + QStringLiteral(".children[%1]").arg(i);
        items.append(Registry::buildComponent(parent, context.child(children[i], path)));
    }
    if (children.isEmpty()) {
        if (const Json* content = contentValue(context.node()))
            items.append(Registry::buildValue(parent, context, *content, context.path()));
    }
    return items;
}

// A scroll view along one axis that is as long as its content across the other axis, so it
// takes its content's height inside a column and scrolls only when squeezed.
class AxisScrollArea : public QScrollArea {
public:
    AxisScrollArea(Qt::Orientation axis, QWidget* content, QWidget* parent)
        : QScrollArea(parent), _axis(axis) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        if (axis == Qt::Horizontal) {
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        setWidget(content);
    }
    QSize sizeHint() const override {
        const QSize content = widget()->sizeHint();
        if (_axis == Qt::Vertical) return content;
        const int bar = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0;
        return {content.width(), content.height() + bar};
    }
    QSize minimumSizeHint() const override {
        return _axis == Qt::Horizontal ? QSize(0, sizeHint().height()) : QSize(0, 0);
    }
    bool hasHeightForWidth() const override {
        return _axis == Qt::Vertical && widget()->hasHeightForWidth();
    }
    int heightForWidth(int width) const override { return widget()->heightForWidth(width); }

private:
    Qt::Orientation _axis;
};

QWidget* lineOf(QWidget* parent, Qt::Orientation axis, const QList<QWidget*>& items, int spacing,
                QWidget** lineOwner) {
    auto* line = new QWidget(parent);
    QBoxLayout* layout = axis == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(line))
                                                : new QVBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* item : items) {
        item->setParent(line);
        layout->addWidget(item, 0, axis == Qt::Horizontal ? Qt::AlignTop : Qt::Alignment());
    }
    if (axis == Qt::Horizontal) layout->addStretch(1);
    *lineOwner = line;
    return line;
}

// Side by side, or one pane under the other below the collapse width.
class SplitPanes : public QWidget {
public:
    SplitPanes(bool sideBySide, double collapseBelow, QList<int> weights, QWidget* parent)
        : QWidget(parent),
          _sideBySide(sideBySide),
          _collapseBelow(collapseBelow),
          _weights(std::move(weights)),
          _layout(new QBoxLayout(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                                 this)) {
        setObjectName(QStringLiteral("scenarioSplit"));
        _layout->setContentsMargins(0, 0, 0, 0);
        _layout->setSpacing(0);
    }
    void addPane(QWidget* pane) {
        _layout->addWidget(pane, _sideBySide ? _weights.value(_layout->count(), 1) : 0,
                           _sideBySide ? Qt::AlignTop : Qt::Alignment());
    }
    bool collapsed() const { return _collapsed; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        const bool collapse =
            _sideBySide && _collapseBelow > 0 && event->size().width() < _collapseBelow;
        if (collapse != _collapsed) {
            _collapsed = collapse;
            _layout->setDirection(collapse ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
            for (int i = 0; i < _layout->count(); ++i) {
                _layout->setStretch(i, collapse ? 0 : _weights.value(i, 1));
                _layout->itemAt(i)->setAlignment(collapse ? Qt::Alignment() : Qt::AlignTop);
            }
        }
        QWidget::resizeEvent(event);
    }

private:
    bool _sideBySide;
    double _collapseBelow;
    QList<int> _weights;
    QBoxLayout* _layout;
    bool _collapsed = false;
};

// Layers first at the bottom, placed at each resize: positioned ones by their edges and sizes,
// the others by their alignment; "expand" forces unpositioned layers to the stack's size.
class StackLayers : public QWidget {
public:
    struct Layer {
        QWidget* view;
        std::optional<Json> position;
        Qt::Alignment alignment;
    };
    StackLayers(Registry::StackFit fit, Qt::Alignment alignment, QWidget* parent)
        : QWidget(parent), _fit(fit), _alignment(alignment) {
        setObjectName(QStringLiteral("scenarioStack"));
    }
    void addLayer(Layer layer) {
        layer.view->setParent(this);
        _layers.append(std::move(layer));
    }
    QSize sizeHint() const override {
        QSize size(0, 0);
        for (const Layer& layer : _layers) {
            if (!layer.position) size = size.expandedTo(layer.view->sizeHint());
        }
        return size;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        const QSize box = event->size();
        for (const Layer& layer : _layers) layer.view->setGeometry(place(layer, box));
        QWidget::resizeEvent(event);
    }

private:
    QRect place(const Layer& layer, const QSize& box) const {
        const QSize hint = layer.view->sizeHint().boundedTo(box);
        if (!layer.position) {
            if (_fit == Registry::StackFit::expand) return QRect(QPoint(), box);
            const Qt::Alignment where =
                layer.alignment == Qt::AlignCenter ? _alignment : layer.alignment;
            return QStyle::alignedRect(layoutDirection(), where, hint, QRect(QPoint(), box));
        }
        const Json& position = *layer.position;
        if (position.value("fill", Json()) == Json(true)) return QRect(QPoint(), box);
        const auto read = [&](const char* key) -> std::optional<double> {
            const auto found = position.find(key);
            return found == position.end() ? std::nullopt : Registry::_asDouble(*found);
        };
        const auto span = [](std::optional<double> start, std::optional<double> end,
                             std::optional<double> size, int hinted, int total, bool alignEnd,
                             bool alignCentre) {
            double length = size.value_or(hinted);
            double offset = 0;
            if (start && end) {
                offset = *start;
                length = size.value_or(total - *start - *end);
            } else if (start) {
                offset = *start;
            } else if (end) {
                offset = total - *end - length;
            } else {
                offset = alignEnd ? total - length : alignCentre ? (total - length) / 2 : 0;
            }
            return std::pair{offset, qMax(0.0, length)};
        };
        const auto [x, w] =
            span(read("left"), read("right"), read("width"), hint.width(), box.width(),
                 _alignment & Qt::AlignRight, _alignment & Qt::AlignHCenter);
        const auto [y, h] =
            span(read("top"), read("bottom"), read("height"), hint.height(), box.height(),
                 _alignment & Qt::AlignBottom, _alignment & Qt::AlignVCenter);
        return QRectF(x, y, w, h).toRect();
    }

    Registry::StackFit _fit;
    Qt::Alignment _alignment;
    QList<Layer> _layers;
};

}  // namespace

std::optional<double> Registry::_asDouble(const Json& value) {
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else {
        if (value.is_null() || value.is_boolean()) return std::nullopt;
        bool ok = false;
        number = framework::json::textForm(value).trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
    }
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

QList<qint64> Registry::_asIntList(const Json& value) {
    QList<qint64> list;
    if (!value.is_array()) return list;
    for (const Json& element : value) list.append(asInteger(&element).value_or(1));
    return list;
}

Qt::Orientation Registry::_scrollAxis(const QString& text) {
    const QString axis = text.trimmed().toLower();
    return axis == u"horizontal" || axis == u"x" ? Qt::Horizontal : Qt::Vertical;
}

std::optional<Json> Registry::_stackPosition(const Json& child) {
    const auto position = child.find("position");
    if (position != child.end() && position->is_object()) return *position;
    Json map = Json::object();
    bool any = false;
    if (child.value("fill", Json()) == Json(true)) {
        map["fill"] = true;
        any = true;
    }
    for (const char* key : {"left", "top", "right", "bottom", "width", "height"}) {
        const auto found = child.find(key);
        if (found == child.end()) continue;
        any = true;
        if (!found->is_null()) map[key] = *found;
    }
    if (!any) return std::nullopt;
    return map;
}

Registry::StackFit Registry::_stackFit(const Json& value) {
    const QString fit =
        value.is_null() ? QString() : framework::json::textForm(value).trimmed().toLower();
    if (fit == u"expand") return StackFit::expand;
    if (fit == u"passthrough") return StackFit::passthrough;
    return StackFit::loose;
}

Qt::Alignment Registry::_stackAlignment(const Json& value) {
    QString word = value.is_null() ? QStringLiteral("center") : framework::json::textForm(value);
    word = word.trimmed().toLower();
    word.remove(QRegularExpression(QStringLiteral("[\\s_-]")));
    static const QHash<QString, Qt::Alignment> kAlignments{
        {QStringLiteral("topleft"), Qt::AlignTop | Qt::AlignLeft},
        {QStringLiteral("topcenter"), Qt::AlignTop | Qt::AlignHCenter},
        {QStringLiteral("top"), Qt::AlignTop | Qt::AlignHCenter},
        {QStringLiteral("topright"), Qt::AlignTop | Qt::AlignRight},
        {QStringLiteral("centerleft"), Qt::AlignVCenter | Qt::AlignLeft},
        {QStringLiteral("left"), Qt::AlignVCenter | Qt::AlignLeft},
        {QStringLiteral("centerright"), Qt::AlignVCenter | Qt::AlignRight},
        {QStringLiteral("right"), Qt::AlignVCenter | Qt::AlignRight},
        {QStringLiteral("bottomleft"), Qt::AlignBottom | Qt::AlignLeft},
        {QStringLiteral("bottomcenter"), Qt::AlignBottom | Qt::AlignHCenter},
        {QStringLiteral("bottom"), Qt::AlignBottom | Qt::AlignHCenter},
        {QStringLiteral("bottomright"), Qt::AlignBottom | Qt::AlignRight},
    };
    return kAlignments.value(word, Qt::AlignCenter);
}

QList<Registry::TabItem> Registry::_readTabItems(const Json& node) {
    const Json* list = nullptr;
    const auto items = node.find("items");
    if (items != node.end() && items->is_array() && !items->empty()) {
        list = &*items;
    } else if (const auto children = node.find("children");
               children != node.end() && children->is_array()) {
        list = &*children;
    }
    QList<TabItem> tabs;
    if (!list) return tabs;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const QString fallback = QStringLiteral("Tab %1").arg(i + 1);
        if (!entry.is_object()) {
            tabs.append({std::nullopt, fallback, std::nullopt, entry});
            continue;
        }
        TabItem tab;
        for (const char* key : {"id", "key"}) {
            if (const QString text = sdui::entryText(entry, key); !text.isEmpty()) {
                tab.id = text;
                break;
            }
        }
        tab.label = fallback;
        for (const char* key : {"title", "label", "name"}) {
            if (const QString text = sdui::entryText(entry, key); !text.isEmpty()) {
                tab.label = text;
                break;
            }
        }
        for (const char* key : {"value", "screenId", "target"}) {
            if (const QString text = sdui::entryText(entry, key); !text.isEmpty()) {
                tab.value = text;
                break;
            }
        }
        if (!tab.value) tab.value = tab.id ? *tab.id : tab.label;
        tab.content = entry;
        for (const char* key : {"content", "child", "component", "value", "layout"}) {
            const auto found = entry.find(key);
            if (found != entry.end() && !found->is_null()) {
                tab.content = *found;
                break;
            }
        }
        tabs.append(std::move(tab));
    }
    return tabs;
}

QWidget* Registry::_buildGrid(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    const QList<Json> children = _readComponentChildren(node);
    if (children.isEmpty()) return layoutEmptyBox(parent);
    std::optional<qint64> minTile;
    if (const auto found = node.find("minTileWidth"); found != node.end())
        minTile = asInteger(&*found);
    // A width of 0 or less would make the columns endless, a ratio of 0 or less the tiles.
    const int minTileWidth = minTile && *minTile > 0 ? int(qMin<qint64>(*minTile, 100'000)) : 220;
    const double ratio = numberOr(node, "childAspectRatio", 1);
    auto* grid = new QWidget(parent);
    grid->setObjectName(QStringLiteral("scenarioGrid"));
    auto* layout = new ScenarioSduiGridLayout(minTileWidth, qMax(0.0, numberOr(node, "spacing", 8)),
                                              ratio > 0 ? ratio : 1, grid);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QString path = context.path() + QStringLiteral(".children[%1]").arg(i);
        layout->addWidget(buildComponent(grid, context.child(children[i], path)));
    }
    return grid;
}

QWidget* Registry::_buildSplit(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    QString direction = sdui::entryText(node, "direction").toLower();
    if (direction.isEmpty()) direction = sdui::entryText(node, "axis").toLower();
    const bool sideBySide = direction != u"vertical";
    const QList<Json> children = _readComponentChildren(node);
    if (children.isEmpty()) return layoutEmptyBox(parent);
    const QList<qint64> ratios = _asIntList(node.value("ratios", Json()));
    std::optional<double> collapse;
    for (const char* key : {"collapseBelow", "responsiveCollapseBelow"}) {
        if (const auto found = node.find(key);
            found != node.end() && (collapse = _asDouble(*found)))
            break;
    }
    if (const auto options = node.find("layoutOptions");
        !collapse && options != node.end() && options->is_object()) {
        for (const char* key : {"collapseBelow", "responsiveCollapseBelow"}) {
            if (const auto found = options->find(key);
                found != options->end() && (collapse = _asDouble(*found)))
                break;
        }
    }
    if (!collapse) {
        collapse = children.size() <= 1                        ? 0
                   : children.size() >= 3 || ratios.size() > 2 ? 1180
                                                               : 840;
    }
    QList<int> weights;
    for (qsizetype i = 0; i < children.size(); ++i) {
        const qint64 ratio = ratios.value(i, 0);
        weights.append(ratio > 0 ? int(qMin<qint64>(ratio, 10'000)) : 1);
    }
    auto* split = new SplitPanes(sideBySide, *collapse, weights, parent);
    for (qsizetype i = 0; i < children.size(); ++i) {
        auto* pane = new QWidget(split);
        auto* inset = new QVBoxLayout(pane);
        const bool last = i == children.size() - 1;
        inset->setContentsMargins(0, 0, sideBySide && !last ? 8 : 0, !sideBySide && !last ? 8 : 0);
        const QString path = context.path() + QStringLiteral(".children[%1]").arg(i);
        inset->addWidget(buildComponent(pane, context.child(children[i], path)));
        split->addPane(pane);
    }
    return split;
}

QWidget* Registry::_buildTabs(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const QList<TabItem> items = _readTabItems(context.node());
    if (items.isEmpty()) return layoutEmptyBox(parent);
    const ScenarioUiRenderContext& render = context.renderContext();
    const QString scope = ScenarioSduiBindings::_resolveComponentScope(context.node());
    const QString key = ScenarioSduiBindings::_resolveComponentStateKey(context.node());
    const Json current =
        ScenarioSduiBindings::_readComponentCurrentValue(render, context.node(), scope, key);
    std::optional<QString> selected;
    if (!current.is_null()) selected = framework::json::textForm(current);

    ScenarioSduiBuildScope* scope0 = ScenarioSduiBuildScope::current();
    QPointer<ScenarioSduiDocumentView> view = scope0 ? scope0->view() : nullptr;
    // Without a controller the choice lives in the view, so a rebuild keeps it.
    const QString statePath = context.path() + QStringLiteral("#tab");
    if (!selected && view && view->nodeState(statePath).isValid())
        selected = view->nodeState(statePath).toString();

    const ScenarioSduiNodeRecipe recipe{
        context.node(), context.depth(),    context.path(),
        render,         context.screenId(), scope0 ? scope0->references() : QList<QString>{}};
    QList<ScenarioSduiTabsView::Tab> tabs;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TabItem& item = items[i];
        const QString path = context.path() + QStringLiteral(".items[%1]").arg(i);
        tabs.append({item.label, item.value, item.id,
                     [recipe, view, content = item.content, path](QWidget* page) {
                         // Built when first shown, in a build of its own.
                         ScenarioSduiBuildScope build(view.data(), recipe.references);
                         return buildValue(page, recipe.context(build.memo()), content, path);
                     }});
    }
    std::function<void(const QString&)> onChanged;
    QPointer<ScenarioRuntimeController> controller = render.runtimeController;
    onChanged = [controller, view, statePath, scope, key](const QString& value) {
        if (view) view->setNodeState(statePath, value);
        if (controller) {
            ScenarioSduiBindings::_writeComponentValueToRuntime(*controller, scope, key,
                                                                Json(value));
        }
    };

    const ScenarioUiStyleSpec style = render.spec ? render.spec->style : ScenarioUiStyleSpec{};
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const bool debug = render.experienceMode() == ScenarioUiExperienceMode::debugPreview;
    auto* outer = new QWidget(parent);
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(
        ScenarioUiStyleTokens::productPreviewMargin(render, context.depth(), style).toMargins());
    auto* panel = new ScenarioSduiCard(
        {.background =
             debug ? ScenarioUiStyleTokens::surfaceOverlay(scheme, style) : scheme.surface,
         .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
         .radius = ScenarioUiStyleTokens::radiusSection(style),
         .shadows = debug ? QList<ScenarioUiShadow>{} : ScenarioUiStyleTokens::shadowLow(style)},
        outer);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(ScenarioUiStyleTokens::sectionPadding(style).toMargins());
    inner->addWidget(
        new ScenarioSduiTabsView(std::move(tabs), style, selected, std::move(onChanged), panel));
    outerLayout->addWidget(panel);
    return outer;
}

QWidget* Registry::_buildHorizontal(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const int spacing = qRound(qMax(0.0, numberOr(context.node(), "spacing", 8)));
    auto* container = new QWidget(parent);
    container->setObjectName(QStringLiteral("scenarioHorizontal"));
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 8, 0, 0);
    QWidget* row = nullptr;
    lineOf(container, Qt::Horizontal, itemsOf(container, context), spacing, &row);
    layout->addWidget(new AxisScrollArea(Qt::Horizontal, row, container));
    return container;
}

QWidget* Registry::_buildVertical(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const int spacing = qRound(qMax(0.0, numberOr(context.node(), "spacing", 8)));
    auto* container = new QWidget(parent);
    container->setObjectName(QStringLiteral("scenarioVertical"));
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 8, 0, 0);
    QWidget* column = nullptr;
    layout->addWidget(
        lineOf(container, Qt::Vertical, itemsOf(container, context), spacing, &column));
    return container;
}

QWidget* Registry::_buildScrollArea(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    QString axisText;
    for (const char* key : {"axis", "direction", "orientation"}) {
        if (!(axisText = sdui::entryText(node, key)).isEmpty()) break;
    }
    const Qt::Orientation axis = _scrollAxis(axisText);
    const QList<Json> children = _readComponentChildren(node);
    if (children.isEmpty() && !contentValue(node)) return layoutEmptyBox(parent);
    auto* container = new QWidget(parent);
    container->setObjectName(QStringLiteral("scenarioScrollArea"));
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (context.renderContext().experienceMode() == ScenarioUiExperienceMode::debugPreview) {
        layout->setContentsMargins(0, 8, 0, 0);
        layout->addWidget(_buildHeader(container, QStringLiteral("view_stream"),
                                       context.description(), context.title()));
    }
    QWidget* line = nullptr;
    lineOf(container, axis, itemsOf(container, context), 8, &line);
    layout->addWidget(new AxisScrollArea(axis, line, container));
    return container;
}

QWidget* Registry::_buildStackChild(QWidget* parent, const ScenarioSduiComponentContext& context,
                                    const Json& child, int index) {
    const QString path = context.path() + QStringLiteral(".children[%1]").arg(index);
    return buildComponent(parent, context.child(child, path));
}

QWidget* Registry::_buildStack(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    const QList<Json> children = _readComponentChildren(node);
    if (children.isEmpty()) return layoutEmptyBox(parent);
    auto* stack = new StackLayers(_stackFit(node.value("fit", Json())),
                                  _stackAlignment(node.value("alignment", Json())), parent);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const Json& child = children[i];
        Json alignment;
        for (const char* key : {"alignment", "align", "positionAlignment"}) {
            if (const auto found = child.find(key); found != child.end() && !found->is_null()) {
                alignment = *found;
                break;
            }
        }
        stack->addLayer({_buildStackChild(stack, context, child, int(i)), _stackPosition(child),
                         _stackAlignment(alignment)});
    }
    return stack;
}

void Registry::_registerLayoutBuilders() {
    registerBuilder(QStringLiteral("stack"), &_buildStack);
    registerBuilder(QStringLiteral("scrollArea"), &_buildScrollArea);
    registerBuilder(QStringLiteral("vertical"), &_buildVertical);
    registerBuilder(QStringLiteral("horizontal"), &_buildHorizontal);
    registerBuilder(QStringLiteral("tabs"), &_buildTabs);
    registerBuilder(QStringLiteral("split"), &_buildSplit);
    registerBuilder(QStringLiteral("grid"), &_buildGrid);
}

}  // namespace velmora
