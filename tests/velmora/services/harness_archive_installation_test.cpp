#include "velmora/services/harness_archive_installation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <exception>
#include <map>

#include "framework/config/config.h"
#include "support/dev_server_fixture.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/package/package_temp_folder.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/scenario/scenario_installer.h"
#include "velmora/services/harness_package_directories.h"
#include "velmora/services/harness_tenant.h"
#include "velmora/support/failing_rename.h"
#include "velmora/support/hostile_archives.h"
#include "velmora/support/package_zip_builder.h"

namespace velmora {
namespace {

using testing_support::contentOf;
using testing_support::runTask;
using velmora_testing::FailingRename;
using velmora_testing::RawZipEntry;
using velmora_testing::rawZipOf;
using velmora_testing::treeOf;
using velmora_testing::writeArchive;

// The error text of a task that must fail.
template <class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<succeeded>");
}

class HarnessArchiveInstallationTest : public testing_support::DevServerTest {
protected:
    QString path(const QString& relative) const { return _dir.filePath(relative); }
    QString kbs() const { return path("system/m1/kbs"); }

    QString kbArchive(const QString& name, const QByteArray& content) {
        const QString file = path("archives/" + name + ".zip");
        writeArchive(file, rawZipOf({RawZipEntry{"guide/", "", 040755},
                                     RawZipEntry{"guide/index.md", content}}));
        return file;
    }

    QString install(HarnessArchiveInstallation& installation, const QString& archive,
                    const QString& version) {
        return runTask(
            installation.installKbFromArchive(archive, "kb1", kbs(), version, std::nullopt));
    }

private:
    QTemporaryDir _dir;
};

TEST(HarnessPackageDirectories, FollowTenantAndLanguage) {
    const HarnessPackageDirectories tenant("/data/system", "m1");
    EXPECT_EQ(tenant.plugins(4), "/data/system/m1/en/plugins");
    EXPECT_EQ(tenant.skills(4), "/data/system/m1/en/skills");
    EXPECT_EQ(tenant.scenarios(0), "/data/system/m1/zh/scenarios");
    EXPECT_EQ(tenant.kbs(), "/data/system/m1/kbs");
    const HarnessPackageDirectories none("/data/system", "");
    EXPECT_EQ(none.plugins(4), "/data/system/plugins");
    EXPECT_EQ(none.kbs(), "/data/system/kbs");
}

TEST(HarnessPathTenant, UnsafeCodesFallBackToTheDefaultTenant) {
    framework::Config::defaultMerchant = "demo";
    testing_support::LogCapture log;
    const struct {
        const char* merchant;
        const char* expected;
    } rows[] = {{"m1", "m1"},   {"", "demo"},   {"../x", "demo"}, {"a/b", "demo"},
                {"..", "demo"}, {"c:", "demo"}, {"a\\b", "demo"}};
    for (const auto& row : rows) {
        EXPECT_EQ(harnessPathTenant(row.merchant), row.expected) << row.merchant;
    }
    EXPECT_TRUE(log.contains("../x"));
    framework::Config::defaultMerchant = "../up";
    EXPECT_EQ(harnessPathTenant("../x"), "");
    framework::Config::defaultMerchant.clear();
}

TEST_F(HarnessArchiveInstallationTest, EveryVersionHasItsFolderAndAReinstallReplacesItWhole) {
    HarnessArchiveInstallation installation;
    EXPECT_EQ(install(installation, kbArchive("v120", "one"), "1.2.0"), kbs() + "/kb1/1.2.0");
    writeArchive(path("archives/v130.zip"), rawZipOf({RawZipEntry{"other.md", "three"}}));
    install(installation, path("archives/v130.zip"), "1.3.0");
    EXPECT_EQ(contentOf(kbs() + "/kb1/1.2.0/guide/index.md"), "one");
    EXPECT_EQ(contentOf(kbs() + "/kb1/1.3.0/other.md"), "three");

    writeArchive(path("archives/again.zip"), rawZipOf({RawZipEntry{"fresh.md", "again"}}));
    install(installation, path("archives/again.zip"), "1.2.0");
    EXPECT_EQ(treeOf(kbs() + "/kb1"),
              (QStringList{"1.2.0", "1.2.0/fresh.md", "1.3.0", "1.3.0/other.md"}));
    EXPECT_TRUE(QFile::exists(path("archives/again.zip")));
}

TEST_F(HarnessArchiveInstallationTest, UnsafeIdsAndVersionsFailBeforeAnythingHappens) {
    server->packages().put("kb.zip", "bytes");
    const struct {
        const char* kbId;
        const char* version;
        const char* message;
    } rows[] = {
        {"a/b", "1.0", "Invalid argument (kbId): KB id is not a safe directory name"},
        {".", "1.0", "Invalid argument (kbId): KB id is not a safe directory name"},
        {"..", "1.0", "Invalid argument (kbId): KB id is not a safe directory name"},
        {"a\\b", "1.0", "Invalid argument (kbId): KB id is not a safe directory name"},
        {"", "1.0", "Invalid argument (kbId): KB id is not a safe directory name"},
        {"kb1", "1.0/x", "Invalid argument (version): KB version is not a safe directory name"},
        {"kb1", "..", "Invalid argument (version): KB version is not a safe directory name"},
    };
    HarnessArchiveInstallation installation;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kbId);
        EXPECT_EQ(failureOf(installation.installKbFromUrl(row.kbId, kbs(),
                                                          server->packageUrl("kb.zip"), row.version,
                                                          server->packages().sha256("kb.zip"))),
                  row.message);
        const QString supplied = kbArchive("supplied", "x");
        models::HarnessArchiveProvider provider = [supplied](models::HarnessPackageKind, QString,
                                                             QString) -> QCoro::Task<QString> {
            co_return supplied;
        };
        std::function<QCoro::Task<QString>(QString)> action = [&installation, &row,
                                                               this](QString file) {
            return installation.installKbFromArchive(file, row.kbId, kbs(), row.version,
                                                     QString(64, u'a'));
        };
        EXPECT_EQ(failureOf(HarnessArchiveInstallation::withSuppliedArchive<QString>(
                      provider, models::HarnessPackageKind::kb, row.kbId, "unused", action)),
                  row.message);
        EXPECT_FALSE(QFile::exists(supplied));
    }
    EXPECT_TRUE(server->http().requestsTo("/pkg/kb.zip").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(kbs()));
}

