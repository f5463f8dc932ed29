#pragma once

#include "velmora/core/tool/tool_definition.h"

namespace quintarel {

using framework::Json;

// The "memory" tool: reads and curates the active Murn's MEMORY.md and USER.md through the
// MurnAssetStore of the global service locator, looked up on every call. Its own scan and
// capacity checks come first so the model learns why a write was refused; a write the store
// refused or failed is answered as not written. Every answer is a plain result in Chinese.
// UI thread.
class MemoryTool : public velmora::ToolDefinition {
public:
    static constexpr qsizetype kMemoryCapacity = 2200;
    static constexpr qsizetype kUserCapacity = 1375;

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    // Throws framework::JsonTypeError for an "action", "content" or "target" that is no text.
    bool validateParameters(const Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;
};

}  // namespace quintarel
