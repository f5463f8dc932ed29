#include "quintarel/core/murn/murn_plugin_installer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "devserver/zip_writer.h"
#include "support/dev_server_fixture.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/support/hostile_archives.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using velmora_testing::treeOf;

// A manifest the plug-in loader accepts.
const QByteArray kManifest = R"({"name": "p", "version": "1.0.0", "description": "d"})";

// The installer against the stand-in's package host: real downloads into real plug-in folders.
class MurnPluginInstallerTest : public testing_support::DevServerTest {
protected:
    QString root() const { return dir.filePath("murns/m1/plugins"); }
    MurnPluginInstallResult install(const QString& name, std::optional<QString> digest,
                                    const QString& pluginId,
                                    velmora::PackageInstallPipeline::Options options = {}) {
        MurnPluginInstaller installer(root(), std::move(options));
        return runTask(installer.installFromUrl(server->packageUrl(name), digest, pluginId));
    }
    // Installs a seeded hub archive with the digest the host publishes.
    MurnPluginInstallResult installSeeded(const QString& id) {
        const QString file = id + ".zip";
        return install(file, server->packages().sha256(file), id);
    }
    QString put(const QString& name, const QList<QPair<QString, QByteArray>>& entries) {
        server->packages().put(name, devserver::zipOf(entries));
        return server->packages().sha256(name);
    }

    QTemporaryDir dir;
};

TEST_F(MurnPluginInstallerTest, InstallsTheArchiveAtItsTopOrInItsOneFolder) {
    struct Case {
        QString id;
        QStringList tree;
    };
    const QList<Case> cases = {
        {"root-plugin", {"agents", "agents/root-agent.md", "plugin.json"}},
        {"wrapped-plugin", {"agents", "agents/wrapped-agent.md", "plugin.json"}},
        {"beside-plugin",
         {"agents", "agents/beside-agent.md", "extra", "extra/notes.md", "plugin.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const MurnPluginInstallResult result = installSeeded(c.id);
        ASSERT_TRUE(result.success) << result.error.value_or("").toStdString();
        EXPECT_EQ(result.installedPath, root() + "/" + c.id);
        EXPECT_EQ(treeOf(root() + "/" + c.id), c.tree);
    }
    EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"beside-plugin", "root-plugin", "wrapped-plugin"}))
        << "no staging or backup is left";
}

TEST_F(MurnPluginInstallerTest, TheDigestIsRequiredAndComparedInAnyCase) {
    const QString file = "upper-digest-plugin.zip";
    const QString digest = server->packages().sha256(file);
    EXPECT_TRUE(install(file, digest.toUpper(), "upper").success);

    for (const std::optional<QString>& none :
         {std::optional<QString>(), std::optional(QString())}) {
        const MurnPluginInstallResult refused = install("undigested-plugin.zip", none, "bare");
        EXPECT_FALSE(refused.success);
        EXPECT_TRUE(refused.error->startsWith(
            "Installation failed: MurnPluginInstallerException: Package digest required"))
            << refused.error->toStdString();
    }
    EXPECT_TRUE(server->http().requestsTo("/pkg/undigested-plugin.zip").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root() + "/bare"));

    const QString wrong(64, u'0');
    const MurnPluginInstallResult mismatch = install(file, wrong, "upper");
    EXPECT_EQ(mismatch.error,
              "Installation failed: MurnPluginInstallerException: SHA256 "
              "mismatch: expected=" +
                  wrong + " actual=" + digest);
    EXPECT_TRUE(QFile::exists(root() + "/upper/agents/upper-agent.md")) << "the old copy stays";
}

TEST_F(MurnPluginInstallerTest, ReinstallReplacesTheWholeTreeAndAMissingEntryFileFails) {
    const QString first = put("p.zip", {{"plugin.json", kManifest}, {"agents/old.md", "old"}});
    ASSERT_TRUE(install("p.zip", first, "p").success);
    const QString second = put("p.zip", {{"plugin.json", kManifest}, {"agents/new.md", "new"}});
    ASSERT_TRUE(install("p.zip", second, "p").success);
    EXPECT_EQ(treeOf(root() + "/p"), (QStringList{"agents", "agents/new.md", "plugin.json"}));

    const QString deep = put("deep.zip", {{"top/inner/plugin.json", kManifest}});
    const MurnPluginInstallResult missing = install("deep.zip", deep, "p");
    EXPECT_EQ(missing.error,
              "Installation failed: MurnPluginInstallerException: plugin.json not found in zip");
    EXPECT_EQ(treeOf(root() + "/p"), (QStringList{"agents", "agents/new.md", "plugin.json"}));

    // A manifest the loader refuses installs nothing the registry could not load, and says why.
    const QString missingKeys = "plugin.json needs name or pluginId, version and description";
    const std::pair<QByteArray, QString> manifests[] = {
        {"{}", missingKeys},
        {R"({"name": "p", "version": "1.0.0"})", missingKeys},
        {"not json", "plugin.json: [json.exception.parse_error.101] parse error at line 1"},
    };
    for (const auto& [manifest, why] : manifests) {
        SCOPED_TRACE(manifest.toStdString());
        const QString bad = put("bad.zip", {{"plugin.json", manifest}, {"agents/bad.md", "bad"}});
        const MurnPluginInstallResult refused = install("bad.zip", bad, "p");
        EXPECT_FALSE(refused.success);
        EXPECT_TRUE(refused.error->startsWith(
            "Installation failed: MurnPluginInstallerException: Invalid plugin format: " + why))
            << refused.error->toStdString();
        EXPECT_EQ(treeOf(root() + "/p"), (QStringList{"agents", "agents/new.md", "plugin.json"}));
    }
}

