#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <optional>

#include "support/dev_server_fixture.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/package/package_temp_folder.h"
#include "velmora/core/plugin/plugin_installer.h"
#include "velmora/core/skills/skill_installer.h"
#include "velmora/services/harness_installed_artifact_verifier.h"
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

QByteArray pluginJson(const QByteArray& name, const QByteArray& version = "1.0.0") {
    return R"({"name": ")" + name + R"(", "version": ")" + version +
           R"(", "description": "Notes"})";
}

const QByteArray kSkill = "---\nname: writer\ndescription: Writes\n---\nBody\n";

// The staged check the sync passes: the verifier's check under the installation name.
PackageInstallChecks verifiedAs(models::HarnessPackageKind kind, QString id, QString version) {
    PackageInstallChecks checks;
    checks.verifyStaged = [kind, id, version](const QString& staging,
                                              const QString& name) -> std::optional<QString> {
        const auto integrity =
            HarnessInstalledArtifactVerifier::checkPackage(kind, id, staging, name, version);
        if (integrity == HarnessArtifactIntegrity::valid) return std::nullopt;
        return harnessArtifactIntegrityName(integrity);
    };
    return checks;
}

QStringList temporaries() {
    return QDir(PackageTempFolder::path())
        .entryList({"plugin_*", "skill_*"}, QDir::AllEntries | QDir::Hidden);
}

class PackageInstallersTest : public testing_support::DevServerTest {
protected:
    QString path(const QString& relative) const { return _dir.filePath(relative); }
    QString plugins() const { return path("plugins"); }
    QString skills() const { return path("skills"); }

    QString archive(const QString& name, const QList<RawZipEntry>& entries) {
        const QString file = path("archives/" + name + ".zip");
        writeArchive(file, rawZipOf(entries));
        return file;
    }

    PluginInstallationResult installPlugin(const QString& zip, PackageInstallChecks checks = {},
                                           PackageInstallPipeline::Options options = {}) {
        PluginInstaller installer(plugins(), std::move(options));
        return runTask(installer.installFromZip(zip, std::move(checks)));
    }

private:
    QTemporaryDir _dir;
};

