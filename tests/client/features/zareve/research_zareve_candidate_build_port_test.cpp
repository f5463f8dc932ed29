#include "client/features/zareve/research_zareve_candidate_build_port.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "devserver/llm_default_turn.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "zareve_host_test_support.h"

namespace {

using agent_benches::ZareveAuthoringCandidateBuildArtifact;
using agent_benches::ZareveAuthoringCandidateBuildRequest;
using client::ResearchZareveCandidateBuildPort;
using testing_support::runTask;
using testing_support::writeFile;
using zareve_host_testing::bytesOf;
using zareve_host_testing::failureOf;
using zareve_host_testing::sha;

const agent_benches::ZareveAuthoringSyncBinding kBinding{"7", "lib-1", "research-zareve-library",
                                                         "user_1"};
const QString kDigest = "sha256:" + QString(64, u'a').replace(0, 21, "0123456789abcdef01234");

// A draft of two sleep resources citing one imported source.
ZareveAuthoringCandidateBuildRequest request(qint64 revision = 1, QString digest = kDigest) {
    agent_benches::ZareveAuthoringDelivery delivery;
    delivery.draftId = "user-import-lib-1";
    delivery.specialtyProfile = "sleep";
    delivery.evidenceRefs = {{"source.a", "batch-1", "sha256:" + QString(64, u'c'), "p. 3",
                              agent_benches::ZareveEvidenceAvailability::extractedText}};
    agent_benches::ZareveDraftResource first;
    first.resourceId = "res.sleep-hygiene";
    first.resourceType = "atomic";
    first.name = "说 \"规律\" 作息";
    first.origin = agent_benches::ZareveDraftOrigin::imported;
    first.payload = {{"action", "每天同一时间起床"}};
    first.sourceRefs = {"source.a"};
    first.uncertainties = {"样本小", "单中心"};
    agent_benches::ZareveDraftResource second = first;
    second.resourceId = "res.light";
    second.name = "晨光";
    second.payload = {{"action", "早晨晒太阳"}};
    second.uncertainties = {};
    delivery.resources = {first, second};
    delivery.relations = {{"rel.1", "res.sleep-hygiene", "res.light", "related"}};
    return {delivery, revision, std::move(digest), kBinding};
}

class ResearchZareveCandidateBuildPortTest : public ::testing::Test {
protected:
    QTemporaryDir _root;  // before the port, which takes its path
    QString root() const { return _root.path(); }
    QString revision(qint64 n = 1) const {
        return root() + "/zareve-candidates/user-import-lib-1/revision-" + QString::number(n);
    }
    QStringList everyFile() const {
        QStringList files;
        QDirIterator it(root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(root()).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    ResearchZareveCandidateBuildPort port{root(), kBinding};
};

TEST_F(ResearchZareveCandidateBuildPortTest, ABuildRecordsTheRevisionAndAnswersItAgain) {
    const ZareveAuthoringCandidateBuildArtifact artifact = runTask(port.build(request()));
    EXPECT_EQ(artifact.localRevision, 1);
    EXPECT_EQ(artifact.localDigest, kDigest);
    EXPECT_EQ(artifact.resourceCount, 2);
    EXPECT_EQ(artifact.sourceBundle.id, "candidate:user-import-lib-1:1:source-bundle");
    EXPECT_EQ(artifact.sqlite.id, "candidate:user-import-lib-1:1:zareve.sqlite");
    EXPECT_EQ(artifact.databaseSha256, sha(bytesOf(revision() + "/zareve.sqlite")));
    EXPECT_EQ(artifact.sqlite.digest, artifact.databaseSha256);
    EXPECT_EQ(artifact.sourceBundle.digest,
              ResearchZareveCandidateBuildPort::directoryDigest(revision() + "/source-bundle"));
    EXPECT_FALSE(QDir(revision() + ".tmp").exists());
    EXPECT_TRUE(QFile::exists(revision() + "/build/zareve.db"));

    const QByteArray record = bytesOf(revision() + "/candidate.json");
    EXPECT_TRUE(record.startsWith(R"({"localRevision":1,"localDigest":")" + kDigest.toUtf8() +
                                  R"(","sourceBundle":{"id":"candidate:user-import-lib-1:1:)"
                                  R"(source-bundle","digest":)"))
        << record.toStdString();

    const QString release = QString::fromUtf8(bytesOf(revision() + "/source-bundle/release.csv"));
    EXPECT_EQ(release,
              R"("release_id","schema_version","dataset_version","scope_json",)"
              R"("min_client_version","rule_compiler_version","source_commit","released_at",)"
              R"("base_release_id")"
              "\n"
              R"("draft-0123456789abcdef01234","1","1","{""specialtyProfile"":""sleep"",)"
              R"(""libraryId"":""lib-1""}","1.0.0","unavailable","local-draft-0123456789abc",)"
              R"("1970-01-01T00:00:00Z","")"
              "\n");
    const QString resources =
        QString::fromUtf8(bytesOf(revision() + "/source-bundle/resources.csv"));
    EXPECT_TRUE(
        resources.contains(R"("res.sleep-hygiene","atomic","atomic","说 ""规律"" 作息","[]",)"
                           R"("[""sleep"",""imported""]")"))
        << resources.toStdString();
    EXPECT_TRUE(resources.contains(R"("样本小；单中心","","1","draft","pending")"));
    const QString evidence =
        QString::fromUtf8(bytesOf(revision() + "/source-bundle/evidence_documents.csv"));
    EXPECT_TRUE(evidence.contains(R"("evidence.res.light.source.a","res.light","1","literature",)"
                                  R"("Source source.a","[]")"));
    EXPECT_TRUE(evidence.contains(
        R"("complete","",")" + sha(QByteArray()).replace(7, 64, QString(64, u'c')) +
        R"(","[]","batch=batch-1; locator=p. 3; availability=extractedText","1")"))
        << evidence.toStdString();
    EXPECT_EQ(bytesOf(revision() + "/source-bundle/rules.csv"),
              R"("rule_id","rule_type","severity","expression","message","resource_ids_json",)"
              R"("evidence_ids_json","rule_version")"
              "\n");

    const QStringList files = everyFile();
    const ZareveAuthoringCandidateBuildArtifact again = runTask(port.build(request()));
    EXPECT_EQ(again, artifact) << "answered from the record";
    EXPECT_EQ(everyFile(), files);

    EXPECT_EQ(failureOf(port.build(request(1, "sha256:" + QString(64, u'b')))),
              "state: zareve_authoring.candidate_revision_collision");
    writeFile(revision(2) + "/candidate.json", "{broken");
    EXPECT_EQ(failureOf(port.build(request(2))),
              "state: zareve_authoring.candidate_revision_collision");
    ZareveAuthoringCandidateBuildRequest other = request(3);
    other.binding.workspaceId = "user_2";
    EXPECT_EQ(failureOf(port.build(other)), "state: zareve_authoring.candidate_binding_invalid");
}

// A failed build leaves neither the revision nor its ".tmp" folder.
TEST_F(ResearchZareveCandidateBuildPortTest, AFailedBuildLeavesNothingBehind) {
    ZareveAuthoringCandidateBuildRequest invalid = request();
    invalid.delivery.resources[1].resourceType = "dream";
    const QString failure = failureOf(port.build(invalid));
    EXPECT_TRUE(failure.startsWith("format: zareve_authoring.candidate_source_invalid:{"))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains("ZAREVE_ENUM_001"));

    ZareveAuthoringCandidateBuildRequest unmatched = request();
    unmatched.delivery.resources[0].sourceRefs = {"source.none"};
    EXPECT_TRUE(failureOf(port.build(unmatched)).startsWith("state: "));
    unmatched.delivery.evidenceRefs.append(unmatched.delivery.evidenceRefs.first());
    unmatched.delivery.resources[0].sourceRefs = {"source.a"};
    EXPECT_TRUE(failureOf(port.build(unmatched)).startsWith("state: ")) << "two references";
    EXPECT_TRUE(everyFile().isEmpty()) << everyFile().join(", ").toStdString();
    EXPECT_FALSE(QDir(revision() + ".tmp").exists());

    writeFile(revision() + ".tmp/left-by-a-crash", "x");
    runTask(port.build(request()));
    EXPECT_FALSE(QDir(revision() + ".tmp").exists()) << "a crashed build's folder is replaced";
}

TEST(ResearchZareveCandidateSafeIdTest, IdsBecomeLowerCaseFolderNamesOfAtMost120) {
    const QString long130 = "a" + QString(129, u'b');
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"user-import-lib-1", "user-import-lib-1"},
        {"Draft One/Two", "draft-one-two"},
        {"_private", "draft-_private"},
        {"../etc", "draft-..-etc"},
        {"", "draft-"},
        {long130, long130.left(120)},
        {"_" + long130, "draft-_" + long130},
        {"a:b.c", "a:b.c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResearchZareveCandidateBuildPort::safeId(c.in), c.out) << c.in.toStdString();
}

// The digest of a fixed directory, pinned: each file's path below it ("/" first) and bytes.
TEST(ResearchZareveDirectoryDigestTest, TheDigestCoversEveryPathAndByteInPathOrder) {
    QTemporaryDir dir;
    writeFile(dir.filePath("b.csv"), "\"b\"\n");
    writeFile(dir.filePath("a.csv"), "\"a\"\n");
    writeFile(dir.filePath("sub/c.csv"), "c");
    const QString pinned = ResearchZareveCandidateBuildPort::directoryDigest(dir.path());
    EXPECT_EQ(pinned, sha("/a.csv\"a\"\n/b.csv\"b\"\n/sub/c.csvc"));
    // sha256sum of the same bytes written by hand.
    EXPECT_EQ(pinned, "sha256:2a80ea5707b44c9598efda7085656557caa895b2dc99a3321e1fc43332cdf7dd")
        << pinned.toStdString();
    writeFile(dir.filePath("sub/c.csv"), "C");
    EXPECT_NE(ResearchZareveCandidateBuildPort::directoryDigest(dir.path()), pinned);
    writeFile(dir.filePath("sub/c.csv"), "c");
    ASSERT_TRUE(QFile::rename(dir.filePath("sub/c.csv"), dir.filePath("sub/d.csv")));
    EXPECT_NE(ResearchZareveCandidateBuildPort::directoryDigest(dir.path()), pinned);
}

TEST_F(ResearchZareveCandidateBuildPortTest, ActivationSwapsInAVerifiedCandidateOnly) {
    const ZareveAuthoringCandidateBuildArtifact artifact = runTask(port.build(request()));
    writeFile(root() + "/build/zareve.db", "the previous database");
    runTask(port.activate(artifact));
    EXPECT_EQ(bytesOf(root() + "/build/zareve.db"), bytesOf(revision() + "/zareve.sqlite"));
    EXPECT_FALSE(QFile::exists(root() + "/build/zareve.db.previous"));
    EXPECT_FALSE(QFile::exists(root() + "/build/zareve.db.tmp"));
    const framework::Json manifest =
        framework::json::parse(bytesOf(root() + "/build/manifest.json"));
    EXPECT_EQ(manifest.at("profile"), "development");
    EXPECT_EQ(manifest.at("releaseId"), "candidate:user-import-lib-1:1:zareve.sqlite");
    EXPECT_EQ(manifest.at("resourceCount"), 2);
    EXPECT_EQ(manifest.at("databaseSha256"), artifact.databaseSha256.toStdString());
    EXPECT_TRUE(QString::fromStdString(manifest.at("activatedAt")).endsWith('Z'));

    const QByteArray active = bytesOf(root() + "/build/zareve.db");
    struct Case {
        const char* name;
        QString id;
        QString digest;
    };
    const Case refused[] = {
        {"parent folder", "candidate:..:1:zareve.sqlite", artifact.databaseSha256},
        {"a slash", "candidate:a/b:1:zareve.sqlite", artifact.databaseSha256},
        {"a backslash", "candidate:a\\b:1:zareve.sqlite", artifact.databaseSha256},
        {"not its own safe id", "candidate:User-Import:1:zareve.sqlite", artifact.databaseSha256},
        {"another file", "candidate:user-import-lib-1:1:zareve.db", artifact.databaseSha256},
        {"upper-case digest", artifact.sqlite.id, artifact.databaseSha256.toUpper()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        ZareveAuthoringCandidateBuildArtifact bad = artifact;
        bad.sqlite.id = c.id;
        bad.databaseSha256 = c.digest;
        EXPECT_EQ(failureOf(port.activate(bad)),
                  "format: zareve_authoring.candidate_activation_invalid");
    }

    QByteArray changed = bytesOf(revision() + "/zareve.sqlite");
    changed[changed.size() - 1] = char(changed.back() ^ 1);
    writeFile(revision() + "/zareve.sqlite", changed);
    EXPECT_EQ(failureOf(port.activate(artifact)),
              "state: zareve_authoring.candidate_activation_checksum_mismatch");
    ZareveAuthoringCandidateBuildArtifact corrupt = artifact;
    writeFile(revision() + "/zareve.sqlite", "SQLite format 3 but not really");
    corrupt.databaseSha256 = sha("SQLite format 3 but not really");
    EXPECT_EQ(failureOf(port.activate(corrupt)),
              "state: zareve_authoring.candidate_activation_integrity_failed");
    EXPECT_EQ(bytesOf(root() + "/build/zareve.db"), active) << "the active database stays";
}

}  // namespace

// The draft the stand-in's scripted bench agent delivers builds a candidate, so the walk through
// the bench against the stand-in reaches the candidate and its activation.
TEST_F(ResearchZareveCandidateBuildPortTest, TheStandInAgentsDraftBuilds) {
    framework::Json messages = framework::Json::array({{{"role", "user"}, {"content", "开始"}}});
    const auto round = [&messages](const char* id, const char* name,
                                   const framework::Json& result) {
        messages.push_back(
            {{"role", "assistant"},
             {"content", ""},
             {"tool_calls",
              framework::Json::array({{{"id", id},
                                       {"type", "function"},
                                       {"function", {{"name", name}, {"arguments", "{}"}}}}})}});
        messages.push_back({{"role", "tool"}, {"tool_call_id", id}, {"content", result.dump()}});
    };
    round("call_zareve_search_1", "zareve_search_sources",
          {{"items", framework::Json::array({{{"hitId", "europepmc.med.1"}}})},
           {"nextCursor", nullptr}});
    round(
        "call_zareve_fetch_1_0", "zareve_fetch_source",
        {{"artifact", {{"id", "source.europepmc-1"}, {"digest", "sha256:" + std::string(64, 'c')}}},
         {"batchId", "europepmc-1"},
         {"locator", "MED:1"},
         {"availability", "metadata_only"}});
    round("call_zareve_record_1", "zareve_record_production_page",
          {{"nextAction", "stopSatisfied"}, {"collectionComplete", true}});
    const auto reply = devserver::defaultChatTurn(
        {{"stream", true},
         {"tools",
          framework::Json::array(
              {{{"type", "function"}, {"function", {{"name", "zareve_record_production_page"}}}},
               {{"type", "function"}, {"function", {{"name", "deliver_zareve_draft"}}}}})},
         {"messages", messages}});
    ASSERT_TRUE(reply);
    QByteArray arguments;
    for (const auto& segment : reply->segments) {
        const QByteArray line = segment.bytes.trimmed();
        if (!line.startsWith("data: {")) continue;
        const framework::Json delta = framework::json::parse(line.mid(6))["choices"][0]["delta"];
        if (delta.contains("tool_calls"))
            arguments = QByteArray::fromStdString(
                delta["tool_calls"][0]["function"]["arguments"].get<std::string>());
    }
    ZareveAuthoringCandidateBuildRequest built = request();
    built.delivery =
        agent_benches::ZareveAuthoringDelivery::fromJson(framework::json::parse(arguments));
    EXPECT_EQ(failureOf(port.build(built)), "succeeded");
}
