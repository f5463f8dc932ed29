#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/flow_layout.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_build_scope.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_choice_chip.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_focus_spot.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_rule_evaluator.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

// The app's minimum window height: what a fixed viewport takes before it is in a window.
constexpr int kDefaultViewportHeight = 800;
const QString kLocalScreenState = QStringLiteral("$.screens#local");
const QString kLibraryState = QStringLiteral("$.components#expanded");

std::optional<QString> screenText(const Json& screen, const char* key) {
    const auto found = screen.find(key);
    if (found == screen.end() || found->is_null()) return std::nullopt;
    QString text = framework::json::textForm(*found).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<QString> firstScreenText(const Json& screen,
                                       std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (auto text = screenText(screen, key)) return text;
    }
    return std::nullopt;
}

QWidget* column(QWidget* parent, const QList<QWidget*>& views, int spacing) {
    auto* view = new QWidget(parent);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : views) {
        child->setParent(view);
        layout->addWidget(child);
    }
    return view;
}

QScrollArea* scrollingPart(QWidget* parent, QWidget* content) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

bool readsAny(const ScenarioSduiReadLog& reads, const QSet<QString>& form,
              const QSet<QString>& ui) {
    if (reads.wholeState && (!form.isEmpty() || !ui.isEmpty())) return true;
    return reads.formKeys.intersects(form) || reads.uiKeys.intersects(ui);
}

ScenarioUiStyleSpec styleOf(const ScenarioUiRenderContext& context) {
    return context.spec ? context.spec->style : ScenarioUiStyleSpec{};
}

}  // namespace

ScenarioSduiDocumentView::ScenarioSduiDocumentView(ScenarioUiRenderContext context, QWidget* parent)
    : QWidget(parent), _context(std::move(context)), _layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("scenarioDocumentView"));
    _layout->setContentsMargins(0, 0, 0, 0);
    if (ScenarioRuntimeController* controller = _context.runtimeController.data()) {
        connect(controller, &ScenarioRuntimeController::formValueChanged, this,
                [this](const QString& key) {
                    _dirtyForm.insert(key);
                    scheduleChanges();
                });
        connect(controller, &ScenarioRuntimeController::uiValueChanged, this,
                [this](const QString& key) {
                    _dirtyUi.insert(key);
                    scheduleChanges();
                });
        for (auto reset : {&ScenarioRuntimeController::formStateReset,
                           &ScenarioRuntimeController::uiStateReset}) {
            connect(controller, reset, this, [this] {
                _dirtyAll = true;
                scheduleChanges();
            });
        }
    }
    build();
}

ScenarioSduiDocumentView::~ScenarioSduiDocumentView() = default;

void ScenarioSduiDocumentView::scheduleChanges() {
    if (_scheduled) return;
    _scheduled = true;
    QMetaObject::invokeMethod(this, &ScenarioSduiDocumentView::applyPendingChanges,
                              Qt::QueuedConnection);
}

void ScenarioSduiDocumentView::applyPendingChanges() {
    _scheduled = false;
    const QSet<QString> form = std::exchange(_dirtyForm, {});
    const QSet<QString> ui = std::exchange(_dirtyUi, {});
    if (std::exchange(_dirtyAll, false) || readsAny(_ownReads, form, ui)) {
        build();
        return;
    }
    if (form.isEmpty() && ui.isEmpty()) return;
    _hosts.removeIf([](const QPointer<ScenarioSduiNodeHost>& host) { return host.isNull(); });
    QSet<QWidget*> changed;
    for (const QPointer<ScenarioSduiNodeHost>& host : std::as_const(_hosts)) {
        if (readsAny(host->reads(), form, ui)) changed.insert(host.data());
    }
    QList<QPointer<ScenarioSduiNodeHost>> outermost;
    for (const QPointer<ScenarioSduiNodeHost>& host : std::as_const(_hosts)) {
        if (!changed.contains(host.data())) continue;
        bool nested = false;
        for (QWidget* up = host->parentWidget(); up && up != this; up = up->parentWidget()) {
            if (changed.contains(up)) {
                nested = true;
                break;
            }
        }
        if (!nested) outermost.append(host);
    }
    for (const QPointer<ScenarioSduiNodeHost>& host : outermost) {
        if (host) host->rebuild(this);
    }
}

void ScenarioSduiDocumentView::_adoptHost(ScenarioSduiNodeHost* host) { _hosts.append(host); }