TEST_F(PackageInstallersTest, InstallPackagesAtTheRootUnderOneFolderOrOneLevelDown) {
    const struct {
        const char* label;
        QList<RawZipEntry> entries;
    } rows[] = {
        {"root",
         {{"plugin.json", pluginJson("notes")}, {"agents/helper.md", "---\nname: h\n---\n"}}},
        {"one top folder", {{"notes-1.0/plugin.json", pluginJson("notes")}}},
        {"one level down", {{"README.txt", "read me"}, {"pkg/plugin.json", pluginJson("notes")}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const PluginInstallationResult result = installPlugin(archive("p", row.entries));
        ASSERT_TRUE(result.success) << result.error.value_or("").toStdString();
        EXPECT_EQ(result.installPath, plugins() + "/notes");
        EXPECT_EQ(result.package->id, "notes");
        EXPECT_EQ(result.toString(), "PluginInstallationResult(success: true, plugin: notes)");
        EXPECT_EQ(treeOf(plugins()).filter("plugin.json"), QStringList{"notes/plugin.json"});
        EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(", ").toStdString();
    }

    SkillInstaller skillInstaller(skills());
    for (const QString& name : {QStringLiteral("SKILL.md"), QStringLiteral("writer/SKILL.md")}) {
        const SkillInstallationResult result =
            runTask(skillInstaller.installFromZip(archive("s", {{name.toUtf8(), kSkill}})));
        ASSERT_TRUE(result.success) << result.error.value_or("").toStdString();
        EXPECT_EQ(result.installPath, skills() + "/writer");
        EXPECT_EQ(contentOf(skills() + "/writer/SKILL.md"), kSkill);
        EXPECT_EQ(result.package->name, "writer");
        EXPECT_EQ(result.toString(), "SkillInstallationResult(success: true, skill: writer)");
    }
}

TEST_F(PackageInstallersTest, RefusedPackagesLeaveThePreviousInstallAlone) {
    ASSERT_TRUE(installPlugin(archive("previous", {{"plugin.json", pluginJson("notes")}})).success);
    const QStringList before = treeOf(plugins());
    const struct {
        const char* label;
        QList<RawZipEntry> entries;
        QString error;
    } rows[] = {
        {"name with a slash",
         {{"plugin.json", pluginJson("a/b")}},
         "Invalid plugin installation name (at a/b)"},
        {"name ..",
         {{"plugin.json", pluginJson("..")}},
         "Invalid plugin installation name (at ..)"},
        {"name with a line feed",
         {{"plugin.json", pluginJson("a\\nb")}},
         "Invalid plugin installation name (at a\nb)"},
        {"name with a tab",
         {{"plugin.json", pluginJson("a\\tb")}},
         "Invalid plugin installation name (at a\tb)"},
        {"no description",
         {{"plugin.json", R"({"name": "notes", "version": "1"})"}},
         "Invalid plugin format: plugin.json needs name or pluginId, version and description"},
        {"manifest nested too deep",
         {{"plugin.json", R"({"name": "notes", "version": "1", "description": "d", "x": )" +
                              QByteArray(framework::json::kMaxNesting, '[') + "1" +
                              QByteArray(framework::json::kMaxNesting, ']') + "}"}},
         "Invalid plugin format: plugin.json: nested deeper than 64 levels"},
        {"manifest no JSON",
         {{"plugin.json", R"({"name": "notes",)"}},
         "Invalid plugin format: plugin.json: "},
        {"no plugin.json",
         {{"a/b/plugin.json", pluginJson("notes")}, {"x.txt", "x"}},
         "plugin.json not found in directory"},
        {"a link inside",
         {{"plugin.json", pluginJson("notes")}, {"secret", "/etc", 0120777}},
         "ZIP contains a link or special file (at secret)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const PluginInstallationResult result = installPlugin(archive("bad", row.entries));
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.error->startsWith("Installation failed: PluginInstallerException: "))
            << result.error->toStdString();
        EXPECT_TRUE(result.error->contains(row.error)) << result.error->toStdString();
        EXPECT_EQ(treeOf(plugins()), before);
        EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(", ").toStdString();
    }

    PackageInstallPipeline::Options small;
    small.archiveLimits = velmora_testing::kSmallArchiveLimits;
    // Each installer names itself in the failure; the extractor's text follows.
    auto refusedAs = [](const QString& exception) {
        return [exception](const velmora_testing::HostileArchive& row, const QString& error) {
            EXPECT_TRUE(error.startsWith("Installation failed: " + exception +
                                         ": Failed to extract zip file: "))
                << error.toStdString();
            EXPECT_TRUE(error.contains(row.message)) << error.toStdString();
        };
    };
    velmora_testing::expectEveryHostileArchiveRefused(
        path("plugin"), plugins(),
        [&](const QString& zip) {
            return installPlugin(zip, {}, small).error.value_or("<succeeded>");
        },
        refusedAs("PluginInstallerException"));

    SkillInstaller previousSkill(skills());
    ASSERT_TRUE(
        runTask(previousSkill.installFromZip(archive("skill", {{"SKILL.md", kSkill}}))).success);
    SkillInstaller smallSkills(skills(), small);
    velmora_testing::expectEveryHostileArchiveRefused(
        path("skill"), skills(),
        [&](const QString& zip) {
            return runTask(smallSkills.installFromZip(zip)).error.value_or("<succeeded>");
        },
        refusedAs("SkillInstallerException"));
    EXPECT_EQ(contentOf(skills() + "/writer/SKILL.md"), kSkill);

    const PluginInstallationResult missing = installPlugin(path("absent.zip"));
    EXPECT_EQ(missing.error,
              "Installation failed: PluginInstallerException: Zip file not found (at " +
                  path("absent.zip") + ")");
    EXPECT_EQ(missing.installPath, std::nullopt);
    SkillInstaller skillInstaller(skills());
    const SkillInstallationResult noFrontMatter =
        runTask(skillInstaller.installFromZip(archive("s", {{"SKILL.md", "just text"}})));
    EXPECT_TRUE(noFrontMatter.error->contains("Invalid SKILL.md format"));
    EXPECT_EQ(noFrontMatter.toString(),
              "SkillInstallationResult(success: false, error: " + *noFrontMatter.error + ")");
    EXPECT_EQ(missing.toString(),
              "PluginInstallationResult(success: false, error: " + *missing.error + ")");
}

TEST_F(PackageInstallersTest, AStagedCopyThatWouldNotVerifyNeverReplacesTheInstall) {
    ASSERT_TRUE(installPlugin(archive("previous", {{"plugin.json", pluginJson("notes")}})).success);
    const QByteArray byIdOnly = R"({"pluginId": "notes", "version": "2.0.0", "description": "d"})";
    const PluginInstallationResult result =
        installPlugin(archive("byid", {{"plugin.json", byIdOnly}}),
                      verifiedAs(models::HarnessPackageKind::plugin, "notes", "2.0.0"));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.verificationFailure, "identityMismatch");
    EXPECT_EQ(contentOf(plugins() + "/notes/plugin.json"), pluginJson("notes"));

    SkillInstaller skillInstaller(skills());
    auto checks = verifiedAs(models::HarnessPackageKind::skill, "reader", "1.0");
    const SkillInstallationResult otherName =
        runTask(skillInstaller.installFromZip(archive("s", {{"SKILL.md", kSkill}}), checks));
    EXPECT_EQ(otherName.verificationFailure, "missingEntryFile");
    EXPECT_FALSE(QFileInfo::exists(skills() + "/writer"));
}

TEST_F(PackageInstallersTest, AFailedSwapRestoresThePreviousInstall) {
    ASSERT_TRUE(installPlugin(archive("previous", {{"plugin.json", pluginJson("notes")}})).success);
    for (const int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        PackageInstallPipeline::Options options;
        options.files = std::make_shared<FailingRename>(failing);
        const PluginInstallationResult result = installPlugin(
            archive("next", {{"plugin.json", pluginJson("notes", "2.0.0")}}), {}, options);
        EXPECT_TRUE(result.error->contains("Atomic plugin replacement failed: rename refused"))
            << result.error->toStdString();
        EXPECT_EQ(treeOf(plugins()), (QStringList{"notes", "notes/plugin.json"}));
        EXPECT_EQ(contentOf(plugins() + "/notes/plugin.json"), pluginJson("notes"));
    }
    SkillInstaller previousSkill(skills());
    ASSERT_TRUE(
        runTask(previousSkill.installFromZip(archive("skill", {{"SKILL.md", kSkill}}))).success);
    const QByteArray nextSkill = "---\nname: writer\ndescription: Writes more\n---\nNew\n";
    for (const int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        PackageInstallPipeline::Options options;
        options.files = std::make_shared<FailingRename>(failing);
        SkillInstaller installer(skills(), options);
        const SkillInstallationResult result =
            runTask(installer.installFromZip(archive("next", {{"SKILL.md", nextSkill}})));
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.error->contains("Atomic skill replacement failed: rename refused"))
            << result.error->toStdString();
        EXPECT_EQ(treeOf(skills()), (QStringList{"writer", "writer/SKILL.md"}));
        EXPECT_EQ(contentOf(skills() + "/writer/SKILL.md"), kSkill);
        EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(", ").toStdString();
    }
    const PluginInstallationResult upgraded =
        installPlugin(archive("next", {{"plugin.json", pluginJson("notes", "2.0.0")}}));
    EXPECT_TRUE(upgraded.success);
    EXPECT_EQ(treeOf(plugins()), (QStringList{"notes", "notes/plugin.json"}));
    EXPECT_EQ(contentOf(plugins() + "/notes/plugin.json"), pluginJson("notes", "2.0.0"));
}

