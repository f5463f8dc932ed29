#include "agent_benches/zareve/practice/builder/zareve_artifact_writer.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "agent_benches/zareve/practice/zareve_fixture.h"
#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "framework/core/json/json.h"
#include "support/file_size_limit.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace velmora {
namespace {

using testing_support::contentOf;
using testing_support::runTask;
using velmora_testing::zareveBundleOf;
using velmora_testing::zareveFixtureFiles;

class ZareveArtifactWriterTest : public testing_support::TempDirTest {
protected:
    QString failureOf(const ZareveSourceBundle& bundle, const QString& output) {
        try {
            runTask(ZareveArtifactWriter().build(bundle, output));
            return QStringLiteral("built");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
    QStringList entriesOf(const QString& dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(ZareveArtifactWriterTest, BuildsTheFiveReleaseFiles) {
    auto files = zareveFixtureFiles();
    files["release.csv"].replace("rc-1", "unavailable");
    const QString output = path("releases/rel-1");
    const ZareveBuildResult result =
        runTask(ZareveArtifactWriter().build(zareveBundleOf(files), output));

    EXPECT_EQ(entriesOf(path("releases")), QStringList{"rel-1"});
    EXPECT_EQ(entriesOf(output),
              (QStringList{"build-info.json", "manifest.json", "validation-report.json",
                           "zareve.db", "zareve.db.sha256"}));
    EXPECT_EQ(result.databasePath, output + "/zareve.db");
    const QByteArray digest = "sha256:" + QCryptographicHash::hash(contentOf(result.databasePath),
                                                                   QCryptographicHash::Sha256)
                                              .toHex();
    EXPECT_EQ(result.manifest.databaseSha256, QString::fromLatin1(digest));
    EXPECT_EQ(contentOf(output + "/manifest.json"),
              R"({"baseReleaseId":null,"databaseSha256":")" + digest +
                  R"(","datasetVersion":3,"evidenceDocumentCount":2,"evidenceSectionCount":2,)"
                  R"("minClientVersion":"1.0.0","profile":"development","relationCount":2,)"
                  R"("releaseId":"rel-2026.1","releasedAt":"2026-01-02T03:04:05Z",)"
                  R"("resourceCount":2,"ruleCompilerVersion":"unavailable","ruleCount":1,)"
                  R"("schemaVersion":1,"sourceCommit":"abc123"})"
                  "\n");
    EXPECT_EQ(contentOf(output + "/zareve.db.sha256"), digest + "  zareve.db\n");
    EXPECT_EQ(
        contentOf(output + "/validation-report.json"),
        R"({"diagnostics":[{"code":"RULE_ENGINE_UNAVAILABLE","column":"rule_compiler_version",)"
        R"("file":"release.csv","message":"The Zareve rule evaluator is not available",)"
        R"("row":2,"severity":"warning"}],"valid":true})"
        "\n");
    const framework::Json info = framework::json::parse(contentOf(output + "/build-info.json"));
    EXPECT_EQ(info["builderVersion"], 1);
    EXPECT_EQ(info["profile"], "development");
    EXPECT_EQ(info["qtVersion"], qVersion());
    EXPECT_FALSE(info["sqliteVersion"].get<std::string>().empty());
    EXPECT_EQ(result.report.diagnostics().size(), 1);
}

TEST_F(ZareveArtifactWriterTest, TheNextBuildRemovesWhatKilledBuildsLeftBehind) {
    // Two killed builds left their hidden folders, beside a release and folders of others.
    for (const char* left : {".rel-1.tmp-3fa2", ".rel-2.tmp-c0ffee"})
        testing_support::writeFile(path(QStringLiteral("releases/") + left + "/zareve.db"), "half");
    testing_support::writeFile(path("releases/rel-0/zareve.db"), "done");
    testing_support::writeFile(path("releases/.notes/a.txt"), "kept");
    testing_support::writeFile(path("releases/.rel-4.tmp-not-hex/a.txt"), "kept");

    runTask(
        ZareveArtifactWriter().build(zareveBundleOf(zareveFixtureFiles()), path("releases/rel-3")));
    EXPECT_EQ(entriesOf(path("releases")),
              (QStringList{".notes", ".rel-4.tmp-not-hex", "rel-0", "rel-3"}));
}

TEST_F(ZareveArtifactWriterTest, BaseReleaseIdIsWrittenWhenGiven) {
    auto files = zareveFixtureFiles();
    files["release.csv"].replace("05Z,\n", "05Z,rel-2025.9\n");
    const ZareveBuildResult result =
        runTask(ZareveArtifactWriter().build(zareveBundleOf(files), path("out")));
    EXPECT_EQ(result.manifest.baseReleaseId, QString("rel-2025.9"));
    EXPECT_TRUE(
        contentOf(path("out/manifest.json")).startsWith(R"({"baseReleaseId":"rel-2025.9",)"));
}

TEST_F(ZareveArtifactWriterTest, RefusalsAndFailuresLeaveNothingBehind) {
    const ZareveSourceBundle bundle = zareveBundleOf(zareveFixtureFiles());
    QDir().mkpath(path("taken"));
    EXPECT_EQ(failureOf(bundle, path("taken")),
              "ZareveArtifactException: Output already exists: " + path("taken"));
    EXPECT_EQ(entriesOf(path("taken")), QStringList());

    auto invalid = zareveFixtureFiles();
    invalid["bindings.csv"].replace("bind.1", "Bind 1");
    EXPECT_EQ(failureOf(zareveBundleOf(invalid), path("invalid/out")),
              "ZareveArtifactException: Zareve source did not pass development validation");
    EXPECT_FALSE(QFileInfo::exists(path("invalid")));

    auto big = zareveFixtureFiles();
    big["evidence_sections.csv"].append("sec.3,ev.2,big,H," + QByteArray(512 * 1024, 'x') +
                                        ",,,,,,,,1\n");
    const ZareveSourceBundle bigBundle = zareveBundleOf(big);
    QDir().mkpath(path("full"));
    {
        testing_support::FileSizeLimit limit(128 * 1024);
        ASSERT_TRUE(limit.active);
        EXPECT_NE(failureOf(bigBundle, path("full/out")), "built");
    }
    EXPECT_EQ(entriesOf(path("full")), QStringList());
}

}  // namespace
}  // namespace velmora