QWidget* ScenarioSduiDocumentView::takeKeptWidget(const QString& path) {
    const QPointer<QWidget> kept = _keptWidgets.take(path);
    return kept.data();
}

void ScenarioSduiDocumentView::build() {
    // Scroll offsets of the view's own scrolling parts survive the rebuild.
    QList<int> offsets;
    // The old tree goes after the new one is built, so kept widgets can move across.
    std::unique_ptr<QWidget> old(std::exchange(_body, nullptr));
    // Taken before the old tree is hidden, which would move the focus on.
    const ScenarioSduiFocusSpot focus = ScenarioSduiFocusSpot::inside(old.get());
    if (old) {
        for (QScrollArea* area :
             old->findChildren<QScrollArea*>(QStringLiteral("scenarioDocumentScroll"))) {
            offsets.append(area->verticalScrollBar()->value());
        }
        old->hide();
    }
    _hosts.clear();
    _ownReads = {};
    if (!_context.document) {
        _body = new QWidget(this);
    } else {
        ScenarioSduiBuildScope scope(this);
        ScenarioSduiReadRecording recording(_ownReads);
        _body = _buildDocumentBody(this, scope.memo());
    }
    old.reset();
    _layout->addWidget(_body);
    focus.restore(_body);
    const QList<QScrollArea*> areas =
        _body->findChildren<QScrollArea*>(QStringLiteral("scenarioDocumentScroll"));
    for (qsizetype i = 0; i < areas.size() && i < offsets.size(); ++i) {
        QScrollBar* bar = areas[i]->verticalScrollBar();
        const int offset = offsets[i];
        // The range is known once the new content is laid out.
        connect(
            bar, &QScrollBar::rangeChanged, bar,
            [bar, offset](int, int max) {
                if (offset <= max) bar->setValue(offset);
            },
            Qt::SingleShotConnection);
    }
}

QList<Json> ScenarioSduiDocumentView::_visibleScreens(const ScenarioUiRenderContext& context,
                                                      ScenarioSduiRuleMemo* memo) {
    QList<Json> visible;
    if (!context.document) return visible;
    for (const Json& screen : context.document->screens()) {
        if (ScenarioSduiRuleEvaluator::evaluate(context, screen, ScenarioSduiRequiredBehavior::hide,
                                                memo)
                .visible) {
            visible.append(screen);
        }
    }
    return visible;
}

std::optional<QString> ScenarioSduiDocumentView::_resolveCurrentScreenId(
    const ScenarioUiRenderContext& context, const QList<Json>& visible,
    std::optional<int> localIndex) {
    if (visible.isEmpty()) return std::nullopt;
    if (context.runtimeController) {
        const Json current =
            ScenarioSduiBindings::_resolveRuntimePath(context, QStringLiteral("ui.screen"));
        const QString wanted =
            current.is_null() ? QString() : framework::json::textForm(current).trimmed();
        if (_screenIndexForId(visible, wanted) >= 0) return wanted;
    } else if (localIndex && *localIndex >= 0 && *localIndex < visible.size()) {
        // The screen picked in the switcher ranks first while nothing stores the choice.
        return _screenKey(visible[*localIndex], *localIndex);
    }
    if (context.document) {
        const QString entry = context.document->entry().value_or(QString()).trimmed();
        if (_screenIndexForId(visible, entry) >= 0) return entry;
    }
    return firstScreenText(visible.first(), {"id", "name"}).value_or(QStringLiteral("main"));
}

int ScenarioSduiDocumentView::_screenIndexForId(const QList<Json>& visible, const QString& id) {
    if (id.isEmpty()) return -1;
    for (qsizetype i = 0; i < visible.size(); ++i) {
        if (firstScreenText(visible[i], {"id", "name", "title"}) == id) return int(i);
    }
    return -1;
}

QString ScenarioSduiDocumentView::_screenKey(const Json& screen, int position) {
    return firstScreenText(screen, {"id", "name", "title"})
        .value_or(QStringLiteral("screen-%1").arg(position));
}

int ScenarioSduiDocumentView::_resolveCurrentScreenIndex(const ScenarioUiRenderContext& context,
                                                         const QList<Json>& visible,
                                                         std::optional<int> localIndex) {
    if (visible.isEmpty()) return 0;
    const bool picked = localIndex && *localIndex >= 0 && *localIndex < visible.size();
    if (!context.runtimeController && picked) return *localIndex;
    const std::optional<QString> id = _resolveCurrentScreenId(context, visible, localIndex);
    const int found = _screenIndexForId(visible, id.value_or(QString()));
    if (found >= 0) return found;
    return picked ? *localIndex : 0;
}

