#include "velmora/widgets/scenario/modules/inquiry_copilot_module_renderer.h"

#include "velmora/widgets/scenario/modules/inquiry_copilot_module_view.h"
#include "velmora/widgets/scenario/scenario_module_runtime_error_panel.h"
#include "velmora/widgets/scenario/scenario_ui_render_context.h"

namespace velmora {

QString InquiryCopilotModuleRenderer::moduleId() const { return QStringLiteral("inquiry-copilot"); }

QWidget* InquiryCopilotModuleRenderer::build(QWidget* parent,
                                             const ScenarioUiRenderContext& context,
                                             const ScenarioModuleDefinition& definition) const {
    if (!context.runtimeController) {
        return new ScenarioModuleRuntimeErrorPanel(
            QStringLiteral("模块运行时不可用"),
            QStringLiteral("辅助问诊模块需要 ScenarioRuntimeController 才能渲染。"),
            QStringLiteral("请确认当前页面通过 ScenarioRuntimePage 打开，并已完成运行时初始化。"),
            parent);
    }
    return new InquiryCopilotModuleView(context, definition, parent);
}

}  // namespace velmora
