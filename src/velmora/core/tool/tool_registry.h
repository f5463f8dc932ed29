#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace velmora {

class ToolDefinition;

// Tools by id, in registration order; one tool per id. UI thread only.
class ToolRegistry {
public:
    // A tool under an id already taken replaces it in its place (with a warning).
    void registerTool(std::shared_ptr<ToolDefinition> tool);
    void unregisterTool(const QString& toolId);
    std::shared_ptr<ToolDefinition> getTool(const QString& toolId) const;
    bool hasTool(const QString& toolId) const;
    QList<std::shared_ptr<ToolDefinition>> tools() const;
    int count() const { return int(_tools.size()); }
    // The tools the ids name, in registration order.
    QList<std::shared_ptr<ToolDefinition>> toolsNamed(const QList<QString>& toolIds) const;
    void clear();

private:
    std::vector<std::pair<QString, std::shared_ptr<ToolDefinition>>> _tools;
};

}  // namespace velmora
