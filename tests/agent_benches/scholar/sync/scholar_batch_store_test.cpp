#include "agent_benches/scholar/sync/scholar_batch_store.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "agent_benches/scholar/common/scholar_json.h"
#include "agent_benches/scholar/sync/scholar_batch_manifest.h"
#include "agent_benches/scholar/sync/scholar_subject_batches.h"
#include "agent_benches/scholar/sync/scholar_sync_exception.h"
#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_document.h"
#include "framework/core/utils/csv_reader.h"
#include "support/file_size_limit.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using framework::Json;
using testing_support::runTask;

Json quiz(qint64 id, const QString& title, const QString& detail = "d") {
    return {{"id", id},
            {"userId", 1},
            {"title", title.toStdString()},
            {"createTime", 1000},
            {"dateTime", 900},
            {"recordTime", "r"},
            {"scores", "{}"},
            {"detail", detail.toStdString()}};
}

Json heart(qint64 time, qint64 value) {
    return {{"deviceId", 3}, {"recordTime", time}, {"onceHeartValue", value}};
}

QByteArray reply(Json quizzes, Json hearts = nullptr, Json code = 200) {
    Json data = {{"quizList", std::move(quizzes)}, {"summaryList", Json::array()}};
    if (!hearts.is_null()) data["heartList"] = std::move(hearts);
    Json envelope = Json::object();
    if (!code.is_null()) envelope["code"] = std::move(code);
    envelope["data"] = std::move(data);
    return framework::json::dumpUtf8(envelope);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ScholarBatchStoreTest : public ::testing::Test {
protected:
    QDateTime day(int d) const { return QDateTime(QDate(2026, 3, d), QTime(10, 0)); }
    QString subjectDir() const { return _dir.filePath("row/2_A组/5_张三"); }
    QString folder(const QString& name) const { return subjectDir() + "/" + name; }

    ScholarSubjectBatchReport sync(const QByteArray& text, const QDateTime& at, qint64 start = 0,
                                   qint64 end = 5000) {
        return runTask(processSubjectBatches(input(text, at, start, end)));
    }
    ScholarSubjectBatchInput input(const QByteArray& text, const QDateTime& at, qint64 start = 0,
                                   qint64 end = 5000) const {
        return {_dir.path(), text, 2, "A组", 5, "张三", start, end, at};
    }
    QList<QStringList> rowsIn(const QString& name) const {
        return ScholarBatchStore::csvDataRows(readFile(folder(name) + "/data.csv"));
    }
    ScholarBatchManifest manifestIn(const QString& name) const {
        return ScholarBatchManifest::fromJson(
            framework::json::parse(readFile(folder(name) + "/manifest.json")));
    }

    QTemporaryDir _dir;
};

TEST_F(ScholarBatchStoreTest, RefusesRepliesThatCannotBeUsed) {
    struct Case {
        QByteArray text;
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"not json", "scholar.sync.payload_not_json",
         "downloadSubjectData response is not valid JSON."},
        {"[1,2]", "scholar.sync.payload_invalid",
         "downloadSubjectData response envelope is malformed."},
        {R"({"code":200,"data":null})", "scholar.sync.payload_invalid",
         "downloadSubjectData response envelope is malformed."},
        {R"({"code":500,"data":{"quizList":[],"summaryList":[]}})", "scholar.sync.payload_rejected",
         "downloadSubjectData responded code=500."},
    };
    for (const Case& c : cases) {
        try {
            sync(c.text, day(9));
            ADD_FAILURE() << c.text.constData();
        } catch (const ScholarSyncException& e) {
            EXPECT_EQ(e.code(), c.code) << c.text.constData();
            EXPECT_EQ(e.message(), c.message) << c.text.constData();
        }
    }
    const ScholarSubjectBatchOutcome expired = runTask(runSubjectBatches(
        input(R"({"code":401,"data":{"quizList":[],"summaryList":[]}})", day(9))));
    EXPECT_FALSE(expired.report);
    EXPECT_EQ(expired.code, "scholar.sync.payload_rejected");
    EXPECT_EQ(expired.replyCode, 401);
    const ScholarSubjectBatchOutcome badRecord =
        runTask(runSubjectBatches(input(R"({"data":{"quizList":[1],"summaryList":[]}})", day(9))));
    EXPECT_TRUE(badRecord.code.isEmpty());
    EXPECT_FALSE(badRecord.message.isEmpty());

    EXPECT_EQ(sync(reply(Json::array(), nullptr, nullptr), day(9)), ScholarSubjectBatchReport());
    EXPECT_FALSE(QDir(_dir.filePath("row")).exists());
}

