#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace velmora {

struct ScenarioModuleDefinition;
struct ScenarioUiRenderContext;

// A native view of one fixed scenario module.
class ScenarioModuleRenderer {
public:
    virtual ~ScenarioModuleRenderer() = default;
    virtual QString moduleId() const = 0;
    virtual QWidget* build(QWidget* parent, const ScenarioUiRenderContext& context,
                           const ScenarioModuleDefinition& definition) const = 0;
};

// The process-wide table from module ids to native renderers, and the routing of module-bound
// scenarios: a native view, an error panel, or null when the layout-document renderer draws the
// scenario. UI thread; no locking.
class ScenarioModuleRuntimeRegistry {
public:
    // Registers the built-in renderers when the table is empty.
    static void initialize();
    // Under the renderer's trimmed module id, replacing an earlier one.
    static void registerRenderer(std::shared_ptr<const ScenarioModuleRenderer> renderer);
    // The renderer of the trimmed id; null for a blank or unknown id.
    static const ScenarioModuleRenderer* find(const QString& moduleId);
    // The scenario's module binding, else the document's: null without one or for a module
    // drawn by layout documents; the error panel for an unknown module or a native module
    // without a renderer; else the module's native view.
    static QWidget* build(QWidget* parent, const ScenarioUiRenderContext& context);
};

}  // namespace velmora