Json ScenarioSduiDocumentView::_resolveCurrentScreen(const ScenarioUiRenderContext& context,
                                                     const QList<Json>& visible,
                                                     std::optional<int> localIndex) {
    if (visible.isEmpty()) return Json::object();
    return visible[_resolveCurrentScreenIndex(context, visible, localIndex)];
}

ScenarioSduiDocumentView::ViewportMode ScenarioSduiDocumentView::_screenViewportMode(
    const Json& screen) {
    const QString mode = screenText(screen, "viewport").value_or(QString()).toLower();
    if (mode == u"fixed" || mode == u"locked" || mode == u"stationary") return ViewportMode::fixed;
    return ViewportMode::scroll;
}

bool ScenarioSduiDocumentView::_shouldShowComponentLibrary() const {
    if (_context.document) {
        const Json metadata = _context.document->metadata();
        const auto found = metadata.find("showComponentLibrary");
        if (found != metadata.end() && found->is_boolean() && found->get<bool>()) return true;
    }
    return _context.renderPolicy == QStringLiteral("showComponentLibrary");
}

int ScenarioSduiDocumentView::fixedViewportHeight() const {
    const QWidget* top = window();
    return top && top != this && top->height() > 0 ? top->height() : kDefaultViewportHeight;
}

QWidget* ScenarioSduiDocumentView::_buildDocumentBody(QWidget* parent, ScenarioSduiRuleMemo* memo) {
    const ScenarioUiDocument& document = *_context.document;
    const bool debug = _context.experienceMode() == ScenarioUiExperienceMode::debugPreview;
    const QList<Json> visible = _visibleScreens(_context, memo);
    const QVariant local = _nodeState.value(kLocalScreenState);
    const std::optional<int> localIndex =
        local.isValid() ? std::optional<int>(local.toInt()) : std::nullopt;
    const int screenIndex = _resolveCurrentScreenIndex(_context, visible, localIndex);
    const Json screen = visible.isEmpty() ? Json::object() : visible[screenIndex];
    const ViewportMode viewport = _screenViewportMode(screen);

    RenderParts parts;
    if (!visible.isEmpty()) {
        // The screen's index among all screens names its places.
        int documentIndex = 0;
        const QList<Json> all = document.screens();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i] == screen) {
                documentIndex = int(i);
                break;
            }
        }
        parts = _buildScreenRenderParts(parent, screen, documentIndex, memo);
    }
    if (!debug)
        return _buildProductPreviewDocumentBody(parent, !visible.isEmpty(), parts, viewport, memo);

    QWidget* switcher =
        visible.isEmpty()
            ? nullptr
            : _buildScreenSwitcher(
                  parent, visible,
                  _resolveCurrentScreenId(_context, visible, localIndex).value_or(QString()));
    QWidget* library = !document.components().isEmpty() && _shouldShowComponentLibrary()
                           ? _buildComponentLibrary(parent, memo)
                           : nullptr;
    const auto withGaps = [](QWidget* view, int above, int below) {
        auto* wrap = new QWidget(view->parentWidget());
        auto* layout = new QVBoxLayout(wrap);
        layout->setContentsMargins(0, above, 0, below);
        view->setParent(wrap);
        layout->addWidget(view);
        return wrap;
    };
    if (visible.isEmpty() && !document.layout().empty()) {
        QList<QWidget*> views{_buildDocumentHeader(parent)};
        views.append(withGaps(_buildInlineLayout(parent, document.layout(),
                                                 QStringLiteral("$.layout"), std::nullopt, memo),
                              10, 0));
        if (library) views.append(withGaps(library, 12, 0));
        return _buildDocumentContainer(parent, views);
    }
    if (!visible.isEmpty() && viewport == ViewportMode::fixed) {
        auto* frame = new QWidget(parent);
        frame->setObjectName(QStringLiteral("scenarioFixedViewport"));
        frame->setFixedHeight(fixedViewportHeight());
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(_buildDocumentContainer(
            frame, {_buildDocumentHeader(frame), withGaps(switcher, 12, 10)}));
        QList<QWidget*> middle{_buildScreenView(frame, screen, {}, parts.body, memo)};
        if (library) middle.append(withGaps(library, 12, 0));
        QScrollArea* area = scrollingPart(frame, _buildDocumentContainer(frame, middle));
        area->setObjectName(QStringLiteral("scenarioDocumentScroll"));
        layout->addWidget(area, 1);
        if (!parts.footers.isEmpty()) {
            layout->addSpacing(10);
            layout->addWidget(
                _buildDocumentContainer(frame, {_buildFixedFooterRail(frame, parts.footers)}));
        }
        return frame;
    }
    QList<QWidget*> views{_buildDocumentHeader(parent)};
    if (switcher) views.append(withGaps(switcher, 12, 10));
    if (!visible.isEmpty())
        views.append(_buildScreenView(parent, screen, parts.footers, parts.body, memo));
    if (library) views.append(withGaps(library, 12, 0));
    return _buildDocumentContainer(parent, views);
}