TEST_F(HarnessArchiveInstallationTest, HostileArchivesLeaveThePreviousVersionAndNoStaging) {
    HarnessArchiveInstallation::Options options;
    options.archiveLimits = velmora_testing::kSmallArchiveLimits;
    HarnessArchiveInstallation installation(options);
    install(installation, kbArchive("previous", "previous"), "1.0");
    velmora_testing::expectEveryHostileArchiveRefused(
        path("kb"), kbs(),
        [&](const QString& archive) {
            return failureOf(
                installation.installKbFromArchive(archive, "kb1", kbs(), "1.0", std::nullopt));
        },
        [](const velmora_testing::HostileArchive& row, const QString& error) {
            EXPECT_TRUE(error.contains(row.message)) << error.toStdString();
            if (row.fault == PackageArchiveFault::traversal ||
                row.fault == PackageArchiveFault::absolutePath) {
                EXPECT_TRUE(error.startsWith("Invalid argument (entryName): "))
                    << error.toStdString();
            }
        });
    EXPECT_EQ(contentOf(kbs() + "/kb1/1.0/guide/index.md"), "previous");
}

TEST_F(HarnessArchiveInstallationTest, AFailedSwapRestoresThePreviousVersion) {
    HarnessArchiveInstallation plain;
    install(plain, kbArchive("previous", "previous"), "1.0");
    for (const int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        HarnessArchiveInstallation::Options options;
        options.files = std::make_shared<FailingRename>(failing);
        HarnessArchiveInstallation installation(options);
        EXPECT_EQ(failureOf(installation.installKbFromArchive(kbArchive("next", "next"), "kb1",
                                                              kbs(), "1.0", std::nullopt)),
                  "rename refused");
        EXPECT_EQ(treeOf(kbs()),
                  (QStringList{"kb1", "kb1/1.0", "kb1/1.0/guide", "kb1/1.0/guide/index.md"}));
        EXPECT_EQ(contentOf(kbs() + "/kb1/1.0/guide/index.md"), "previous");
    }
}

