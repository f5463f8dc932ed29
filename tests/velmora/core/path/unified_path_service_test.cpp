#include "velmora/core/path/unified_path_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "framework/config/config.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using velmora::PlatformPaths;
using velmora::UnifiedPathService;

class UnifiedPathServiceTest : public velmora_testing::HomeDirTest {};

TEST_F(UnifiedPathServiceTest, HomeFallsBackToDriveAndPathAndIsCachedUntilCleared) {
    auto& service = UnifiedPathService::instance();
    qunsetenv("HOME");
    qputenv("HOMEPATH", "\\Users\\ann");
    service.clearCache();
    EXPECT_EQ(service.homeDirectory(), QStringLiteral("C:\\Users\\ann"));

    qunsetenv("HOMEPATH");
    service.clearCache();
    EXPECT_EQ(service.homeDirectory(), std::nullopt);
    EXPECT_EQ(service.getWritableBasePath(), QDir::currentPath());
    qputenv("HOME", path().toUtf8());
    EXPECT_EQ(service.homeDirectory(), std::nullopt);
    service.clearCache();
    EXPECT_EQ(service.homeDirectory(), path());
}

TEST_F(UnifiedPathServiceTest, RootFollowsTheNetworkWhilePlatformBaseKeepsItsFirstValue) {
    auto& service = UnifiedPathService::instance();
    framework::Config::isInternal = false;
    EXPECT_EQ(service.getAppDataRoot(), path(".local/share/velmora/external"));
    EXPECT_EQ(service.getPlatformBasePath(), path(".local/share/velmora/external"));
    framework::Config::isInternal = true;
    EXPECT_EQ(service.getAppDataRoot(), path(".local/share/velmora/internal"));
    EXPECT_EQ(service.getPlatformBasePath(), path(".local/share/velmora/external"));
    EXPECT_EQ(service.getSkillDirectory(), path(".local/share/velmora/external/system/skills"));
    EXPECT_EQ(service.getSystemPluginsDir(), path(".local/share/velmora/internal/system/plugins"));
    service.clearCache();
    EXPECT_EQ(service.getPlatformBasePath(), path(".local/share/velmora/internal"));
}

TEST_F(UnifiedPathServiceTest, TheRootFollowsAnAbsoluteXdgDataHome) {
    auto& service = UnifiedPathService::instance();
    framework::Config::isInternal = true;
    qputenv("XDG_DATA_HOME", path("xdg").toUtf8());
    service.clearCache();
    EXPECT_EQ(service.getAppDataRoot(), path("xdg/velmora/internal"));
    EXPECT_EQ(service.getAccountDatabasePath("7"), path("xdg/velmora/internal/accounts/7/7_v3.db"));
    // A relative value is not a base the format allows: the home's folder serves.
    qputenv("XDG_DATA_HOME", "relative/share");
    service.clearCache();
    EXPECT_EQ(service.getAppDataRoot(), path(".local/share/velmora/internal"));
    qunsetenv("XDG_DATA_HOME");
    service.clearCache();
    EXPECT_EQ(service.getAppDataRoot(), path(".local/share/velmora/internal"));
}

TEST_F(UnifiedPathServiceTest, AccountLocationsLieUnderTheAccountDirectory) {
    auto& service = UnifiedPathService::instance();
    const QString account = appDataRoot() + QStringLiteral("/accounts/42");
    EXPECT_EQ(service.getAccountDatabasePath(QStringLiteral("42")),
              account + QStringLiteral("/42_v3.db"));
    EXPECT_EQ(service.getKnowledgeBaseDir(QStringLiteral("42"), QStringLiteral("kb1")),
              account + QStringLiteral("/kbs/kb1"));
    EXPECT_EQ(service.getAccountProfileDir(QStringLiteral("42")),
              account + QStringLiteral("/.profile"));
    EXPECT_FALSE(QFileInfo::exists(account));
    EXPECT_EQ(PlatformPaths::clientDirName(0), QStringLiteral("client_0"));
    EXPECT_EQ(PlatformPaths::clientDirName(-5), QStringLiteral("client_0"));
    EXPECT_EQ(PlatformPaths::clientDirName(12), QStringLiteral("client_12"));
}

TEST_F(UnifiedPathServiceTest, InitializingAnAccountCreatesItsFoldersAndListsEvenUnwritableOnes) {
    auto& service = UnifiedPathService::instance();
    const QString skills = service.getAccountSkillsDir(QStringLiteral("7"));
    ASSERT_TRUE(QDir().mkpath(skills));
    QFile::setPermissions(skills, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFileInfo(skills).isWritable();  // root may write anyway

    const auto directories = service.initializeAccountDirectories(QStringLiteral("7"));
    QStringList keys;
    for (const auto& [key, dir] : directories) {
        keys << key;
        if (key != QLatin1String("skillsDir")) {
            EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
        }
    }
    EXPECT_EQ(keys, QStringList({"accountDir", "profileDir", "pluginsDir", "agentsDir", "skillsDir",
                                 "scenariosDir", "workspaceDir", "knowledgeBasesDir", "clientsDir",
                                 "globalCacheDir"}));
    EXPECT_EQ(service.ensureDirectoryExists(skills), writable);
    EXPECT_FALSE(QFileInfo::exists(skills + QStringLiteral("/.write_test")));
    QFile::setPermissions(skills,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
