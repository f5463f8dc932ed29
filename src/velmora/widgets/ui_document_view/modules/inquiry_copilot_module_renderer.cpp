#include "velmora/widgets/ui_document_view/modules/inquiry_copilot_module_renderer.h"

#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/modules/inquiry_copilot_module_view.h"
#include "velmora/widgets/ui_document_view/modules/scenario_module_runtime_error_panel.h"

namespace velmora {

QString InquiryCopilotModuleRenderer::moduleId() const { return QStringLiteral("inquiry-copilot"); }

QWidget* InquiryCopilotModuleRenderer::build(QWidget* parent,
                                             const ScenarioUiRenderContext& context,
                                             const ScenarioModuleDefinition& definition) const {
    if (!context.runtimeController) {
        qCInfo(lcVelmoraWidgets)
            << "inquiry-copilot module built without a "
               "ScenarioRuntimeController; it runs only on ScenarioRuntimePage";
        return new ScenarioModuleRuntimeErrorPanel(
            QStringLiteral("模块运行时不可用"), QStringLiteral("辅助问诊只能在场景运行页中使用。"),
            QStringLiteral("请从场景运行页打开当前场景后再试。"), parent);
    }
    return new InquiryCopilotModuleView(context, definition, parent);
}

}  // namespace velmora