// A first version that fails takes back the folders made for it, and only those.
TEST_F(HarnessArchiveInstallationTest, AFailedFirstInstallLeavesNoEmptyFolder) {
    const QString refusedArchive = path("archives/link.zip");
    writeArchive(refusedArchive, rawZipOf({RawZipEntry{"guide/index.md", "x"},
                                           RawZipEntry{"guide/link", "/etc", 0120777}}));
    const struct {
        const char* label;
        bool kbsExists;
        int failingRename;  // 0: the archive is refused
    } rows[] = {
        {"refused archive, no knowledge bases yet", false, 0},
        {"refused archive beside another knowledge base", true, 0},
        {"failed swap beside another knowledge base", true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        QDir(kbs()).removeRecursively();
        if (row.kbsExists) {
            HarnessArchiveInstallation plain;
            runTask(plain.installKbFromArchive(kbArchive("other", "other"), "kb0", kbs(), "1.0",
                                               std::nullopt));
        }
        const QStringList before = treeOf(kbs());
        HarnessArchiveInstallation::Options options;
        if (row.failingRename > 0)
            options.files = std::make_shared<FailingRename>(row.failingRename);
        HarnessArchiveInstallation installation(options);
        const QString archive = row.failingRename > 0 ? kbArchive("next", "next") : refusedArchive;
        EXPECT_NE(failureOf(installation.installKbFromArchive(archive, "kb2", kbs(), "1.0",
                                                              std::nullopt)),
                  "<succeeded>");
        EXPECT_EQ(QFileInfo::exists(kbs()), row.kbsExists);
        if (row.kbsExists) {
            EXPECT_EQ(treeOf(kbs()), before);
        }
    }
}

TEST_F(HarnessArchiveInstallationTest, DownloadsAreCheckedAgainstTheirDigestAndRemoved) {
    writeArchive(path("served.zip"), rawZipOf({RawZipEntry{"index.md", "served"}}));
    server->packages().put("kb.zip", contentOf(path("served.zip")));
    server->packages().put("tampered.zip", contentOf(path("served.zip")));
    server->packages().publishWrongDigest("tampered.zip");
    HarnessArchiveInstallation installation;
    auto leftovers = [] {
        return QDir(PackageTempFolder::path()).entryList({"harness_kb_*"}, QDir::Files);
    };

    EXPECT_EQ(
        failureOf(installation.installKbFromUrl("kb1", kbs(), server->packageUrl("tampered.zip"),
                                                "1.0", server->packages().sha256("tampered.zip"))),
        "Package digest mismatch: expected " + server->packages().sha256("tampered.zip") +
            ", got " + server->packages().sha256("kb.zip"));
    EXPECT_FALSE(QFileInfo::exists(kbs()));
    EXPECT_EQ(failureOf(installation.installKbFromUrl("kb1", kbs(), server->packageUrl("kb.zip"),
                                                      "1.0", "")),
              "Package digest required");
    EXPECT_EQ(server->http().requestsTo("/pkg/kb.zip").size(), 0);

    const QString installed =
        runTask(installation.installKbFromUrl("kb1", kbs(), server->packageUrl("kb.zip"), "1.0",
                                              server->packages().sha256("kb.zip").toUpper()));
    EXPECT_EQ(contentOf(installed + "/index.md"), "served");
    EXPECT_TRUE(leftovers().isEmpty());

    const QString supplied = path("supplied.zip");
    QFile::copy(path("served.zip"), supplied);
    EXPECT_TRUE(failureOf(installation.installKbFromArchive(supplied, "kb2", kbs(), "1.0",
                                                            QString(64, u'0')))
                    .startsWith("Package digest mismatch: expected 000"));
    EXPECT_FALSE(QFileInfo::exists(kbs() + "/kb2"));
}

QByteArray scenarioFile(const QByteArray& id, const QByteArray& version) {
    return "---\nid: " + id + "\nversion: " + version + "\nname: " + id + "\n---\nBody\n";
}

TEST_F(HarnessArchiveInstallationTest, ScenarioPackagesMustHoldExactlyTheRequestedScenario) {
    const QString scenarios = path("system/m1/en/scenarios");
    HarnessArchiveInstallation::Options options;
    options.archiveLimits = velmora_testing::kSmallArchiveLimits;
    HarnessArchiveInstallation installation(options);
    writeArchive(path("s1.zip"),
                 rawZipOf({RawZipEntry{"s1/SCENARIO.md", scenarioFile("s1", "1.0.0")},
                           RawZipEntry{"s1/ui/layout.json", "{}"}}));
    EXPECT_EQ(runTask(installation.installScenarioFromArchive(path("s1.zip"), "s1", scenarios,
                                                              "1.0.0", std::nullopt)),
              scenarios + "/s1");
    const QStringList before = treeOf(scenarios);

    const struct {
        const char* label;
        QList<RawZipEntry> entries;
        const char* version;
        QString error;
    } rows[] = {
        {"another version",
         {{"s1/SCENARIO.md", scenarioFile("s1", "2.0.0")}},
         "1.5.0",
         "Installed package does not contain s1@1.5.0"},
        {"a foreign scenario beside it",
         {{"s1/SCENARIO.md", scenarioFile("s1", "2.0.0")},
          {"s2/SCENARIO.md", scenarioFile("s2", "1.0.0")}},
         "2.0.0",
         "Scenario package holds other scenarios: s2"},
        {"only scenario.json",
         {{"s1/scenario.json", R"({"id": "s1", "version": "2.0.0"})"}},
         "2.0.0",
         "Installed package does not contain s1@2.0.0"},
        {"climbing entry",
         {{"../x", "x"}},
         "2.0.0",
         "ScenarioInstallerException: ZIP 包含越界路径: ../x"},
        {"rooted entry",
         {{"/abs", "x"}},
         "2.0.0",
         "ScenarioInstallerException: ZIP 包含非法绝对路径: /abs"},
        {"link entry",
         {{"s1/SCENARIO.md", scenarioFile("s1", "2.0.0")}, {"s1/l", "/etc", 0120777}},
         "2.0.0",
         "ScenarioInstallerException: ZIP 包含链接或特殊文件: s1/l"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        writeArchive(path("bad.zip"), rawZipOf(row.entries));
        EXPECT_EQ(failureOf(installation.installScenarioFromArchive(
                      path("bad.zip"), "s1", scenarios, row.version, std::nullopt)),
                  row.error);
        EXPECT_EQ(treeOf(scenarios), before);
    }
    // The scenario installer words every refusal itself; the FIFO and hard-link cases cannot be
    // written into a ZIP, so the table has no rows for them.
    velmora_testing::expectEveryHostileArchiveRefused(
        path("scenario"), scenarios,
        [&](const QString& archive) {
            return failureOf(installation.installScenarioFromArchive(archive, "s1", scenarios,
                                                                     "2.0.0", std::nullopt));
        },
        [](const velmora_testing::HostileArchive& row, const QString& error) {
            const QString exception = QStringLiteral("ScenarioInstallerException: ");
            if (row.fault == PackageArchiveFault::limits) {
                EXPECT_EQ(error, exception + "ZIP 超出解压上限（8 个条目，65536 字节）");
                return;
            }
            const std::map<PackageArchiveFault, QString> wording = {
                {PackageArchiveFault::absolutePath, "ZIP 包含非法绝对路径: "},
                {PackageArchiveFault::traversal, "ZIP 包含越界路径: "},
                {PackageArchiveFault::linkOrSpecial, "ZIP 包含链接或特殊文件: "},
                {PackageArchiveFault::notUtf8, "ZIP 条目名称不是 UTF-8: "},
                {PackageArchiveFault::duplicateName, "ZIP 包含重复条目: "},
            };
            EXPECT_TRUE(error.startsWith(
                exception + (wording.contains(row.fault) ? wording.at(row.fault) : QString())))
                << error.toStdString();
        });
    EXPECT_EQ(contentOf(scenarios + "/s1/SCENARIO.md"), scenarioFile("s1", "1.0.0"));
    EXPECT_TRUE(QDir(PackageTempFolder::path()).entryList({"scenario_extract_*"}).isEmpty());
}

// A root that gives no scenario says why, and the log names the file.
TEST_F(HarnessArchiveInstallationTest, TheScenarioInstallerReportsRootsWithoutADefinition) {
    const QByteArray tooDeep = QByteArray(framework::json::kMaxNesting + 1, '[') +
                               QByteArray(framework::json::kMaxNesting + 1, ']');
    const struct {
        const char* label;
        const char* file;
        QByteArray text;
        QString why;
        QString logged;
    } rows[] = {
        {"only scenario.json", "scenario.json", "{}",
         "：未找到 SCENARIO.md（scenario.json 不单独安装）", "no scenario in "},
        {"only scenario.json, nested too deep", "scenario.json", "{\"ui\":" + tooDeep + "}",
         "：未找到 SCENARIO.md（scenario.json 不单独安装）；scenario.json: nested deeper than 64 "
         "levels",
         "scenario.json: nested deeper than 64 levels"},
        {"front matter nested too deep", "SCENARIO.md",
         "---\nid: s1\nversion: 1\nname: s1\nui: " + tooDeep + "\n---\nBody\n",
         "：Failed to load scenario file " + path("package/s1/SCENARIO.md") +
             ": YAML nesting deeper than 64 levels",
         "Failed to load scenario file " + path("package/s1/SCENARIO.md")},
    };
    ScenarioInstaller installer(path("scenarios"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        QDir(path("package")).removeRecursively();
        testing_support::writeFile(path("package/s1/") + row.file, row.text);
        testing_support::LogCapture log;
        const ScenarioInstallationResult result =
            runTask(installer.installFromDirectory(path("package")));
        EXPECT_EQ(result.error,
                  "安装失败: ScenarioInstallerException: 包内未能解析到有效 Scenario" + row.why +
                      " (at " + path("package/s1") + ")");
        EXPECT_TRUE(log.contains(row.logged)) << log.lines().join("\n").toStdString();
    }

    // A layout file the reader refuses installs the scenario without it, and the log says which.
    QDir(path("package")).removeRecursively();
    testing_support::writeFile(path("package/s1/SCENARIO.md"), scenarioFile("s1", "1.0.0"));
    testing_support::writeFile(path("package/s1/ui/layout.json"), "{\"a\":" + tooDeep + "}");
    testing_support::LogCapture log;
    const ScenarioInstallationResult layout =
        runTask(installer.installFromDirectory(path("package")));
    ASSERT_TRUE(layout.success) << layout.error.value_or("").toStdString();
    EXPECT_FALSE(layout.scenarios.first().ui);
    EXPECT_TRUE(log.contains("Scenario file left unread: " + path("package/s1/ui/layout.json") +
                             ": nested deeper than 64 levels"))
        << log.lines().join("\n").toStdString();
    EXPECT_EQ(runTask(installer.installFromDirectory(path("nowhere"))).error,
              "文件夹不存在: " + path("nowhere"));
    EXPECT_EQ(runTask(installer.installFromZip(path("nowhere.zip"))).error,
              "ZIP 文件不存在: " + path("nowhere.zip"));
}

}  // namespace
}  // namespace velmora
