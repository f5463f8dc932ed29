#include <gtest/gtest.h>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "velmora/core/vfs/reserved_directory_names.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_context_manager.h"
#include "velmora/core/vfs/vfs_exception.h"
#include "velmora/core/vfs/vfs_path_transformer.h"
#include "velmora/core/vfs/vfs_path_utils.h"

namespace {

using testing_support::runTask;
using velmora::VFSPathUtils;

TEST(VFSPathUtilsTest, ParsesTheFourSchemesAndNothingElse) {
    EXPECT_TRUE(VFSPathUtils::isVirtualPath("skill://s/a"));
    EXPECT_FALSE(VFSPathUtils::isVirtualPath("murn://x"));
    EXPECT_FALSE(VFSPathUtils::isVirtualPath("Workspace://x"));
    const auto external = VFSPathUtils::parseVirtualPath("external://docs");
    ASSERT_TRUE(external);
    EXPECT_EQ(external->value("scheme"), "external");
    EXPECT_EQ(external->value("id"), "docs");
    EXPECT_EQ(external->value("path"), "");
    EXPECT_EQ(VFSPathUtils::getRelativePath("skill://s/a/b.md"), "a/b.md");
    EXPECT_EQ(VFSPathUtils::getRelativePath("workspace://x/y"), "x/y");
    EXPECT_EQ(VFSPathUtils::parseVirtualPath("murn://x"), std::nullopt);
    EXPECT_EQ(VFSPathUtils::getRelativePath("/plain"), "");
    EXPECT_EQ(VFSPathUtils::workspacePath("/a/b"), "workspace://a/b");
    EXPECT_EQ(VFSPathUtils::workspacePath(""), "workspace://");
    EXPECT_TRUE(velmora::ReservedDirectoryNames::isReadOnlyInputPath("/archived/x"));
    EXPECT_FALSE(velmora::ReservedDirectoryNames::isInboxPath("inboxes"));
}

TEST(VFSExceptionTest, TextNamesTheVirtualAndThePhysicalPath) {
    EXPECT_STREQ(
        velmora::VFSAccessDeniedException("Access denied", "workspace://../x", "/x").what(),
        "VFSException: Access denied (virtual: workspace://../x) (physical: /x)");
    EXPECT_STREQ(velmora::VFSInvalidPathException("Unknown path scheme: a://b", "a://b").what(),
                 "VFSException: Unknown path scheme: a://b (virtual: a://b)");
}

TEST(VFSPathTransformerTest, SanitizesOnlyTextsThatLookLikePhysicalPaths) {
    velmora::VFSContext context("c", velmora::VFSPolicy::session(), "/home/ann/ws");
    context.registerExternalDir("docs", "/home/ann/docs", "", "Docs", true);
    const velmora::VFSPathTransformer transformer(context);
    EXPECT_EQ(transformer.sanitize("see /home/ann/ws/a.txt and /home/ann/docs/b.pdf"),
              "see workspace:///a.txt and external://docs//b.pdf");
    velmora::VFSContext onDriveE("c", velmora::VFSPolicy::session(), "E:\\ws");
    EXPECT_EQ(velmora::VFSPathTransformer(onDriveE).sanitize("E:\\ws\\a.txt"), "E:\\ws\\a.txt");
    EXPECT_TRUE(transformer.containsPhysicalPaths("C:\\Users\\ann"));
    EXPECT_TRUE(transformer.containsPhysicalPaths("D:\\data"));
    EXPECT_FALSE(transformer.containsPhysicalPaths("/Users/ann"));
}

class VFSContextManagerTest : public testing_support::TempDirTest {};

TEST_F(VFSContextManagerTest, PromptSectionDescribesTheWorkspaceAndGrantedFolders) {
    velmora::VFSContextManager manager;
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_EQ(manager.getAIPromptExtension(), "");
    auto context = runTask(manager.initializeForSession("s1", path("new/ws")));
    EXPECT_TRUE(manager.isInitialized());
    EXPECT_EQ(context->workspaceRoot(), path("new/ws"));
    const QString prompt = manager.getAIPromptExtension();
    EXPECT_TRUE(prompt.startsWith("## 虚拟文件系统\n\n"));
    EXPECT_TRUE(prompt.endsWith("临时缓存目录，用于存储临时文件 |\n\n\n\n"));
    context->registerExternalDir("docs", path("d"), "参考资料", "Docs", true);
    EXPECT_TRUE(manager.getAIPromptExtension().endsWith(
        "#### 外部目录\n\n以下是用户授权访问的外部目录：\n\n- `external://docs/` (只读) - "
        "参考资料\n\n\n"));
    manager.dispose();
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_FALSE(context->isInitialized());
}

}  // namespace