// What a killed installation left: its staging, or its package only in the swap's backup.
TEST_F(PackageInstallersTest, AnInstallationRepairsWhatAKilledOneLeftBeside) {
    const QByteArray notes = "---\nname: my-notes\ndescription: Notes\n---\nOld\n";
    testing_support::writeFile(skills() + "/.skill-staging-writer-100/SKILL.md", kSkill);
    testing_support::writeFile(skills() + "/.skill-backup-my-notes-101/SKILL.md", notes);
    testing_support::writeFile(skills() + "/.skill-backup-kept-102/SKILL.md", "older");
    testing_support::writeFile(skills() + "/kept/SKILL.md", "current");
    testing_support::writeFile(plugins() + "/.plugin-staging-notes-103/plugin.json", "{}");

    SkillInstaller skillInstaller(skills());
    const SkillInstallationResult result =
        runTask(skillInstaller.installFromZip(archive("s", {{"SKILL.md", kSkill}})));
    ASSERT_TRUE(result.success) << result.error.value_or("").toStdString();
    EXPECT_EQ(treeOf(skills()), (QStringList{"kept", "kept/SKILL.md", "my-notes",
                                             "my-notes/SKILL.md", "writer", "writer/SKILL.md"}));
    EXPECT_EQ(contentOf(skills() + "/my-notes/SKILL.md"), notes);
    EXPECT_EQ(contentOf(skills() + "/kept/SKILL.md"), "current");
    // Another kind's folder waits for that kind's next installation.
    EXPECT_TRUE(QFileInfo::exists(plugins() + "/.plugin-staging-notes-103"));
    ASSERT_TRUE(installPlugin(archive("p", {{"plugin.json", pluginJson("notes")}})).success);
    EXPECT_EQ(treeOf(plugins()), (QStringList{"notes", "notes/plugin.json"}));
}

