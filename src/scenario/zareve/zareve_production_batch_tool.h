#pragma once

#include <QPointer>

#include "velmora/core/tool/tool_definition.h"

namespace scenario {

using framework::Json;

class ZareveProductionBatchRecorder;

// "zareve_record_production_page": records the model's relevance review of one real search page
// in the current production batch and answers the next permitted action.
class ZareveRecordProductionPageTool : public velmora::ToolDefinition {
public:
    explicit ZareveRecordProductionPageTool(ZareveProductionBatchRecorder* recorder);
    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;

private:
    QPointer<ZareveProductionBatchRecorder> _recorder;
};

}  // namespace scenario