QWidget* ScenarioSduiDocumentView::_buildScreenView(QWidget* parent, const Json& screen,
                                                    const QList<QWidget*>& footers,
                                                    const QList<QWidget*>& body,
                                                    ScenarioSduiRuleMemo* memo, bool showHeader) {
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("scenarioScreenView"));
    if (!ScenarioSduiRuleEvaluator::evaluate(_context, screen, ScenarioSduiRequiredBehavior::hide,
                                             memo)
             .visible) {
        for (QWidget* part : body + footers) delete part;
        return view;
    }
    auto* layout = new QVBoxLayout(view);
    const bool debug = _context.experienceMode() == ScenarioUiExperienceMode::debugPreview;
    layout->setContentsMargins(0, debug ? 8 : 0, 0, 0);
    layout->setSpacing(8);
    if (showHeader) {
        const QString title =
            firstScreenText(screen, {"title", "name", "id"}).value_or(QStringLiteral("Screen"));
        layout->addWidget(Registry::_buildHeader(view, QStringLiteral("dashboard_outlined"),
                                                 screenText(screen, "description"), title));
    }
    layout->addWidget(column(view, body, 8));
    if (!footers.isEmpty()) layout->addWidget(_buildFixedFooterRail(view, footers));
    return view;
}

QWidget* ScenarioSduiDocumentView::_buildFixedFooterRail(QWidget* parent,
                                                         const QList<QWidget*>& footers) {
    if (footers.isEmpty()) return new QWidget(parent);
    const ScenarioUiStyleSpec style = styleOf(_context);
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const bool product = _context.isProductPreview();
    const qreal half = ScenarioUiStyleTokens::spaceSection(style) / 2;
    auto* rail = new ScenarioSduiCard(
        {.background = product ? scheme.surface : QColor(),
         .border = product ? ScenarioUiStyleTokens::pageDivider(scheme, style) : QColor(),
         .radius = product ? ScenarioUiStyleTokens::radiusSection(style) : 0},
        parent);
    rail->setObjectName(QStringLiteral("scenarioFooterRail"));
    auto* layout = new QVBoxLayout(rail);
    layout->setContentsMargins(0, qRound(half), 0, product ? qRound(half) : 0);
    layout->setSpacing(8);
    if (!product) {
        auto* line = new QFrame(rail);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        layout->addWidget(line);
    }
    for (QWidget* footer : footers) {
        footer->setParent(rail);
        layout->addWidget(footer);
    }
    return rail;
}

QWidget* ScenarioSduiDocumentView::_buildDocumentContainer(QWidget* parent,
                                                           const QList<QWidget*>& views) {
    QWidget* container = column(parent, views, 0);
    container->layout()->setAlignment(Qt::AlignTop);
    container->layout()->setContentsMargins(
        0, qRound(ScenarioUiStyleTokens::spaceSection(styleOf(_context))), 0, 0);
    return container;
}

