#include "velmora/core/tool/tool_context.h"

#include "framework/core/json/json_text_form.h"
#include "velmora/core/vfs/vfs_context.h"

namespace velmora {

std::optional<QString> ToolContext::executionId() const {
    if (!extra.is_object()) return std::nullopt;
    const auto it = extra.find("executionId");
    if (it == extra.end() || it->is_null()) return std::nullopt;
    return framework::json::textForm(*it);
}

bool ToolContext::hasVFS() const { return vfsContext && vfsContext->isInitialized(); }

ToolContext ToolContext::copyWith(std::shared_ptr<VFSContext> vfs) const {
    ToolContext copy = *this;
    if (vfs) copy.vfsContext = std::move(vfs);
    return copy;
}

}  // namespace velmora
