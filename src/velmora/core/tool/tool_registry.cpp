#include "velmora/core/tool/tool_registry.h"

#include <algorithm>

#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/tool/tool_logging.h"

namespace velmora {

void ToolRegistry::registerTool(std::shared_ptr<ToolDefinition> tool) {
    const QString id = tool->id();
    auto taken = std::find_if(_tools.begin(), _tools.end(),
                              [&id](const auto& entry) { return entry.first == id; });
    if (taken != _tools.end()) {
        qCWarning(lcVelmoraTool).noquote() << "Tool already registered: " + id + ", replacing";
        taken->second = std::move(tool);
    } else {
        _tools.emplace_back(id, std::move(tool));
    }
    qCInfo(lcVelmoraTool).noquote() << "✅ Registered tool: " + id;
}

void ToolRegistry::unregisterTool(const QString& toolId) {
    const auto removed =
        std::erase_if(_tools, [&toolId](const auto& entry) { return entry.first == toolId; });
    if (removed > 0) qCInfo(lcVelmoraTool).noquote() << "🗑️ Unregistered tool: " + toolId;
}

std::shared_ptr<ToolDefinition> ToolRegistry::getTool(const QString& toolId) const {
    for (const auto& [id, tool] : _tools)
        if (id == toolId) return tool;
    return nullptr;
}

bool ToolRegistry::hasTool(const QString& toolId) const { return getTool(toolId) != nullptr; }

QList<std::shared_ptr<ToolDefinition>> ToolRegistry::tools() const {
    QList<std::shared_ptr<ToolDefinition>> out;
    for (const auto& entry : _tools) out.append(entry.second);
    return out;
}

QList<std::shared_ptr<ToolDefinition>> ToolRegistry::toolsNamed(
    const QList<QString>& toolIds) const {
    QList<std::shared_ptr<ToolDefinition>> out;
    for (const auto& [id, tool] : _tools)
        if (toolIds.contains(id)) out.append(tool);
    return out;
}

void ToolRegistry::clear() {
    const int count = this->count();
    _tools.clear();
    qCInfo(lcVelmoraTool).noquote() << "🗑️ Cleared " + QString::number(count) + " tools";
}

}  // namespace velmora