QWidget* ScenarioSduiDocumentView::_buildInlineLayout(QWidget* parent, const Json& layout,
                                                      const QString& path,
                                                      const std::optional<QString>& screenId,
                                                      ScenarioSduiRuleMemo* memo) {
    const ScenarioSduiComponentContext context(Registry::_stringKeyMap(layout),
                                               _context.document->componentIndex(), 0, path,
                                               _context, screenId, memo);
    static const QSet<QString> kRegistryTypes{
        QStringLiteral("pageshell"),    QStringLiteral("page-shell"),    QStringLiteral("section"),
        QStringLiteral("surface"),      QStringLiteral("toolbar"),       QStringLiteral("hero"),
        QStringLiteral("stickyfooter"), QStringLiteral("sticky-footer"), QStringLiteral("listitem"),
        QStringLiteral("list-item")};
    const auto type = layout.find("type");
    const QString typeName = type != layout.end() && !type->is_null()
                                 ? framework::json::textForm(*type).trimmed().toLower()
                                 : QString();
    if (kRegistryTypes.contains(typeName)) return Registry::buildComponent(parent, context);
    return Registry::_buildGenericColumn(parent, context);
}

QWidget* ScenarioSduiDocumentView::_buildScreenSwitcher(QWidget* parent, const QList<Json>& visible,
                                                        const QString& currentId) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("scenarioScreenSwitcher"));
    auto* flow = new framework::FlowLayout(8, 8, row);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const Json& screen = visible[i];
        const QString label =
            firstScreenText(screen, {"title", "name", "id"}).value_or(QStringLiteral("Screen"));
        const QString value = _screenKey(screen, int(i));
        auto* chip = new ScenarioSduiChoiceChip(label, value == currentId, row);
        connect(chip, &QAbstractButton::clicked, this, [this, value, i] {
            if (ScenarioRuntimeController* controller = _context.runtimeController.data()) {
                controller->setUiValue(QStringLiteral("screen"), Json(value));
                return;
            }
            _nodeState[kLocalScreenState] = int(i);
            _dirtyAll = true;
            scheduleChanges();
        });
        flow->addWidget(chip);
    }
    return row;
}

QWidget* ScenarioSduiDocumentView::_buildComponentLibrary(QWidget* parent,
                                                          ScenarioSduiRuleMemo* memo) {
    const QList<Json> components = _context.document->components();
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("scenarioComponentLibrary"));
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toggle = new QToolButton(tile);
    toggle->setText(QStringLiteral("组件库 (%1)").arg(components.size()));
    toggle->setCheckable(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setAutoRaise(true);
    const bool expanded = _nodeState.value(kLibraryState).toBool();
    toggle->setChecked(expanded);
    toggle->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    layout->addWidget(toggle);
    auto* content = new QWidget(tile);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    for (qsizetype i = 0; i < components.size(); ++i) {
        const ScenarioSduiComponentContext context(
            components[i], _context.document->componentIndex(), 0,
            QStringLiteral("$.components[%1]").arg(i), _context, std::nullopt, memo);
        list->addWidget(Registry::buildComponent(content, context));
    }
    content->setVisible(expanded);
    layout->addWidget(content);
    connect(toggle, &QToolButton::toggled, this, [this, toggle, content](bool on) {
        _nodeState[kLibraryState] = on;
        toggle->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
        content->setVisible(on);
    });
    return tile;
}

