#include "quintarel/tools/personal_agent_tools.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "quintarel/support/locator_registration.h"
#include "support/run_task.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/permission_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"

namespace quintarel {
namespace {

TEST(PersonalAgentToolsTest, EveryToolManagerOffersTheThreeAfterTheCoreTools) {
    const quintarel_testing::LocatorRegistration<velmora::PersonalAgentToolFactory> factory(
        std::make_shared<velmora::PersonalAgentToolFactory>(personalAgentToolFactory()));
    velmora::ToolManager manager(std::make_shared<velmora::TodoListStore>(),
                                 std::make_shared<velmora::WorkspaceStore>());
    velmora::PermissionStore permissions;
    manager.setPermissionStore(&permissions);
    testing_support::runTask(manager.initialize());
    QStringList ids;
    for (const auto& tool : manager.toolRegistry().tools()) ids.append(tool->id());
    EXPECT_EQ(ids.mid(ids.indexOf("memory"), 5),
              (QStringList{"memory", "skill_manage", "session_search", "read_transcript",
                           "read_document_baseline"}));

    const velmora::ToolExecutionResult outside =
        testing_support::runTask(manager.executeTool("memory", {{"action", "read"}}, {}));
    EXPECT_EQ(outside.title(), "记忆功能不可用") << "no asset store is registered";
}

}  // namespace
}  // namespace quintarel
