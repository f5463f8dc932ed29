#include "agent_benches/zareve/practice/builder/zareve_database_compiler.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <atomic>
#include <future>
#include <thread>

#include "agent_benches/zareve/practice/zareve_diagnostic.h"
#include "agent_benches/zareve/practice/zareve_fixture.h"
#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "agent_benches/zareve/practice/zareve_source_validator.h"
#include "framework/core/errors.h"
#include "framework/core/json/format_error.h"
#include "support/file_size_limit.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace velmora {
namespace {

using testing_support::runTask;
using velmora_testing::zareveBundleOf;
using velmora_testing::zareveFixtureFiles;
using velmora_testing::zareveHashOf;

QStringList tableRows(const QString& file, const std::string& sql) {
    SQLite::Database db(file.toStdString());
    return velmora_testing::zareveRowsOf(db, sql);
}

class ZareveDatabaseCompilerTest : public testing_support::TempDirTest {};

TEST_F(ZareveDatabaseCompilerTest, WritesRowsInIdOrderWithCanonicalJsonAndMeta) {
    const QString file = path("db/zareve.db");
    const ZareveCompileResult counts =
        runTask(ZareveDatabaseCompiler().compile(zareveBundleOf(zareveFixtureFiles()), file));
    EXPECT_EQ(counts, (ZareveCompileResult{2, 2, 1, 2, 2}));

    EXPECT_EQ(
        tableRows(file, "SELECT * FROM zareve_resources ORDER BY rowid"),
        (QStringList{
            R"(res.a|atomic|∅|Action A|[]|[]|{"a":[2,1],"z":1}|{"a":2,"action":"wash","b":1.5}|["ev.1"]|∅|Ind A|2|draft|pending|2026-01-01T00:00:00Z|rel-2026.1)",
            R"(res.b|drug|oral|Drug B|["b1","b2"]|["t"]|{}|{"doseUnit":"mg","genericName":"bee"}|[]|Summary B|∅|1|published|approved|2026-01-01T00:00:00Z|rel-2026.1)"}));
    EXPECT_EQ(tableRows(file, "SELECT * FROM zareve_resource_fts ORDER BY rowid"),
              (QStringList{"res.a|Action A||||Ind A", "res.b|Drug B|b1 b2|t|Summary B|"}));
    EXPECT_EQ(tableRows(file, "SELECT * FROM zareve_resource_relations ORDER BY rowid"),
              (QStringList{R"(rel.1|res.b|res.a|includes|0|1|{"and":true,"when":"x"})",
                           "rel.2|res.a|res.b|requires|1|0|∅"}));
    EXPECT_EQ(tableRows(file, "SELECT * FROM zareve_rules"),
              QStringList{R"(rule.1|interaction|high|a && b|Beware|["res.a","res.b"]|["ev.1"]|1)"});
    EXPECT_EQ(
        tableRows(file, "SELECT * FROM zareve_evidence_documents ORDER BY rowid"),
        (QStringList{
            R"(ev.1|res.a|literature|Paper One|["Wang","Zhao"]|∅|Journal X|10.1/x|123|2024|2nd|A|1a|open|done|https://x|abc|1|rel-2026.1)",
            R"(ev.2|res.b|guideline|Guide Two|["Li"]|Org|∅|∅|∅|∅|∅|∅|∅|open|done|∅|∅|1|rel-2026.1)"}));
    EXPECT_EQ(
        tableRows(file, "SELECT * FROM zareve_evidence_fts ORDER BY rowid"),
        (QStringList{
            "ev.1|Paper One|Wang Zhao||k1 k2|Abstract one|Methods |Line one\r\nline two Intro text",
            "ev.2|Guide Two|Li|Org||No sections||"}));
    EXPECT_EQ(tableRows(file, "SELECT * FROM zareve_evidence_sections ORDER BY rowid"),
              (QStringList{"sec.1|ev.1|intro|∅|Intro text|" + zareveHashOf("Intro text") +
                               "|∅|∅|1|2|1a|A|1|rel-2026.1",
                           "sec.2|ev.1|methods|Methods|Line one\r\nline two|" +
                               zareveHashOf("Line one\nline two") + "|3|4|∅|∅|∅|∅|1|rel-2026.1"}));
    EXPECT_EQ(tableRows(file, "SELECT * FROM zareve_bindings"),
              QStringList{R"(bind.1|res.b|1|his|drug|{"alt":null,"code":"X1"}|v1|active)"});
    EXPECT_EQ(
        tableRows(file, "SELECT key, value FROM zareve_meta ORDER BY key"),
        (QStringList{"activeReleaseId|rel-2026.1", "datasetVersion|3", "ruleCompilerVersion|rc-1",
                     "schemaVersion|1", "snapshotState|active", "sourceCommit|abc123"}));
    EXPECT_EQ(tableRows(file, "PRAGMA page_size"), QStringList{"4096"});
    EXPECT_EQ(tableRows(file, "PRAGMA journal_mode"), QStringList{"delete"});
    EXPECT_EQ(tableRows(file, "PRAGMA user_version"), QStringList{"1"});
}

TEST_F(ZareveDatabaseCompilerTest, RefusesAnInvalidBundleAndAnExistingFile) {
    auto files = zareveFixtureFiles();
    files["rules.csv"].replace("high", "huge");
    const QString file = path("zareve.db");
    try {
        runTask(ZareveDatabaseCompiler().compile(zareveBundleOf(files), file));
        ADD_FAILURE() << "compiled";
    } catch (const framework::FormatError& e) {
        EXPECT_TRUE(QString(e.what()).startsWith(
            R"(Zareve source validation failed: {"valid":false,"diagnostics":[{"severity":"error","code":"ZAREVE_ENUM_005",)"))
            << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(file));

    testing_support::writeFile(file, "not mine");
    EXPECT_THROW(
        runTask(ZareveDatabaseCompiler().compile(zareveBundleOf(zareveFixtureFiles()), file)),
        framework::IoError);
    EXPECT_EQ(testing_support::contentOf(file), "not mine");
}

TEST_F(ZareveDatabaseCompilerTest, AFailureMidwayLeavesNoDatabase) {
    // Writes that fail as on a full disk, while the sections go in.
    {
        auto files = zareveFixtureFiles();
        files["evidence_sections.csv"].append("sec.3,ev.2,big,H," + QByteArray(512 * 1024, 'x') +
                                              ",,,,,,,,1\n");
        const ZareveSourceBundle bundle = zareveBundleOf(files);
        testing_support::FileSizeLimit limit(128 * 1024);
        ASSERT_TRUE(limit.active);
        EXPECT_ANY_THROW(runTask(ZareveDatabaseCompiler().compile(bundle, path("full/zareve.db"))));
    }
    // An insert the database refuses (the bundle's report is handed in, as the release writer
    // does, here without the duplicate section id it would hold).
    auto files = zareveFixtureFiles();
    files["evidence_sections.csv"].append("sec.1,ev.2,again,H,Body,,,,,,,,1\n");
    EXPECT_ANY_THROW(ZareveDatabaseCompiler::compileNow(
        zareveBundleOf(files), ZareveValidationReport(), path("dup/zareve.db")));
    for (const QString dir : {"full", "dup"}) {
        EXPECT_EQ(QDir(path(dir)).entryList(QDir::Files | QDir::Hidden), QStringList())
            << dir.toStdString();
    }
}

TEST_F(ZareveDatabaseCompilerTest, ManyRowsGoInWholeAndInIdOrderWhetherThePoolIsFreeOrFull) {
    // Enough sections for several of the chunks the rows are prepared in, listed backwards.
    auto files = zareveFixtureFiles();
    QStringList expected = {"sec.1|" + zareveHashOf("Intro text"),
                            "sec.2|" + zareveHashOf("Line one\nline two")};
    for (int i = 700; i >= 1; --i) {
        const QByteArray n = QByteArray::number(i).rightJustified(4, '0');
        files["evidence_sections.csv"].append("sec.3." + n + ",ev.2,k" + n + ",,Body " + n +
                                              ",,,,,,,,1\n");
    }
    for (int i = 1; i <= 700; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(4, '0');
        expected.append("sec.3." + n + "|" + zareveHashOf("Body " + n));
    }
    const ZareveSourceBundle bundle = zareveBundleOf(files);
    const ZareveValidationReport report = ZareveSourceValidator().validate(bundle);
    ASSERT_FALSE(report.hasErrors());

    // With every thread of the pool busy the rows are prepared on the compiling thread.
    QThreadPool* pool = QThreadPool::globalInstance();
    std::promise<void> release;
    const std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> busy = 0;
    for (const char* state : {"free", "full"}) {
        if (std::string_view(state) == "full") {
            for (int i = 0; i < pool->maxThreadCount(); ++i) {
                pool->start([gate, &busy] {
                    ++busy;
                    gate.wait();
                });
            }
            while (busy < pool->maxThreadCount()) std::this_thread::yield();
        }
        const QString file = path(QStringLiteral("%1/zareve.db").arg(state));
        ZareveDatabaseCompiler::compileNow(bundle, report, file);
        EXPECT_EQ(tableRows(file,
                            "SELECT section_id, text_hash FROM zareve_evidence_sections "
                            "ORDER BY rowid"),
                  expected)
            << state;
        const QStringList excerpt =
            tableRows(file, "SELECT excerpt FROM zareve_evidence_fts WHERE evidence_id = 'ev.2'");
        ASSERT_EQ(excerpt.size(), 1) << state;
        EXPECT_TRUE(excerpt[0].startsWith("Body 0700 Body 0699 ")) << state;
        EXPECT_TRUE(excerpt[0].endsWith(" Body 0002 Body 0001")) << state;
    }
    release.set_value();
    pool->waitForDone();
}

}  // namespace
}  // namespace velmora