TEST_F(ScholarBatchStoreTest, ResyncsWithoutDuplicatesAndGroupsTitles) {
    const QByteArray first =
        reply(Json::array({quiz(1, " 量表 "), quiz(2, "量表"), quiz(3, ""), quiz(1, "其他")}),
              Json::array({heart(1000, 70), heart(2000, 71), heart(2000, 71)}));
    ScholarSubjectBatchReport report = sync(first, day(9));
    EXPECT_EQ(report.rowsByType, (QList<QPair<QString, qint64>>{{"quiz", 3}, {"heart", 2}}));
    EXPECT_TRUE(report.errors.isEmpty());
    EXPECT_EQ(rowsIn(QStringLiteral("20260309-row-quiz-量表")).size(), 2);
    EXPECT_EQ(rowsIn(QStringLiteral("20260309-row-quiz-未命名")).size(), 1);
    // A record an earlier title's batch of the same sync took is not written again.
    EXPECT_TRUE(rowsIn(QStringLiteral("20260309-row-quiz-其他")).isEmpty());
    EXPECT_TRUE(QFileInfo(folder(QStringLiteral("20260309-row-quiz-其他")) + "/data.csv").isFile());
    EXPECT_EQ(manifestIn(QStringLiteral("20260309-row-quiz-量表")).name, QStringLiteral("量表"));
    const QList<QStringList> hearts = rowsIn("20260309-row-heart");
    ASSERT_EQ(hearts.size(), 2);
    EXPECT_EQ(hearts[1], QStringList({"d3:t2000:v71", "3", "2000", "71"}));

    report = sync(first, day(9), 4000, 9000);
    EXPECT_EQ(report.rowsByType, (QList<QPair<QString, qint64>>{{"quiz", 0}, {"heart", 0}}));
    EXPECT_EQ(rowsIn("20260309-row-heart"), hearts);
    const ScholarBatchManifest again = manifestIn("20260309-row-heart");
    EXPECT_EQ(again.startTime, 4000);
    EXPECT_EQ(again.recordKeys, QStringList({"d3:t1000:v70", "d3:t2000:v71"}));
    EXPECT_EQ(again.recordKeysSha256, ScholarBatchStore::recordKeysSha256(again.recordKeys));

    // The next day's overlapping window opens a new folder with only the new record.
    report = sync(reply(Json::array(), Json::array({heart(2000, 71), heart(3000, 72)})), day(10));
    EXPECT_EQ(report.rowsByType, (QList<QPair<QString, qint64>>{{"heart", 1}}));
    EXPECT_EQ(rowsIn("20260310-row-heart"),
              QList<QStringList>({{"d3:t3000:v72", "3", "3000", "72"}}));
}

// A re-sync that adds nothing still writes data.csv out whole when its stored text is not what
// the writer would write: here an old header and a line end after the last row.
TEST_F(ScholarBatchStoreTest, AResyncAddingNothingRewritesAStoredTextOfAnotherShape) {
    const QByteArray hearts = reply(Json::array(), Json::array({heart(1000, 70)}));
    sync(hearts, day(9));
    const QString csv = folder("20260309-row-heart") + "/data.csv";
    const QByteArray written = readFile(csv);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFkey,device,time,value\nd3:t1000:v70,3,1000,70\n");
    file.close();

    EXPECT_EQ(sync(hearts, day(9)).rowsByType, (QList<QPair<QString, qint64>>{{"heart", 0}}));
    EXPECT_EQ(readFile(csv), written);
}

