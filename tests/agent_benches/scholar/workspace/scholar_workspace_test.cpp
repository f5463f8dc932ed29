#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/common/scholar_workspace_paths.h"
#include "agent_benches/scholar/workspace/scholar_project_manifest.h"
#include "agent_benches/scholar/workspace/scholar_workspace_service.h"
#include "framework/core/clock.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using Paths = ScholarWorkspacePaths;
using testing_support::runTask;

QString invalidArgumentText(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::invalid_argument& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

TEST(ScholarWorkspacePaths, JoinsAndCleansSegments) {
    EXPECT_EQ(Paths::join({"/a/", "b/", "/c"}), "/a/b/c");
    EXPECT_EQ(Paths::join({"a", "", "/"}), "a");
    EXPECT_EQ(invalidArgumentText([] {
                  Paths::join({"", "/"});
              }),
              "scholar.workspace.path_segments_empty");
    EXPECT_EQ(Paths::projectRoot(7, "C:\\data\\accounts", 42), "C:\\data\\accounts/7/projects/42");
    EXPECT_EQ(invalidArgumentText([] { Paths::projectRoot(7, " ", 0); }),
              "scholar.workspace.accounts_root_missing");
    EXPECT_EQ(invalidArgumentText([] { Paths::projectRoot(7, "/r", 0); }),
              "scholar.workspace.project_id_invalid");
    EXPECT_EQ(Paths::sanitizeSegment(" a/b:c\t d "), "a-b-c- d");
    EXPECT_EQ(Paths::cleanSegment("--x//y--"), "x-y");
    EXPECT_EQ(Paths::cleanSegment("///"), "");
    EXPECT_EQ(Paths::syncStatePath("/w"), "/w/.scholar/sync/sync_state.json");
    EXPECT_EQ(Paths::workbenchLockPath("/w"), "/w/.scholar/workbench.lock");
    EXPECT_EQ(Paths::archiveSnapshotStamp(QDateTime(QDate(2026, 3, 9), QTime(7, 5, 4))),
              "20260309-070504-snapshot");
    EXPECT_EQ(Paths::artifactOutputRelativePath("chart_spec", "a.json"), "outputs/charts/a.json");
    EXPECT_EQ(invalidArgumentText([] { Paths::artifactOutputDirName("memo"); }),
              "scholar.workspace.artifact_type_unknown:memo");
}

TEST(ScholarWorkspacePaths, BatchNamesDropControlsAndStayWithinFileNameLimits) {
    const QDateTime noon(QDate(2026, 3, 9), QTime(12, 0));
    EXPECT_EQ(Paths::batchDirName(noon, "quiz", QStringLiteral(" 焦虑\x01量表 ")),
              QStringLiteral("20260309-row-quiz-焦虑量表"));
    EXPECT_EQ(Paths::batchDirName(noon, "heart", ""), "20260309-row-heart");
    EXPECT_EQ(invalidArgumentText([&] { Paths::batchDirName(noon, "//", "t"); }),
              "scholar.workspace.batch_type_invalid");

    const QString longTitle = QString(90, QChar(0x91CF));  // 270 bytes in UTF-8
    const QString name = Paths::batchDirName(noon, "quiz", longTitle);
    EXPECT_LE(name.toUtf8().size(), Paths::kMaxNameBytes + 9);
    EXPECT_TRUE(name.startsWith("20260309-row-quiz-"));
    EXPECT_NE(name, Paths::batchDirName(noon, "quiz", longTitle + QChar(0x8868)));
    EXPECT_TRUE(Paths::isBatchDirOfType("/r/" + name, "quiz"));
    QTemporaryDir dir;
    EXPECT_TRUE(QDir().mkpath(dir.filePath(name)));
    EXPECT_EQ(Paths::subjectDirName(5, QString(200, u'x')).toUtf8().size(),
              Paths::kMaxNameBytes + 9);
    EXPECT_EQ(Paths::subjectDirName(5, " -- "), "5");
    EXPECT_EQ(Paths::groupDirName(3, "A组"), QStringLiteral("3_A组"));
}

class ScholarWorkspaceServiceTest : public ::testing::Test {
protected:
    QString root() const { return _dir.filePath("accounts/7/projects/42"); }
    void writeManifest(const QByteArray& bytes) {
        QDir().mkpath(root());
        QFile file(Paths::projectManifestPath(root()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ScholarWorkspaceException failure(qint64 projectId, const QString& name = "P") {
        try {
            runTask(_service.ensureWorkspace(root(), 7, projectId, name));
        } catch (const ScholarWorkspaceException& e) {
            return e;
        }
        ADD_FAILURE() << "no failure";
        return ScholarWorkspaceException("", "");
    }

    QTemporaryDir _dir;
    ScholarWorkspaceService _service;
};

TEST_F(ScholarWorkspaceServiceTest, BindsANewWorkspaceAndReadsItBack) {
    const ScholarProjectManifest bound =
        runTask(_service.ensureWorkspace(root(), 7, 42, QStringLiteral(" 睡眠研究 ")));
    EXPECT_EQ(bound.projectName, QStringLiteral("睡眠研究"));
    EXPECT_EQ(bound.layoutVersion, 1);
    for (const char* sub : {"row", "processed", "archive", "outputs/reports", "outputs/charts",
                            "outputs/papers", "knowledge", ".scholar/sync"}) {
        EXPECT_TRUE(QFileInfo(root() + "/" + sub).isDir()) << sub;
    }
    EXPECT_EQ(QFileInfo(_dir.filePath("accounts/7/projects")).permissions() &
                  (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup),
              0);
    QFile file(Paths::projectManifestPath(root()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("{\n  \"schemaVersion\": 1,\n  \"projectId\": 42,"));
    EXPECT_TRUE(text.endsWith("}\n"));
    EXPECT_TRUE(text.contains("Z\",\n  \"layoutVersion\": 1\n"));

    // Checking again returns the stored manifest, also after its folders were removed.
    QDir(root() + "/row").removeRecursively();
    const ScholarProjectManifest again =
        runTask(_service.ensureWorkspace(root(), 99, 42, QStringLiteral("other")));
    EXPECT_EQ(again, bound);
    EXPECT_FALSE(QFileInfo(root() + "/row").exists());
}

TEST_F(ScholarWorkspaceServiceTest, RefusesWorkspacesThatAreNotThisProjects) {
    const QByteArray valid = R"({"schemaVersion":1,"projectId":5,"projectName":"P","accountId":7,)"
                             R"("boundAt":"2026-01-02T03:04:05.000Z","layoutVersion":1})";
    writeManifest(valid);
    ScholarWorkspaceException e = failure(6);
    EXPECT_EQ(e.code(), "scholar.workspace.project_ownership_mismatch");
    EXPECT_STREQ(e.what(),
                 "ScholarWorkspaceException(scholar.workspace.project_ownership_mismatch): "
                 "Workspace is bound to project 5, not 6.");
    EXPECT_FALSE(QFileInfo(root() + "/row").exists());

    struct Case {
        QByteArray manifest;
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {QByteArray(valid).replace("\"layoutVersion\":1", "\"layoutVersion\":2"),
         "scholar.workspace.layout_version_unsupported",
         "Workspace layout 2 is not supported; expected 1."},
        {QByteArray(valid).replace("2026-01-02T03:04:05.000Z", "yesterday"),
         "scholar.workspace.project_manifest_invalid",
         "project.json boundAt is not an ISO-8601 timestamp."},
        {QByteArray(valid).replace("\"accountId\":7", "\"accountId\":7.5"),
         "scholar.workspace.project_manifest_invalid",
         "project.json has missing or mistyped fields."},
        {"[1]", "scholar.workspace.project_manifest_invalid", "project.json is not an object."},
        {"{\"projectId\":", "scholar.workspace.project_manifest_invalid",
         "project.json is not valid JSON."},
    };
    for (const Case& c : cases) {
        writeManifest(c.manifest);
        e = failure(5);
        EXPECT_EQ(e.code(), c.code) << c.manifest.constData();
        EXPECT_EQ(e.message(), c.message) << c.manifest.constData();
    }
    EXPECT_EQ(failure(0).code(), "scholar.workspace.project_id_invalid");
    EXPECT_EQ(failure(5, QString(QChar(0xFEFF))).code(), "scholar.workspace.project_name_invalid");
}

}  // namespace
}  // namespace agent_benches
