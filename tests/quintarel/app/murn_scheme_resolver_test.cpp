#include "quintarel/app/murn_scheme_resolver.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/platform/service_locator.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/support/locator_registration.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace quintarel {
namespace {

using testing_support::runTask;

class MurnSchemeResolverTest : public testing_support::TempDirTest {};

TEST_F(MurnSchemeResolverTest, MapsAMurnPathAndRefusesOneNamingNoMurn) {
    EXPECT_THROW(runTask(resolveMurnPath("murn://m/memory/MEMORY.md")), std::runtime_error)
        << "no personal agents signed in";
    quintarel_testing::LocatorRegistration<MurnDirectoryService> directory(
        std::make_shared<MurnDirectoryService>(path()));
    runTask(directory.instance->initializeMurnDirectories("m"));
    const velmora::ResolvedPath resolved = runTask(resolveMurnPath("murn://m/memory/MEMORY.md"));
    EXPECT_EQ(resolved.physicalPath, directory.instance->murnMemoryFilePath("m"));
    EXPECT_EQ(resolved.virtualPath, "murn://m/memory/MEMORY.md");
    EXPECT_EQ(resolved.originalPath, "murn://m/memory/MEMORY.md");
    EXPECT_TRUE(resolved.isSandboxed);
    EXPECT_FALSE(resolved.exists);
    try {
        runTask(resolveMurnPath("murn:///etc/passwd"));
        ADD_FAILURE() << "a path naming no Murn resolved";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot resolve: murn:///etc/passwd");
    }
}

}  // namespace
}  // namespace quintarel
