#include "velmora/services/harness_installed_artifact_verifier.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace velmora {
namespace {

using models::HarnessPackageKind;
using testing_support::writeFile;
using Integrity = HarnessArtifactIntegrity;

class HarnessInstalledArtifactVerifierTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        writeFile(path("plugins/notes/plugin.json"),
                  R"({"name": "  notes ", "version": 2, "description": "d"})");
        writeFile(path("plugins/array/plugin.json"), "[1]");
        writeFile(path("plugins/broken/plugin.json"), "{nope");
        writeFile(path("plugins/byid/plugin.json"), R"({"pluginId": "byid", "version": "1"})");
        QDir().mkpath(path("plugins/empty"));
        writeFile(path("skills/writer/SKILL.md"), "not even front matter");
        QDir().mkpath(path("skills/bare"));
        writeFile(path("scenarios/s1/SCENARIO.md"), "---\nid: s1\nversion: 1.0.0\n---\nbody\n");
        writeFile(path("scenarios/json-only/scenario.json"), "{}");
        writeFile(path("kbs/kb1/1.2.0/deep/down/a.md"), "a");
        QDir().mkpath(path("kbs/kb1/1.3.0/only/dirs"));
    }

    Integrity verify(HarnessPackageKind kind, const QString& root, const QString& id,
                     std::optional<QString> installPath, std::optional<QString> version) {
        return testing_support::runTask(
                   HarnessInstalledArtifactVerifier().verify(
                       path(root), id, kind, std::move(installPath), std::move(version)))
            .integrity;
    }
};

TEST_F(HarnessInstalledArtifactVerifierTest, JudgesEachKindOnDisk) {
    const QString notes = path("plugins/notes");
    const struct {
        const char* label;
        HarnessPackageKind kind;
        const char* root;
        QString id;
        std::optional<QString> installPath;
        std::optional<QString> version;
        Integrity integrity;
    } rows[] = {
        {"plugin by trimmed name and numeric version", HarnessPackageKind::plugin, "plugins",
         "notes", std::nullopt, "2", Integrity::valid},
        {"blank install path tests the expected folder", HarnessPackageKind::plugin, "plugins",
         "notes", "  ", std::nullopt, Integrity::valid},
        {"other version", HarnessPackageKind::plugin, "plugins", "notes", notes, "2.0",
         Integrity::identityMismatch},
        {"array",
         HarnessPackageKind::plugin,
         "plugins",
         "array",
         {},
         {},
         Integrity::identityMismatch},
        {"not JSON",
         HarnessPackageKind::plugin,
         "plugins",
         "broken",
         {},
         {},
         Integrity::identityMismatch},
        {"pluginId without name",
         HarnessPackageKind::plugin,
         "plugins",
         "byid",
         {},
         "1",
         Integrity::identityMismatch},
        {"no plugin.json",
         HarnessPackageKind::plugin,
         "plugins",
         "empty",
         {},
         {},
         Integrity::missingEntryFile},
        {"missing folder",
         HarnessPackageKind::plugin,
         "plugins",
         "gone",
         {},
         {},
         Integrity::missingDirectory},
        {"another package's folder",
         HarnessPackageKind::plugin,
         "plugins",
         "gone",
         notes,
         {},
         Integrity::outsideExpectedRoot},
        {"the root itself",
         HarnessPackageKind::plugin,
         "plugins",
         "notes",
         path("plugins"),
         {},
         Integrity::outsideExpectedRoot},
        {"relative path",
         HarnessPackageKind::plugin,
         "plugins",
         "notes",
         "plugins/notes",
         {},
         Integrity::outsideExpectedRoot},
        {"dot dot id",
         HarnessPackageKind::plugin,
         "plugins",
         "..",
         {},
         {},
         Integrity::invalidState},
        {"slash id", HarnessPackageKind::plugin, "plugins", "a/b", {}, {}, Integrity::invalidState},
        {"backslash id",
         HarnessPackageKind::skill,
         "skills",
         "a\\b",
         {},
         {},
         Integrity::invalidState},
        {"empty id", HarnessPackageKind::skill, "skills", "", {}, {}, Integrity::invalidState},
        {"skill, content unread",
         HarnessPackageKind::skill,
         "skills",
         "writer",
         {},
         {},
         Integrity::valid},
        {"skill without SKILL.md",
         HarnessPackageKind::skill,
         "skills",
         "bare",
         {},
         {},
         Integrity::missingEntryFile},
        {"scenario",
         HarnessPackageKind::scenario,
         "scenarios",
         "s1",
         {},
         "1.0.0",
         Integrity::valid},
        {"scenario of another version",
         HarnessPackageKind::scenario,
         "scenarios",
         "s1",
         {},
         "1.0",
         Integrity::identityMismatch},
        {"scenario.json only",
         HarnessPackageKind::scenario,
         "scenarios",
         "json-only",
         {},
         {},
         Integrity::missingEntryFile},
        {"kb with a file deep down",
         HarnessPackageKind::kb,
         "kbs",
         "kb1",
         {},
         "1.2.0",
         Integrity::valid},
        {"kb with empty folders only",
         HarnessPackageKind::kb,
         "kbs",
         "kb1",
         {},
         "1.3.0",
         Integrity::missingEntryFile},
        {"kb version with a slash",
         HarnessPackageKind::kb,
         "kbs",
         "kb1",
         {},
         "1.0/x",
         Integrity::invalidState},
        {"kb without version",
         HarnessPackageKind::kb,
         "kbs",
         "kb1",
         {},
         std::nullopt,
         Integrity::invalidState},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(harnessArtifactIntegrityName(
                      verify(row.kind, row.root, row.id, row.installPath, row.version)),
                  harnessArtifactIntegrityName(row.integrity))
            << row.label;
    }
}

}  // namespace
}  // namespace velmora