ScenarioSduiDocumentView::RenderParts ScenarioSduiDocumentView::_buildScreenRenderParts(
    QWidget* parent, const Json& screen, int screenIndex, ScenarioSduiRuleMemo* memo) {
    RenderParts parts;
    const QString base = QStringLiteral("$.screens[%1]").arg(screenIndex);
    const std::optional<QString> screenId = screenText(screen, "id");
    const auto layout = screen.find("layout");
    if (layout != screen.end() && layout->is_object()) {
        parts.body.append(
            _buildInlineLayout(parent, *layout, base + QStringLiteral(".layout"), screenId, memo));
    } else if (layout != screen.end() && layout->is_string()) {
        // A compiled template's screen names the document's layout root instead of holding it.
        const QString name = layout->get<QString>().trimmed();
        const Json root = _context.document->layout();
        const Json* named = _context.document->resolveComponent(name);
        if (named || (name == u"layout" && !root.empty())) {
            parts.body.append(_buildInlineLayout(parent, named ? *named : root,
                                                 QStringLiteral("$.layout"), screenId, memo));
        }
    }
    if (layout != screen.end() && !layout->is_null() && !layout->is_object() &&
        !layout->is_string()) {
        const ScenarioSduiComponentContext screenContext(
            screen, _context.document->componentIndex(), 0, base, _context, screenId, memo);
        parts.body.append(
            Registry::buildValue(parent, screenContext, *layout, base + QStringLiteral(".layout")));
    }
    static const QSet<QString> kFooterNames{
        QStringLiteral("footer"),  QStringLiteral("bottom"),    QStringLiteral("toolbar"),
        QStringLiteral("actions"), QStringLiteral("bottombar"), QStringLiteral("stickyfooter")};
    const Json regions = Registry::_readRegionMap(screen);
    for (auto it = regions.begin(); it != regions.end(); ++it) {
        const QString name = framework::json::utf8Text(it.key());
        const Json region{{"id", QStringLiteral("screen-%1-region-%2").arg(screenIndex).arg(name)},
                          {"type", "region"},
                          {"title", it.key()},
                          {"value", it.value()}};
        const ScenarioSduiComponentContext context(region, _context.document->componentIndex(), 0,
                                                   base + QStringLiteral(".regions.") + name,
                                                   _context, std::nullopt, memo);
        QWidget* view = Registry::buildComponent(parent, context);
        (kFooterNames.contains(name.trimmed().toLower()) ? parts.footers : parts.body).append(view);
    }
    // The components, then the children, numbered as one list.
    std::size_t position = 0;
    for (const char* key : {"components", "children"}) {
        const auto list = screen.find(key);
        if (list == screen.end() || !list->is_array()) continue;
        for (const Json& item : *list) {
            const std::size_t at = position++;
            if (!item.is_object()) continue;
            const ScenarioSduiComponentContext context(
                item, _context.document->componentIndex(), 0,
                base + QStringLiteral(".components[%1]").arg(at), _context, screenId, memo);
            parts.body.append(Registry::buildComponent(parent, context));
        }
    }
    return parts;
}

QWidget* ScenarioSduiDocumentView::_buildProductPreviewDocumentBody(QWidget* parent, bool hasScreen,
                                                                    const RenderParts& parts,
                                                                    ViewportMode viewport,
                                                                    ScenarioSduiRuleMemo* memo) {
    const ScenarioUiDocument& document = *_context.document;
    QList<QWidget*> body = parts.body;
    if (!hasScreen && !document.layout().empty()) {
        body.append(_buildInlineLayout(parent, document.layout(), QStringLiteral("$.layout"),
                                       std::nullopt, memo));
    }
    QWidget* content = column(parent, body, 8);
    if (viewport == ViewportMode::scroll) {
        if (parts.footers.isEmpty()) return content;
        return column(parent, {content, _buildFixedFooterRail(parent, parts.footers)}, 8);
    }
    // The height the screen leaves over stays below it, also when a node inside it could grow.
    static_cast<QVBoxLayout*>(content->layout())->addStretch(1);
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("scenarioFixedViewport"));
    frame->setFixedHeight(fixedViewportHeight());
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QScrollArea* area = scrollingPart(frame, content);
    area->setObjectName(QStringLiteral("scenarioDocumentScroll"));
    layout->addWidget(area, 1);
    if (!parts.footers.isEmpty()) layout->addWidget(_buildFixedFooterRail(frame, parts.footers));
    return frame;
}

QWidget* ScenarioSduiDocumentView::_buildDocumentHeader(QWidget* parent) {
    const ScenarioUiDocument& document = *_context.document;
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("scenarioDocumentHeader"));
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QString title = document.title().value_or(QString());
    if (title.isEmpty()) title = _context.title().value_or(QString());
    QStringList line;
    if (const auto description = document.description()) line.append(*description);
    if (const auto entry = document.entry()) line.append(QStringLiteral("entry: ") + *entry);
    const std::optional<QString> subtitle =
        line.isEmpty() ? std::nullopt : std::optional<QString>(line.join(QStringLiteral(" · ")));
    layout->addWidget(
        Registry::_buildHeader(header, QStringLiteral("dashboard_outlined"), subtitle, title));
    auto* chips = new QWidget(header);
    auto* flow = new framework::FlowLayout(8, 8, chips);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(ScenarioDomainComponentRegistry::_buildChip(
        chips, QStringLiteral("screens %1").arg(document.screens().size())));
    flow->addWidget(ScenarioDomainComponentRegistry::_buildChip(
        chips, QStringLiteral("components %1").arg(document.components().size())));
    flow->addWidget(ScenarioDomainComponentRegistry::_buildChip(
        chips, QStringLiteral("layout ") +
                   (document.layout().empty() ? QStringLiteral("no") : QStringLiteral("yes"))));
    layout->addWidget(chips);
    return header;
}

}  // namespace velmora
