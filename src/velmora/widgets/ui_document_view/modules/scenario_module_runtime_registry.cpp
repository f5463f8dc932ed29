#include "velmora/widgets/ui_document_view/modules/scenario_module_runtime_registry.h"

#include <QHash>

#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/modules/scenario_module_registry.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/modules/inquiry_copilot_module_renderer.h"
#include "velmora/widgets/ui_document_view/modules/scenario_module_runtime_error_panel.h"

namespace velmora {

namespace {

QHash<QString, std::shared_ptr<const ScenarioModuleRenderer>>& moduleRendererTable() {
    static QHash<QString, std::shared_ptr<const ScenarioModuleRenderer>> table;
    return table;
}

std::optional<ScenarioModuleBinding> moduleBindingOf(const ScenarioUiRenderContext& context) {
    if (context.scenario && context.scenario->module) return context.scenario->module;
    if (context.document) return context.document->typedModuleBinding();
    return std::nullopt;
}

}  // namespace

void ScenarioModuleRuntimeRegistry::initialize() {
    if (!moduleRendererTable().isEmpty()) return;
    registerRenderer(std::make_shared<InquiryCopilotModuleRenderer>());
}

void ScenarioModuleRuntimeRegistry::registerRenderer(
    std::shared_ptr<const ScenarioModuleRenderer> renderer) {
    if (!renderer) return;
    const QString id = renderer->moduleId().trimmed();
    if (id.isEmpty()) return;
    moduleRendererTable().insert(id, std::move(renderer));
}

const ScenarioModuleRenderer* ScenarioModuleRuntimeRegistry::find(const QString& moduleId) {
    initialize();
    const QString id = moduleId.trimmed();
    if (id.isEmpty()) return nullptr;
    const auto found = moduleRendererTable().constFind(id);
    return found == moduleRendererTable().cend() ? nullptr : found->get();
}

QWidget* ScenarioModuleRuntimeRegistry::build(QWidget* parent,
                                              const ScenarioUiRenderContext& context) {
    initialize();
    const std::optional<ScenarioModuleBinding> binding = moduleBindingOf(context);
    if (!binding || binding->moduleId.trimmed().isEmpty()) return nullptr;
    const ScenarioModuleDefinition* definition = ScenarioModuleRegistry::find(binding->moduleId);
    if (!definition) {
        qCWarning(lcVelmoraWidgets).noquote()
            << "scenario module" << binding->moduleId << "is not in ScenarioModuleRegistry";
        return new ScenarioModuleRuntimeErrorPanel(
            QStringLiteral("模块不可用"), QStringLiteral("当前场景用到的模块不存在。"),
            QStringLiteral("请更新场景资源后再试。"), parent);
    }
    if (definition->rendererKind != ScenarioModuleRendererKind::nativeStrovel) return nullptr;
    if (const ScenarioModuleRenderer* renderer = find(definition->id))
        return renderer->build(parent, context, *definition);
    qCWarning(lcVelmoraWidgets).noquote()
        << "scenario module has no native renderer: moduleId=" + definition->id +
               ", rendererKind=" + scenarioModuleRendererKindName(definition->rendererKind);
    return new ScenarioModuleRuntimeErrorPanel(
        QStringLiteral("模块运行时缺失"),
        QStringLiteral("模块“") + definition->name + QStringLiteral("”暂时无法在此处显示。"),
        QStringLiteral("请更新应用后再试。"), parent);
}

}  // namespace velmora
