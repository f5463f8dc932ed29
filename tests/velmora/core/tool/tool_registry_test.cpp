#include "velmora/core/tool/tool_registry.h"

#include <gtest/gtest.h>

#include "velmora/core/tool/tool_definition.h"

namespace {

using framework::Json;

class NamedTool : public velmora::ToolDefinition {
public:
    NamedTool(QString id, QString description)
        : _id(std::move(id)), _description(std::move(description)) {}
    QString id() const override { return _id; }
    QString description() const override { return _description; }
    Json inputSchema() const override { return Json{{"type", "object"}}; }
    bool validateParameters(const Json&) const override { return true; }
    QCoro::Task<velmora::ToolExecutionResult> execute(Json, velmora::ToolContext) override {
        co_return velmora::ToolExecutionResult::success(_id, _id);
    }

private:
    QString _id;
    QString _description;
};

QStringList idsOf(const QList<std::shared_ptr<velmora::ToolDefinition>>& tools) {
    QStringList ids;
    for (const auto& tool : tools) ids.append(tool->id() + ":" + tool->description());
    return ids;
}

TEST(ToolRegistryTest, KeepsRegistrationOrderAndReplacesInPlace) {
    velmora::ToolRegistry registry;
    registry.registerTool(std::make_shared<NamedTool>("a", "1"));
    registry.registerTool(std::make_shared<NamedTool>("b", "1"));
    registry.registerTool(std::make_shared<NamedTool>("c", "1"));
    registry.registerTool(std::make_shared<NamedTool>("a", "2"));
    EXPECT_EQ(idsOf(registry.tools()), (QStringList{"a:2", "b:1", "c:1"}));

    EXPECT_EQ(idsOf(registry.toolsNamed({"c", "a", "missing"})), (QStringList{"a:2", "c:1"}));
    EXPECT_TRUE(registry.toolsNamed({}).isEmpty());

    registry.unregisterTool("b");
    EXPECT_FALSE(registry.hasTool("b"));
    EXPECT_EQ(registry.count(), 2);
    registry.clear();
    EXPECT_EQ(registry.count(), 0);
}

}  // namespace