// The installers keep their staging and backup folders beside the packages under dot names: a
// package named like one would be moved or removed by the next installation's repair.
TEST_F(PackageInstallersTest, ANameThatBeginsWithADotIsRefused) {
    ASSERT_TRUE(installPlugin(archive("previous", {{"plugin.json", pluginJson("notes")}})).success);
    const QStringList before = treeOf(plugins());
    for (const QByteArray name : {".hidden", ".plugin-backup-planted-1", ".plugin-staging-x-2"}) {
        SCOPED_TRACE(name.constData());
        const PluginInstallationResult result =
            installPlugin(archive("dotted", {{"plugin.json", pluginJson(name)}}));
        EXPECT_EQ(result.error,
                  "Installation failed: PluginInstallerException: Invalid plugin "
                  "installation name (at " +
                      QString::fromUtf8(name) + ")");
        EXPECT_EQ(treeOf(plugins()), before);
    }
    SkillInstaller skillInstaller(skills());
    const SkillInstallationResult skill = runTask(skillInstaller.installFromZip(
        archive("s", {{"SKILL.md", "---\nname: .skill-backup-planted-1\ndescription: W\n---\n"}})));
    EXPECT_EQ(skill.error,
              "Installation failed: SkillInstallerException: Invalid skill "
              "installation name (at .skill-backup-planted-1)");

    ASSERT_TRUE(installPlugin(archive("next", {{"plugin.json", pluginJson("other")}})).success);
    EXPECT_EQ(treeOf(plugins()),
              (QStringList{"notes", "notes/plugin.json", "other", "other/plugin.json"}));
}

// Each process locks its package folder; a later start removes those no running process holds.
TEST(PackageTempFolderTest, FoldersOfEndedProcessesAreRemovedAndLiveOnesKept) {
    QTemporaryDir temp;
    const std::optional<QByteArray> tmpdir =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", temp.path().toUtf8());
    const auto restore = qScopeGuard([tmpdir] {
        if (tmpdir) {
            qputenv("TMPDIR", *tmpdir);
        } else {
            qunsetenv("TMPDIR");
        }
    });
    const auto at = [&](const char* name) { return temp.filePath(QString::fromLatin1(name)); };
    testing_support::writeFile(at("velmora-packages-unlocked/skill_extract_1/SKILL.md"), "x");
    testing_support::writeFile(
        at("velmora-packages-killed/.owner.lock"),
        "2147483646\nworkstation\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    testing_support::writeFile(at("velmora-packages-running/plugin_extract_2/plugin.json"), "{}");
    QLockFile running(at("velmora-packages-running/.owner.lock"));
    ASSERT_TRUE(running.tryLock(0));
    testing_support::writeFile(at("unrelated/file"), "x");

    PackageTempFolder::removeAbandoned();
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"unrelated", "velmora-packages-running"}));
    EXPECT_TRUE(QFileInfo::exists(at("velmora-packages-running/plugin_extract_2/plugin.json")));
}

TEST_F(PackageInstallersTest, DownloadsNeedTheirDigestAndStayWithinTheCap) {
    writeArchive(path("served.zip"), rawZipOf({{"plugin.json", pluginJson("notes")}}));
    server->packages().put("notes.zip", contentOf(path("served.zip")));
    server->packages().put("tampered.zip", contentOf(path("served.zip")));
    server->packages().publishWrongDigest("tampered.zip");
    server->packages().putGenerated("huge.zip", 4096);
    PackageInstallPipeline::Options options;
    options.downloadLimits.maxBytes = 4095;
    PluginInstaller installer(plugins(), options);
    auto checksFor = [this](const QString& name) {
        PackageInstallChecks checks;
        checks.expectedSha256 = server->packages().sha256(name);
        return checks;
    };

    const PluginInstallationResult noDigest =
        runTask(installer.installFromUrl(server->packageUrl("notes.zip"), {}));
    EXPECT_TRUE(noDigest.error->contains("Package digest required"));
    EXPECT_TRUE(server->http().requestsTo("/pkg/notes.zip").isEmpty());

    const PluginInstallationResult tampered = runTask(
        installer.installFromUrl(server->packageUrl("tampered.zip"), checksFor("tampered.zip")));
    EXPECT_TRUE(tampered.error->contains("Package digest mismatch: expected " +
                                         server->packages().sha256("tampered.zip") + ", got " +
                                         server->packages().sha256("notes.zip")));

    const PluginInstallationResult huge =
        runTask(installer.installFromUrl(server->packageUrl("huge.zip"), checksFor("huge.zip")));
    EXPECT_TRUE(huge.error->contains(
        "Failed to download zip file: Download size exceeds maximum allowed size (4095 bytes)"))
        << huge.error->toStdString();
    EXPECT_FALSE(QFileInfo::exists(plugins() + "/notes"));
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(", ").toStdString();

    const PluginInstallationResult good =
        runTask(installer.installFromUrl(server->packageUrl("notes.zip"), checksFor("notes.zip")));
    EXPECT_TRUE(good.success) << good.error.value_or("").toStdString();
    EXPECT_TRUE(QFileInfo::exists(plugins() + "/notes/plugin.json"));
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(", ").toStdString();
}

}  // namespace
}  // namespace velmora