TEST_F(MurnPluginInstallerTest, HostileArchivesLeaveThePreviousPluginWhole) {
    const QString digest = put("p.zip", {{"plugin.json", kManifest}, {"agents/a.md", "kept"}});
    ASSERT_TRUE(install("p.zip", digest, "p").success);
    velmora::PackageInstallPipeline::Options small;
    small.archiveLimits = velmora_testing::kSmallArchiveLimits;
    velmora_testing::expectEveryHostileArchiveRefused(
        dir.filePath("work"), root(),
        [&](const QString& zip) {
            const QString name = QFileInfo(zip).fileName();
            server->packages().put(name, testing_support::contentOf(zip));
            const auto result = install(name, server->packages().sha256(name), "p", small);
            return result.success ? QStringLiteral("<succeeded>") : result.error.value_or("");
        },
        [](const velmora_testing::HostileArchive& row, const QString& error) {
            EXPECT_TRUE(error.startsWith("Installation failed: MurnPluginInstallerException: "))
                << error.toStdString();
            EXPECT_TRUE(error.contains(row.message)) << error.toStdString();
        });
    EXPECT_EQ(testing_support::contentOf(root() + "/p/agents/a.md"), "kept");
}

TEST_F(MurnPluginInstallerTest, DownloadsStopAtTheCapAndAStall) {
    const qint64 cap = 104'857'600;
    const QString sizeText = "104857600";
    struct Case {
        const char* label;
        qint64 size;
        devserver::PackageDelivery delivery;
        bool sizeRefused;
    };
    const QList<Case> cases = {
        {"exactly the cap", cap, devserver::PackageDelivery::contentLength, false},
        {"one byte over", cap + 1, devserver::PackageDelivery::contentLength, true},
        {"one byte over, chunked", cap + 1, devserver::PackageDelivery::chunked, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server->packages().putGenerated("big.zip", c.size, c.delivery);
        const auto result = install("big.zip", server->packages().sha256("big.zip"), "big");
        EXPECT_FALSE(result.success) << "generated bytes are no archive";
        EXPECT_EQ(result.error->contains(sizeText), c.sizeRefused) << result.error->toStdString();
    }
    velmora::PackageInstallPipeline::Options quick;
    quick.downloadLimits.inactivity = std::chrono::milliseconds(300);
    server->packages().putGenerated("stalled.zip", 1000, devserver::PackageDelivery::stall);
    const auto stalled = install("stalled.zip", QString(64, u'a'), "big", quick);
    EXPECT_FALSE(stalled.success);
    EXPECT_FALSE(QFileInfo::exists(root() + "/big"));
}

TEST_F(MurnPluginInstallerTest, UnsafeIdsAreRefusedBeforeAnythingHappens) {
    MurnPluginInstaller installer(root());
    testing_support::LogCapture logs;
    for (const QString id : {"", ".", "..", "a/b", "a\\b"}) {
        SCOPED_TRACE(id.toStdString());
        const auto result =
            runTask(installer.installFromUrl(server->packageUrl("root-plugin.zip"),
                                             server->packages().sha256("root-plugin.zip"), id));
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(
            result.error->startsWith("Installation failed: MurnPluginInstallerException: "
                                     "Invalid plugin id"));
        EXPECT_FALSE(installer.uninstallPlugin(id));
    }
    EXPECT_TRUE(server->http().requestsTo("/pkg/root-plugin.zip").isEmpty());
    EXPECT_TRUE(treeOf(root()).isEmpty());
}

TEST_F(MurnPluginInstallerTest, UninstallRemovesAFolderOrOnlyALink) {
    ASSERT_TRUE(installSeeded("root-plugin").success);
    MurnPluginInstaller installer(root());
    EXPECT_TRUE(installer.uninstallPlugin("root-plugin"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/root-plugin"));

    testing_support::LogCapture logs;
    EXPECT_FALSE(installer.uninstallPlugin("root-plugin"));
    EXPECT_TRUE(logs.contains("MurnPluginInstaller: plugin directory not found: "));

    const QString outside = dir.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside + "/agents"));
    testing_support::writeFile(outside + "/plugin.json", "{}");
    ASSERT_TRUE(QFile::link(outside, root() + "/linked"));
    EXPECT_TRUE(installer.uninstallPlugin("linked"));
    EXPECT_FALSE(QFileInfo(root() + "/linked").isSymLink());
    EXPECT_TRUE(QFile::exists(outside + "/plugin.json")) << "a link is never followed";
}

}  // namespace
}  // namespace quintarel
