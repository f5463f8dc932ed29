#include "velmora/core/path/path_resolver.h"

#include <gtest/gtest.h>

#include "support/run_task.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using testing_support::runTask;
using velmora::PathResolver;
using velmora::ResolvedPath;

class PathResolverTest : public velmora_testing::HomeDirTest {};

TEST_F(PathResolverTest, TheMurnSchemeResolverIsTheLastOneRegistered) {
    auto& resolver = PathResolver::instance();
    EXPECT_FALSE(resolver.schemeResolver(PathResolver::kMurnScheme));
    const auto fake = [](const QString& folder) {
        return [folder](QString path) -> QCoro::Task<ResolvedPath> {
            if (!path.startsWith("murn://"))
                throw std::runtime_error("Cannot resolve: " + path.toStdString());
            co_return ResolvedPath{path, folder, path, true};
        };
    };
    resolver.registerSchemeResolver(fake("/first"));
    resolver.registerSchemeResolver(fake("/agents/a1"));
    const ResolvedPath resolved =
        runTask(resolver.schemeResolver(PathResolver::kMurnScheme)("murn://notes.md"));
    EXPECT_EQ(resolved.physicalPath, "/agents/a1");
    EXPECT_TRUE(resolved.isSandboxed);
    EXPECT_EQ(resolved.toString(),
              "ResolvedPath(virtual: murn://notes.md, physical: /agents/a1, type: "
              "PathType.workspace)");
    EXPECT_EQ(resolved.toJson()["requiredPermission"], "none");
    EXPECT_FALSE(resolver.schemeResolver("skill://"));
}

TEST_F(PathResolverTest, ExternalDirectoriesKeepOneEntryPerIdInRegistrationOrder) {
    auto& resolver = PathResolver::instance();
    const QDateTime at = QDateTime::fromString("2025-03-01T09:30:00.000", Qt::ISODateWithMs);
    resolver.registerExternalDirectory({"a", "A", "/a", at, true});
    resolver.registerExternalDirectory({"b", "B", "/b", at, false});
    resolver.registerExternalDirectory({"a", "A2", "/a2", at, true});
    const auto directories = resolver.externalDirectories();
    ASSERT_EQ(directories.size(), 2);
    EXPECT_EQ(directories[0].physicalPath, "/a2");
    const framework::Json json = directories[0].toJson();
    EXPECT_EQ(json["registeredAt"], "2025-03-01T09:30:00.000");
    EXPECT_EQ(velmora::PathExternalDirectory::fromJson(json), directories[0]);
    EXPECT_THROW(velmora::PathExternalDirectory::fromJson({{"id", "x"}}), framework::JsonTypeError);
}

}  // namespace
