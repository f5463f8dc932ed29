#include "agent_benches/zareve/practice/zareve_source_bundle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "agent_benches/zareve/practice/zareve_csv.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "zareve_fixture.h"

namespace velmora {
namespace {

using testing_support::runTask;
using velmora_testing::writeZareveFiles;
using velmora_testing::zareveBundleOf;
using velmora_testing::zareveFixtureFiles;

class ZareveSourceBundleTest : public testing_support::TempDirTest {
protected:
    // The text of the load's failure, or "loaded".
    QString failureOf(const QString& directory) {
        try {
            runTask(ZareveSourceBundle::load(directory));
            return QStringLiteral("loaded");
        } catch (const ZareveSourceFormatException& e) {
            return QString::fromUtf8(e.what());
        }
    }
};

TEST_F(ZareveSourceBundleTest, RefusesMalformedFilesWithTheirMessages) {
    const QByteArray releaseHeader =
        "release_id,schema_version,dataset_version,scope_json,min_client_version,"
        "rule_compiler_version,source_commit,released_at";
    struct Case {
        const char* file;
        QByteArray bytes;
        QString expected;
    };
    const QList<Case> cases = {
        {"rules.csv", "rule_id,\xC3(,x\n",
         "ZareveSourceFormatException(rules.csv): Invalid UTF-8: malformed or incomplete byte "
         "sequence"},
        {"rules.csv", "rule_id\xE2\x82",
         "ZareveSourceFormatException(rules.csv): Invalid UTF-8: "
         "malformed or incomplete byte sequence"},
        {"rules.csv", " \n\t\n", "ZareveSourceFormatException(rules.csv): File is empty"},
        {"bindings.csv", "binding_id,binding_id\n",
         "ZareveSourceFormatException(bindings.csv): Duplicate header"},
        {"relations.csv", "relation_id,extra,source_resource_id\n",
         "ZareveSourceFormatException(relations.csv): Missing columns: target_resource_id, "
         "relation_type, sort_order, is_required, condition_json"},
        {"release.csv", releaseHeader + ",zeta,alpha\n",
         "ZareveSourceFormatException(release.csv): Unknown columns: zeta, alpha"},
        // CR LF: the last name keeps its CR; base_release_id is optional, so it is unknown.
        {"release.csv",
         releaseHeader + ",base_release_id\r\nr,1,1,{},1,1,c,2026-01-01T00:00:00Z,\r\n",
         "ZareveSourceFormatException(release.csv): Unknown columns: base_release_id\r"},
        {"release.csv", QByteArray(releaseHeader).replace("released_at", "x") + "\r\n",
         "ZareveSourceFormatException(release.csv): Missing columns: released_at"},
        {"release.csv", releaseHeader + "\n",
         "ZareveSourceFormatException(release.csv): Expected exactly one release row"},
        {"release.csv", releaseHeader + "\na,1,1,{},1,1,c,t\nb,1,1,{},1,1,c,t\n",
         "ZareveSourceFormatException(release.csv): Expected exactly one release row"},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QString dir = path(QString::number(i));
        auto files = zareveFixtureFiles();
        files[cases[i].file] = cases[i].bytes;
        writeZareveFiles(dir, files);
        EXPECT_EQ(failureOf(dir), cases[i].expected) << i;
    }
}

TEST_F(ZareveSourceBundleTest, RefusesMissingDirectoryMissingFileAndEscapingLink) {
    EXPECT_EQ(failureOf(path("absent")),
              "ZareveSourceFormatException(" + path("absent") + "): Source directory not found");

    auto files = zareveFixtureFiles();
    files.remove("rules.csv");
    writeZareveFiles(path("missing"), files);
    EXPECT_EQ(failureOf(path("missing")),
              "ZareveSourceFormatException(rules.csv): Required file not found");

    writeZareveFiles(path("outside"), {{"rules.csv", zareveFixtureFiles()["rules.csv"]}});
    writeZareveFiles(path("linked"), files);
    ASSERT_TRUE(QFile::link(path("outside/rules.csv"), path("linked/rules.csv")));
    EXPECT_EQ(failureOf(path("linked")),
              "ZareveSourceFormatException(rules.csv): File escapes source directory");

    // A link to the bundle's own folder resolves within it and loads.
    writeZareveFiles(path("real"), zareveFixtureFiles());
    ASSERT_TRUE(QFile::link(path("real"), path("alias")));
    EXPECT_EQ(failureOf(path("alias")), "loaded");
}

TEST_F(ZareveSourceBundleTest, ReadsRecordsByTheContract) {
    auto files = zareveFixtureFiles();
    // Columns in another order, a byte-order mark, a quoted field over two lines, a CR kept as
    // data, a short record and one with extra fields.
    files["bindings.csv"] =
        "\xEF\xBB\xBF"
        "binding_status,binding_id,resource_id,resource_version,target_system,target_type,"
        "target_key_json,adapter_version\n"
        "active,bind.1,res.b,1,\"his\nline\",drug\r,{},v1\n"
        "active,bind.2\n"
        "active,bind.3,res.b,1,his,drug,{},v1,surplus,more\n";
    const ZareveSourceBundle bundle = zareveBundleOf(files);
    ASSERT_EQ(bundle.bindings.size(), 3);
    const ZareveSourceRow& first = bundle.bindings[0];
    EXPECT_EQ(first.file, "bindings.csv");
    EXPECT_EQ(first.row, 2);
    EXPECT_EQ(first.value("binding_status"), "active");
    EXPECT_EQ(first.value("target_system"), "his\nline");
    EXPECT_EQ(first.value("target_type"), "drug\r");
    EXPECT_EQ(first.values.size(), 8);
    EXPECT_EQ(bundle.bindings[1].row, 3);  // the two-line field counts once
    EXPECT_EQ(bundle.bindings[1].value("resource_id"), "");
    EXPECT_EQ(bundle.bindings[1].values.size(), 8);
    EXPECT_EQ(bundle.bindings[2].value("adapter_version"), "v1");
    EXPECT_EQ(bundle.bindings[2].value("surplus"), "");
    EXPECT_EQ(bundle.release.size(), 1);
    EXPECT_EQ(bundle.resources.size(), 2);
    EXPECT_EQ(bundle.evidenceSections[0].value("content"), "Line one\r\nline two");
}

TEST(ZareveCsvTest, SplitsRecordsStrictly) {
    struct Case {
        QString text;
        QList<QStringList> records;
    };
    const QList<Case> cases = {
        {"a,b\n", {{"a", "b"}}},
        {"a,b", {{"a", "b"}}},
        {"a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"\"x,\"\"y\"\"\",z\n", {{"x,\"y\"", "z"}}},
        {"a\"b,c\r\n", {{"a\"b", "c\r"}}},
        {"\"open\nnever closed", {{"open\nnever closed"}}},
        {"\"q\"tail,,\n", {{"qtail", "", ""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readZareveCsvRecords(c.text), c.records) << c.text.toStdString();
}

TEST(ZareveCsvTest, HeadersAreRequiredThenOptional) {
    const QList<ZareveCsvContract>& contracts = zareveCsvContracts();
    ASSERT_EQ(contracts.size(), 7);
    EXPECT_EQ(contracts[0].fileName, "release.csv");
    EXPECT_EQ(contracts[0].headers().last(), "base_release_id");
    EXPECT_EQ(contracts[6].fileName, "bindings.csv");
}

}  // namespace
}  // namespace velmora
