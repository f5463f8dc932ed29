#pragma once

#include <QPointer>

#include "velmora/core/tool/tool_definition.h"

namespace agent_benches {

using framework::Json;

class ZareveBenchDraftController;
class ZareveProductionBatchRecorder;

// "zareve_validate_draft": reads a delivery strictly; saves and opens nothing.
class ZareveValidateDraftTool : public velmora::ToolDefinition {
public:
    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;
};

// "deliver_zareve_draft": opens a delivery as the bench's unsaved draft once the production batch
// allows it, else tells the model to continue the batch.
class DeliverZareveDraftTool : public velmora::ToolDefinition {
public:
    DeliverZareveDraftTool(ZareveBenchDraftController* drafts,
                           ZareveProductionBatchRecorder* recorder);
    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;

private:
    QPointer<ZareveBenchDraftController> _drafts;
    QPointer<ZareveProductionBatchRecorder> _recorder;
};

}  // namespace agent_benches
