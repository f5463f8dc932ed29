#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include "framework/core/json/json.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"

class QVBoxLayout;

namespace velmora {

class ScenarioSduiComponentContext;
class ScenarioSduiNodeHost;
class ScenarioSduiRuleMemo;

// Lays out an app document: the current screen with its body and footer rail (or the top-level
// layout when no screen is visible) and, in the workbench view, the document header, the screen
// switcher and the component library. With a runtime controller, each change of its state
// rebuilds, once per event-loop turn, only the outermost nodes that read a changed key; a reset,
// a change of a key the view itself read (such as "screen") or of a whole map the view read
// rebuilds everything. UI thread.
class ScenarioSduiDocumentView : public QWidget {
    Q_OBJECT
public:
    enum class ViewportMode { scroll, fixed };

    ScenarioSduiDocumentView(ScenarioUiRenderContext context, QWidget* parent = nullptr);
    ~ScenarioSduiDocumentView() override;

    const ScenarioUiRenderContext& renderContext() const { return _context; }

    // State that must outlive rebuilds (selections, local indexes), by node path.
    QVariant nodeState(const QString& path) const { return _nodeState.value(path); }
    void setNodeState(const QString& path, const QVariant& value) { _nodeState[path] = value; }

    // A widget that outlives rebuilds of its node (a recorder with its state), by node path:
    // a rebuild takes it back and places it in the new tree.
    QWidget* takeKeptWidget(const QString& path);
    void keepWidget(const QString& path, QWidget* widget) { _keptWidgets[path] = widget; }

    // Applies the pending changes now instead of at the next event-loop turn.
    void applyPendingChanges();
    // A node built with reads of the controller, which the view rebuilds when they change.
    void _adoptHost(ScenarioSduiNodeHost* host);

    // The document's screens whose own rules leave them visible, in order.
    static QList<framework::Json> _visibleScreens(const ScenarioUiRenderContext& context,
                                                  ScenarioSduiRuleMemo* memo);
    // The screen named by the UI state entry "screen" (with a controller; without one the
    // switcher's local choice), else by the entry, else the first; within the visible screens.
    static int _resolveCurrentScreenIndex(const ScenarioUiRenderContext& context,
                                          const QList<framework::Json>& visible,
                                          std::optional<int> localIndex);
    // The current screen's id: the UI state's "screen" (with a controller) or the switcher's
    // pick (without one), else the entry, when they name a visible screen; else the first
    // visible screen's id, else its name, else "main". None without visible screens.
    static std::optional<QString> _resolveCurrentScreenId(const ScenarioUiRenderContext& context,
                                                          const QList<framework::Json>& visible,
                                                          std::optional<int> localIndex);
    // The first visible screen whose id, else name, else title is `id`; -1 for none.
    static int _screenIndexForId(const QList<framework::Json>& visible, const QString& id);
    // What names a screen's chip: its id, else name, else title, else "screen-" and position.
    static QString _screenKey(const framework::Json& screen, int position);
    static framework::Json _resolveCurrentScreen(const ScenarioUiRenderContext& context,
                                                 const QList<framework::Json>& visible,
                                                 std::optional<int> localIndex);
    static ViewportMode _screenViewportMode(const framework::Json& screen);
    bool _shouldShowComponentLibrary() const;

private:
    struct RenderParts {
        QList<QWidget*> body;
        QList<QWidget*> footers;
    };

    void build();
    void scheduleChanges();
    QWidget* _buildDocumentBody(QWidget* parent, ScenarioSduiRuleMemo* memo);
    QWidget* _buildScreenView(QWidget* parent, const framework::Json& screen,
                              const QList<QWidget*>& footers, const QList<QWidget*>& body,
                              ScenarioSduiRuleMemo* memo, bool showHeader = true);
    QWidget* _buildFixedFooterRail(QWidget* parent, const QList<QWidget*>& footers);
    QWidget* _buildDocumentContainer(QWidget* parent, const QList<QWidget*>& views);
    QWidget* _buildInlineLayout(QWidget* parent, const framework::Json& layout, const QString& path,
                                const std::optional<QString>& screenId, ScenarioSduiRuleMemo* memo);
    QWidget* _buildScreenSwitcher(QWidget* parent, const QList<framework::Json>& visible,
                                  const QString& currentId);
    QWidget* _buildComponentLibrary(QWidget* parent, ScenarioSduiRuleMemo* memo);
    RenderParts _buildScreenRenderParts(QWidget* parent, const framework::Json& screen,
                                        int screenIndex, ScenarioSduiRuleMemo* memo);
    QWidget* _buildProductPreviewDocumentBody(QWidget* parent, bool hasScreen,
                                              const RenderParts& parts, ViewportMode viewport,
                                              ScenarioSduiRuleMemo* memo);
    QWidget* _buildDocumentHeader(QWidget* parent);
    // The height a fixed viewport takes: the window's, as the chat list is unbounded.
    int fixedViewportHeight() const;

    ScenarioUiRenderContext _context;
    QVBoxLayout* _layout;
    QWidget* _body = nullptr;
    QHash<QString, QVariant> _nodeState;
    QHash<QString, QPointer<QWidget>> _keptWidgets;
    // What the view read outside every node host; a change there rebuilds everything.
    ScenarioSduiReadLog _ownReads;
    QList<QPointer<ScenarioSduiNodeHost>> _hosts;
    QSet<QString> _dirtyForm;
    QSet<QString> _dirtyUi;
    bool _dirtyAll = false;
    bool _scheduled = false;
};

}  // namespace velmora