// A re-sync reads a stored data.csv of any shape as the text reader reads its decoded text, and
// writes back what the writer gives for those rows and the new ones.
TEST_F(ScholarBatchStoreTest, AResyncMergesAStoredTextOfAnyShapeAsTheTextReaderReadsIt) {
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray stored[] = {
        "h\nd3:t1000:v70,3,1000,70",
        bom + bom + "h\nd3:t1000:v70,3,1000,70",
        bom + bom + bom + "h\n" + bom + "k,1",
        bom + "h\r\nd3:t1000:v70,3,1000,70\r\nk2,\"a\"\"b\",x\r\n",
        bom + "h\nk,\"open\nrest",
        bom + "h\nk,\"q\"tail,a\"b,\"\"\n\nk3",
        bom + "h\nk,\xC3,\xFF\xFE\"x\"\xE4\xB8",
        bom + "h",
        "",
    };
    const QByteArray hearts = reply(Json::array(), Json::array({heart(1000, 70), heart(2000, 71)}));
    const QStringList columns = {"record_key", "device_id", "record_time", "heart_value"};
    const QStringList added = {"d3:t2000:v71", "3", "2000", "71"};
    for (const QByteArray& bytes : stored) {
        const QString csv = folder("20260309-row-heart") + "/data.csv";
        QDir(subjectDir()).removeRecursively();
        QDir().mkpath(folder("20260309-row-heart"));
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QString text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        QList<QStringList> rows = framework::CsvReader::readAll(text, u"\n");
        if (!rows.isEmpty()) rows.removeFirst();
        const bool holdsFirst = std::any_of(rows.cbegin(), rows.cend(), [](const QStringList& row) {
            return row.front() == "d3:t1000:v70";
        });
        if (!holdsFirst) rows.append({"d3:t1000:v70", "3", "1000", "70"});
        rows.append(added);

        sync(hearts, day(9));
        EXPECT_EQ(readFile(csv), ScholarBatchStore::csvBytes(columns, rows))
            << bytes.toHex().constData();
        EXPECT_EQ(ScholarBatchStore::csvDataRows(readFile(csv)), rows) << bytes.toHex().constData();
    }
}

