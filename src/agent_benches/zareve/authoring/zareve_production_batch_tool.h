#pragma once

#include <QPointer>
#include <memory>

#include "velmora/core/tool/tool_definition.h"

namespace agent_benches {

using framework::Json;

class ZareveProductionBatchRecorder;
class ZareveSourceProviderRouter;

// "zareve_record_production_page": records the model's relevance review of one real search page
// in the current production batch and answers the next permitted action. Only references that a
// fetch of `fetches` returned, with that digest, are taken.
class ZareveRecordProductionPageTool : public velmora::ToolDefinition {
public:
    ZareveRecordProductionPageTool(ZareveProductionBatchRecorder* recorder,
                                   std::shared_ptr<const ZareveSourceProviderRouter> fetches);
    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;

private:
    QPointer<ZareveProductionBatchRecorder> _recorder;
    std::shared_ptr<const ZareveSourceProviderRouter> _fetches;
};

}  // namespace agent_benches