// A re-sync leaves a manifest alone that it would give the same bytes, and rewrites one whose
// window changed.
TEST_F(ScholarBatchStoreTest, AResyncRewritesOnlyTheManifestsItChanges) {
    const QByteArray text =
        reply(Json::array({quiz(1, "A"), quiz(2, "B")}), Json::array({heart(1000, 70)}));
    sync(text, day(9));
    const QDateTime old(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const QStringList names = {"20260309-row-quiz-A", "20260309-row-quiz-B", "20260309-row-heart"};
    const auto age = [&] {
        for (const QString& name : names) {
            QFile file(folder(name) + "/manifest.json");
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
    };
    const auto modified = [&](const QString& name) {
        return QFileInfo(folder(name) + "/manifest.json").lastModified().toUTC();
    };
    age();
    const QByteArray before = readFile(folder(names[2]) + "/manifest.json");

    sync(text, day(9));
    for (const QString& name : names) EXPECT_EQ(modified(name), old) << name.toStdString();
    EXPECT_EQ(readFile(folder(names[2]) + "/manifest.json"), before);

    sync(text, day(9), 4000, 9000);
    for (const QString& name : names) {
        EXPECT_NE(modified(name), old) << name.toStdString();
        EXPECT_EQ(manifestIn(name).startTime, 4000) << name.toStdString();
    }
    age();
    // A manifest of other bytes (another layout of the same values) is written out again.
    const QByteArray compact = framework::json::dumpUtf8(manifestIn(names[2]).toJson());
    QFile file(folder(names[2]) + "/manifest.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(compact);
    file.close();
    sync(text, day(9), 4000, 9000);
    EXPECT_EQ(modified(names[0]), old);
    EXPECT_EQ(readFile(folder(names[2]) + "/manifest.json"), manifestIn(names[2]).toFileBytes());
}

TEST_F(ScholarBatchStoreTest, CellsReadBackExactlyAndLongTitlesStillWrite) {
    const QString detail = QStringLiteral("a,b \"q\"\nline\rcr =1+1");
    const QString longTitle = QString(90, QChar(0x91CF));
    ScholarSubjectBatchReport report =
        sync(reply(Json::array({quiz(1, "=SUM(A1)", detail), quiz(2, longTitle)})), day(9));
    EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(";").toStdString();
    const QList<QStringList> rows = rowsIn("20260309-row-quiz-=SUM(A1)");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1], "=SUM(A1)");
    EXPECT_EQ(rows[0][7], detail);
    const QByteArray bytes = readFile(folder("20260309-row-quiz-=SUM(A1)") + "/data.csv");
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFrecord_id,title,"));
    EXPECT_TRUE(bytes.contains(",=SUM(A1),"));
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_EQ(QDir(subjectDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
}

// Cells of every kind a standard reader could split: one batch holds them all, as details of one
// title's records.
const QStringList kCellKinds = {QStringLiteral("\r"),         QStringLiteral("a\rb"),
                                QStringLiteral("a\nb"),       QStringLiteral("a\r\nb"),
                                QStringLiteral("say \"hi\""), QStringLiteral("a,b"),
                                QStringLiteral("plain"),      QStringLiteral("=1+1")};

class ScholarBatchCells : public ScholarBatchStoreTest {
protected:
    // The batch's data.csv, written from one record per kind of cell.
    QString writeBatch() {
        Json quizzes = Json::array();
        for (qsizetype i = 0; i < kCellKinds.size(); ++i)
            quizzes.push_back(quiz(i + 1, QStringLiteral("T"), kCellKinds[i]));
        const ScholarSubjectBatchReport report = sync(reply(quizzes), day(9));
        EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(";").toStdString();
        return folder(QStringLiteral("20260309-row-quiz-T")) + "/data.csv";
    }
    static QStringList details(const QList<QStringList>& rows) {
        QStringList out;
        for (const QStringList& row : rows) out.append(row.value(7, QStringLiteral("<missing>")));
        out.sort();
        return out;
    }
    static QStringList sortedKinds() {
        QStringList kinds = kCellKinds;
        kinds.sort();
        return kinds;
    }
};

TEST_F(ScholarBatchCells, EveryKindOfCellReadsBackExactlyWithTheBenchsReader) {
    const QString csv = writeBatch();
    const QList<QStringList> rows = ScholarBatchStore::csvDataRows(readFile(csv));
    ASSERT_EQ(rows.size(), kCellKinds.size());
    for (const QStringList& row : rows) EXPECT_EQ(row.size(), rows[0].size());
    EXPECT_EQ(details(rows), sortedKinds());
}

// The batches are analysis inputs: a standard reader (Python's csv module, where this machine
// has one) sees the same records and cells.
TEST_F(ScholarBatchCells, EveryKindOfCellReadsBackExactlyWithPythonsCsvModule) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) GTEST_SKIP() << "no python3 on this machine";
    const QString csv = writeBatch();
    QProcess process;
    process.start(python,
                  {QStringLiteral("-c"),
                   QStringLiteral("import csv, json, sys\n"
                                  "with open(sys.argv[1], newline='', encoding='utf-8-sig') "
                                  "as f:\n"
                                  "    print(json.dumps(list(csv.reader(f))))\n"),
                   csv});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const Json read = framework::json::parse(process.readAllStandardOutput());
    QList<QStringList> rows;
    for (const Json& row : read) {
        QStringList cells;
        for (const Json& cell : row) cells.append(cell.get<QString>());
        rows.append(cells);
    }
    ASSERT_EQ(rows.size(), kCellKinds.size() + 1) << read.dump();
    EXPECT_EQ(rows[0].value(1), QStringLiteral("title"));
    for (const QStringList& row : rows) EXPECT_EQ(row.size(), rows[0].size()) << read.dump();
    rows.removeFirst();
    EXPECT_EQ(details(rows), sortedKinds());
}

TEST_F(ScholarBatchStoreTest, ABadManifestFailsOnlyItsTypeAndOtherTypesManifestsAreIgnored) {
    QDir().mkpath(folder("20260301-row-quiz-old"));
    QFile bad(folder("20260301-row-quiz-old") + "/manifest.json");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{oops");
    bad.close();
    // A heart folder whose manifest says quiz and lists the key: ignored for heart.
    QDir().mkpath(folder("20260301-row-heart"));
    ScholarBatchManifest foreign;
    foreign.type = "quiz";
    foreign.syncedAt = day(1);
    foreign.recordKeys = {"d3:t1000:v70"};
    QFile other(folder("20260301-row-heart") + "/manifest.json");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(foreign.toFileBytes());
    other.close();

    const ScholarSubjectBatchReport report =
        sync(reply(Json::array({quiz(1, "t")}), Json::array({heart(1000, 70)})), day(9));
    EXPECT_EQ(report.rowsByType, (QList<QPair<QString, qint64>>{{"heart", 1}}));
    EXPECT_EQ(report.errors, QStringList({"scholar.sync.batch_manifest_corrupted"}));
}

TEST_F(ScholarBatchStoreTest, AFailedWriteKeepsTheEarlierBatchWhole) {
    QList<Json> hearts;
    for (int i = 0; i < 50; ++i) hearts.append(heart(1000 + i, 70));
    sync(reply(Json::array(), Json(hearts)), day(9));
    const QByteArray before = readFile(folder("20260309-row-heart") + "/data.csv");
    const QByteArray manifestBefore = readFile(folder("20260309-row-heart") + "/manifest.json");
    for (int i = 50; i < 400; ++i) hearts.append(heart(1000 + i, 70));
    ScholarSubjectBatchReport report;
    {
        testing_support::FileSizeLimit limit(before.size() + 100);
        if (!limit.active) GTEST_SKIP() << "no file size limit on this platform";
        report = sync(reply(Json::array(), Json(hearts)), day(9));
    }
    EXPECT_EQ(report.errors, QStringList({"scholar.sync.batch_write_failed"}));
    EXPECT_EQ(readFile(folder("20260309-row-heart") + "/data.csv"), before);
    EXPECT_EQ(readFile(folder("20260309-row-heart") + "/manifest.json"), manifestBefore);
    // The next sync stores every record it lost.
    report = sync(reply(Json::array(), Json(hearts)), day(9));
    EXPECT_EQ(report.rowsByType, (QList<QPair<QString, qint64>>{{"heart", 350}}));
    EXPECT_EQ(rowsIn("20260309-row-heart").size(), 400);
}

// A manifest read from its Json and from simdjson's tree: its file bytes, or the failure's message.
QStringList manifestReadings(const Json& value) {
    const auto reading = [](auto read) {
        try {
            return QString::fromUtf8(read().toFileBytes());
        } catch (const ScholarSyncException& e) {
            EXPECT_EQ(e.code(), "scholar.sync.batch_manifest_corrupted");
            return e.message();
        }
    };
    const auto document = framework::json::DomDocument::parse(framework::json::dumpUtf8(value));
    return {reading([&] { return ScholarBatchManifest::fromJson(value); }),
            reading([&] { return ScholarBatchManifest::fromDom(document->root()); })};
}

TEST(ScholarBatchManifest, DigestAndStrictReading) {
    EXPECT_EQ(
        ScholarBatchStore::recordKeysSha256({"b", "a"}),
        QString::fromLatin1(QCryptographicHash::hash("a\nb", QCryptographicHash::Sha256).toHex()));
    ScholarBatchManifest m;
    m.type = "heart";
    m.syncedAt = QDateTime(QDate(2026, 3, 9), QTime(1, 2, 3, 4), Qt::UTC);
    m.recordKeys = {"k"};
    const Json j = m.toJson();
    EXPECT_EQ(j.begin().key(), "schemaVersion");
    // The file form is written without a tree: the same bytes as the tree's indented dump.
    QString lone = "a";
    lone += QChar(0xD800);
    for (const QStringList& keys :
         {QStringList(), QStringList({"k"}),
          QStringList({"q\"\\/\b\f\n\r\t\x01\x7f", "量表 {[,:]}", lone})}) {
        ScholarBatchManifest named = m;
        named.name = keys.value(1);
        named.recordKeys = keys;
        EXPECT_EQ(named.toFileBytes(), scholar_json::prettyBytes(named.toJson()))
            << keys.join(',').toStdString();
    }
    EXPECT_EQ(j["syncedAt"], "2026-03-09T01:02:03.004Z");
    EXPECT_EQ(ScholarBatchManifest::fromJson(j), m);
    EXPECT_EQ(manifestReadings(j), (QStringList{m.toFileBytes(), m.toFileBytes()}));
    struct Case {
        const char* key;
        Json value;
        const char* message;  // none when it reads
    };
    const Case cases[] = {
        {"schemaVersion", 2, "manifest.json has missing or mistyped fields."},
        {"rowCount", 1.5, "manifest.json has missing or mistyped fields."},
        {"recordKeys", "k", "manifest.json has missing or mistyped fields."},
        {"recordKeys", nullptr, "manifest.json has missing or mistyped fields."},
        {"syncedAt", "soon", "manifest syncedAt is not an ISO-8601 timestamp."},
        {"recordKeys", Json::parse(R"([1, 1.5, true, null, {"a": [1]}, "k\u0000"])"), nullptr},
    };
    for (const Case& c : cases) {
        Json broken = j;
        broken[c.key] = c.value;
        const QStringList readings = manifestReadings(broken);
        EXPECT_EQ(readings[0], readings[1]) << c.key;
        if (c.message) {
            EXPECT_EQ(readings[0], c.message) << c.key;
        }
    }
    Json keyless = j;
    keyless.erase("recordKeys");
    EXPECT_EQ(manifestReadings(keyless),
              QStringList(2, "manifest.json has missing or mistyped fields."));
}

}  // namespace
}  // namespace agent_benches
