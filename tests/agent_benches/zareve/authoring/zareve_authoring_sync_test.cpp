#include "agent_benches/zareve/authoring/zareve_authoring_sync.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <variant>

#include "agent_benches/zareve/authoring/zareve_authoring_local_sync_ledger_store.h"
#include "agent_benches/zareve/authoring/zareve_authoring_persistence.h"
#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/errors.h"
#include "support/run_task.h"
#include "zareve_candidate_port_fixture.h"

namespace agent_benches {
namespace {

using testing_support::runTask;
using Status = ZareveAuthoringSyncStatus;

const ZareveAuthoringSyncBinding kBinding{"42", "kb-1", "research-zareve-library", "ws-7"};

ZareveAuthoringDelivery syncDraft(int resources = 2, const QString& dose = "5 mg") {
    ZareveAuthoringDelivery d;
    d.draftId = "draft-1";
    d.inputDigest = "sha256:" + QString(64, QChar('d'));
    d.specialtyProfile = "cardiology";
    d.evidenceRefs = {{"source.b7", "b7", "sha256:" + QString(64, QChar('c')), "PMID:7",
                       ZareveEvidenceAvailability::metadataOnly}};
    for (int i = 0; i < resources; ++i) {
        ZareveDraftResource r;
        r.resourceId = QStringLiteral("res-%1").arg(i);
        r.resourceType = "guideline";
        r.name = QStringLiteral("指南 %1").arg(i);
        r.payload = Json::parse(R"({"dose": ")" + dose.toStdString() + R"(", "year": 2024})");
        r.sourceRefs = {"source.b7"};
        d.resources.append(r);
    }
    return d;
}

QString sha256Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

TEST(ZareveSyncDigestTest, CanonicalFormSortsKeysByUtf16AtEveryLevel) {
    const Json value = Json::parse(
        R"({"b": 1, "a": {"d": [{"f": 1, "e": 2}], "c": 1.0}, "\uff01": 0, "\ud83d\ude00": 0})");
    // U+1F600 is D83D DE00 in UTF-16 and so sorts before U+FF01.
    const QByteArray canonical =
        "{\"a\":{\"c\":1.0,\"d\":[{\"e\":2,\"f\":1}]},\"b\":1,\"\xf0\x9f\x98\x80\":0,"
        "\"\xef\xbc\x81\":0}";
    EXPECT_EQ(zareveRequestDigest(value), "sha256:" + sha256Hex(canonical));

    Json reordered = Json::parse(R"({"a": {"c": 1.0, "d": [{"e": 2, "f": 1}]}, "b": 1,
                                     "\ud83d\ude00": 0, "\uff01": 0})");
    EXPECT_EQ(zareveRequestDigest(reordered), zareveRequestDigest(value));
    EXPECT_NE(zareveRequestDigest(Json::parse(R"({"c": 1})")),
              zareveRequestDigest(Json::parse(R"({"c": 1.0})")));
}

TEST(ZareveSyncPlanTest, FreezesOneCommandPerResource) {
    const auto d = syncDraft();
    const auto plan = ZareveAuthoringSyncPlan::freeze({{"res-1", 3}}, kBinding, d, "sha256:x", 2);
    ASSERT_EQ(plan.commands.size(), 2);
    const auto& create = plan.commands[0];
    const auto& update = plan.commands[1];
    EXPECT_EQ(create.operation(), ZareveAuthoringSyncOperation::create);
    EXPECT_FALSE(create.toWireJson().contains("expectedVersion"));
    EXPECT_TRUE(create.toJson()["expectedVersion"].is_null());
    EXPECT_EQ(update.operation(), ZareveAuthoringSyncOperation::update);
    EXPECT_EQ(update.toWireJson()["expectedVersion"], 3);
    EXPECT_TRUE(create.clientRequestId().startsWith("zareve-sync-"));
    EXPECT_EQ(create.clientRequestId().size(), 12 + 25);
    EXPECT_EQ(create.clientRequestId(),
              "zareve-sync-" + zareveRequestDigest(
                                   Json::parse(R"({"draftId":"draft-1","localRevision":2,)"
                                               R"("localDigest":"sha256:x","resourceId":"res-0"})"))
                                   .mid(7, 25));
    EXPECT_EQ(create.resource().dump(),
              R"({"resourceId":"res-0","resourceType":"guideline","resourceSubtype":"guideline",)"
              R"("name":"指南 0","aliases":{},"tags":{"specialtyProfile":"cardiology",)"
              R"("origin":"model"},"scope":{"specialtyProfile":"cardiology"},)"
              R"("payload":{"dose":"5 mg","year":2024},"evidence":{"sourceRefs":[{"sourceId":)"
              R"("source.b7","batchId":"b7","checksum":"sha256:)" +
                  std::string(64, 'c') +
                  R"(","locator":"PMID:7","availability":"metadata_only"}],"uncertainties":[]},)"
                  R"("changeSummary":"Authoring draft draft-1 revision 0"})");
    std::vector<std::string> wireKeys;
    const Json wire = update.toWireJson();
    for (auto it = wire.begin(); it != wire.end(); ++it) wireKeys.push_back(it.key());
    EXPECT_EQ(wireKeys, (std::vector<std::string>{"clientRequestId", "libraryId", "operation",
                                                  "expectedVersion", "resource", "requestDigest"}));

    const auto again = ZareveAuthoringSyncPlan::freeze({{"res-1", 3}}, kBinding, d, "sha256:x", 2);
    EXPECT_EQ(again, plan);
    const auto otherDose = ZareveAuthoringSyncPlan::freeze(
        {}, kBinding, syncDraft(2, "10 mg"),
        QStringLiteral("sha256:") + zareveDraftDigestBody(syncDraft(2, "10 mg").toJson()), 2);
    const auto sameDose = ZareveAuthoringSyncPlan::freeze(
        {}, kBinding, d, QStringLiteral("sha256:") + zareveDraftDigestBody(d.toJson()), 2);
    EXPECT_NE(otherDose.commands[0].clientRequestId(), sameDose.commands[0].clientRequestId());

    // A resource's key order inside "resource" does not change the request digest.
    Json reversed = Json::object();
    for (auto it = create.resource().rbegin(); it != create.resource().rend(); ++it) {
        reversed[it.key()] = it.value();
    }
    EXPECT_NE(reversed.dump(), create.resource().dump());
    const ZareveAuthoringSyncCommand reordered(
        create.clientRequestId(), create.libraryId(), create.operation(), create.resourceId(),
        create.expectedVersion(), create.localRevision(), create.localDigest(), reversed);
    EXPECT_EQ(reordered.requestDigest(), create.requestDigest());

    // A library of 120 stored resources plans every one as an update.
    QMap<QString, qint64> versions;
    for (int i = 0; i < 120; ++i) versions.insert(QStringLiteral("res-%1").arg(i), i + 1);
    const auto large = ZareveAuthoringSyncPlan::freeze(versions, kBinding, syncDraft(120), "d", 0);
    EXPECT_TRUE(std::all_of(large.commands.begin(), large.commands.end(), [](const auto& c) {
        return c.operation() == ZareveAuthoringSyncOperation::update && c.expectedVersion();
    }));
    EXPECT_EQ(large.commands[119].expectedVersion(), 120);
}

// A port that answers from a script and records what reached it, with the ledger file's entry
// status at each send.
struct ScriptedSyncPort : ZareveAuthoringRemoteSyncPort {
    enum class Outcome { answer, timeout, failure, none };
    struct Step {
        Outcome outcome = Outcome::answer;
        QString status = "succeeded";
        std::optional<QString> errorCode;
        bool wrongDigest = false;
    };
    std::deque<Step> executions;
    std::deque<Step> queries;
    QStringList calls;
    std::function<void(const QString&)> onExecute;

    static ZareveAuthoringSyncReceipt answer(const Step& step,
                                             const ZareveAuthoringSyncCommand& c) {
        if (step.outcome == Outcome::timeout) throw ZareveSyncTimeoutError("Zareve sync timeout");
        if (step.outcome == Outcome::failure) throw std::runtime_error("request_failed");
        return {c.clientRequestId(),
                step.status,
                step.wrongDigest ? "sha256:" + QString(64, QChar('0')) : c.requestDigest(),
                7,
                step.errorCode,
                std::nullopt};
    }
    QCoro::Task<ZareveAuthoringSyncReceipt> execute(ZareveAuthoringSyncCommand c) override {
        calls << "execute";
        if (onExecute) onExecute(c.clientRequestId());
        const Step step = executions.front();
        executions.pop_front();
        co_return answer(step, c);
    }
    QCoro::Task<std::optional<ZareveAuthoringSyncReceipt>> queryReceipt(
        ZareveAuthoringSyncCommand c) override {
        calls << "query";
        const Step step = queries.front();
        queries.pop_front();
        if (step.outcome == Outcome::none) co_return std::nullopt;
        co_return answer(step, c);
    }
};

class ZareveSyncLedgerTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    FileZareveAuthoringSyncLedgerStore store{kBinding, root.path()};
    ScriptedSyncPort port;

    ZareveAuthoringSyncLedger plannedLedger() {
        return ZareveAuthoringSyncLedger::create(
            ZareveAuthoringSyncPlan::freeze({}, kBinding, syncDraft(), "sha256:x", 0));
    }
    // The ledger file with its journal applied: what a restart reads.
    Json storedFile() {
        const std::optional<Json> stored = store.storedDocument();
        EXPECT_TRUE(stored);
        return stored.value_or(Json());
    }
    void writeFile(const Json& value) {
        QFile file(store.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(value.dump(2)));
    }
    QString restoreError() {
        try {
            runTask(store.restore(kBinding));
        } catch (const ZareveFormatError& e) {
            return e.code();
        }
        return {};
    }
};

TEST_F(ZareveSyncLedgerTest, StepsThroughEveryTransition) {
    auto ledger = plannedLedger();
    const QString id = ledger.entries[0].command.clientRequestId();
    EXPECT_THROW(runTask(ledger.continueEntry(id, port, store)), framework::StateError);
    EXPECT_TRUE(port.calls.isEmpty());

    ledger.entries[1].status = Status::failed;
    runTask(ledger.confirm(store));
    EXPECT_EQ(ledger.entries[0].status, Status::awaitingConfirmation);
    EXPECT_EQ(ledger.entries[1].status, Status::failed);
    EXPECT_TRUE(storedFile()["confirmed"].get<bool>());

    // Sent after the ledger on disk says in flight; no answer leaves it unknown.
    port.onExecute = [&](const QString& sent) {
        const Json stored = storedFile();
        for (const Json& entry : stored["entries"]) {
            if (entry["clientRequestId"] == sent.toStdString()) {
                EXPECT_EQ(entry["status"], "inFlight");
            }
        }
    };
    const struct {
        std::deque<ScriptedSyncPort::Step> queries;
        std::deque<ScriptedSyncPort::Step> executions;
        Status status;
        std::optional<QString> errorCode;
        QStringList calls;
        bool receipt;
    } steps[] = {
        {{},
         {{ScriptedSyncPort::Outcome::timeout}},
         Status::unknown,
         "zareve_authoring.sync_response_unknown",
         {"execute"},
         false},
        {{{ScriptedSyncPort::Outcome::timeout}},
         {},
         Status::unknown,
         "zareve_authoring.sync_response_unknown",
         {"query"},
         false},
        {{{ScriptedSyncPort::Outcome::none}},
         {{ScriptedSyncPort::Outcome::failure}},
         Status::failed,
         "zareve_authoring.sync_request_failed",
         {"query", "execute"},
         false},
        {{},
         {{ScriptedSyncPort::Outcome::answer, "succeeded", std::nullopt, true}},
         Status::failed,
         "zareve_authoring.sync_receipt_mismatch",
         {"execute"},
         false},
        {{},
         {{ScriptedSyncPort::Outcome::answer, "rejected", QString("zareve_library_forbidden")}},
         Status::failed,
         "zareve_library_forbidden",
         {"execute"},
         true},
        // A receipt of another request keeps the one held before.
        {{},
         {{ScriptedSyncPort::Outcome::answer, "succeeded", std::nullopt, true}},
         Status::failed,
         "zareve_authoring.sync_receipt_mismatch",
         {"execute"},
         true},
        // The earlier answer stays stored until a new one comes.
        {{},
         {{ScriptedSyncPort::Outcome::timeout}},
         Status::unknown,
         "zareve_authoring.sync_response_unknown",
         {"execute"},
         true},
        {{{ScriptedSyncPort::Outcome::answer, "succeeded"}},
         {},
         Status::succeeded,
         std::nullopt,
         {"query"},
         true},
        {{}, {}, Status::succeeded, std::nullopt, {}, true},
    };
    for (const auto& s : steps) {
        port.calls.clear();
        port.queries = s.queries;
        port.executions = s.executions;
        const auto entry = runTask(ledger.continueEntry(id, port, store));
        EXPECT_EQ(entry.status, s.status) << zareveWireName(s.status).toStdString();
        EXPECT_EQ(entry.errorCode, s.errorCode);
        EXPECT_EQ(port.calls, s.calls);
        EXPECT_EQ(entry.receipt.has_value(), s.receipt);
        EXPECT_EQ(entry, ledger.entries[0]);
        EXPECT_EQ(runTask(store.restore(kBinding)), ledger);
    }
    EXPECT_EQ(ledger.entries[0].receipt->resourceVersion, 7);

    // A conflict keeps the server's answer and is not sent again.
    port.executions = {{ScriptedSyncPort::Outcome::answer, "conflict"}};
    const QString second = ledger.entries[1].command.clientRequestId();
    EXPECT_EQ(runTask(ledger.continueEntry(second, port, store)).status, Status::conflict);
    port.calls.clear();
    EXPECT_EQ(runTask(ledger.continueEntry(second, port, store)).status, Status::conflict);
    EXPECT_TRUE(port.calls.isEmpty());
}

TEST_F(ZareveSyncLedgerTest, ALedgerOfTheEarlierDraftDigestFormStillReads) {
    // Ledgers written before the draft digest became SHA-256 hold a padded signed FNV value.
    const QString earlier =
        QStringLiteral("sha256:") + QString(47, QChar('0')) + "-18e05de6fabea8b5";
    const auto ledger = ZareveAuthoringSyncLedger::create(
        ZareveAuthoringSyncPlan::freeze({}, kBinding, syncDraft(), earlier, 3));
    runTask(store.save(ledger));
    const auto restored = runTask(store.restore(kBinding));
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, ledger);
    EXPECT_EQ(restored->plan.localDigest, earlier);
}

// Each continued entry of a sync run, as a restart finds it.
TEST_F(ZareveSyncLedgerTest, EntryChangesGoToTheJournalAndARestartReadsThemBack) {
    auto ledger = ZareveAuthoringSyncLedger::create(
        ZareveAuthoringSyncPlan::freeze({}, kBinding, syncDraft(100), "sha256:x", 0));
    runTask(ledger.confirm(store));
    QFile file(store.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    for (int i = 0; i < 30; ++i) {
        port.executions = {{ScriptedSyncPort::Outcome::answer, "succeeded"}};
        runTask(ledger.continueEntry(ledger.entries[i].command.clientRequestId(), port, store));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), whole) << "the ledger file is not rewritten per entry";
    file.close();
    QFile journal(store.journalPath());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_EQ(journal.readAll().count('\n'), 1 + 60) << "a header, then in flight and answered";
    journal.close();

    FileZareveAuthoringSyncLedgerStore restarted{kBinding, root.path()};
    EXPECT_EQ(runTask(restarted.restore(kBinding)), ledger);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray::fromStdString(ledger.toJson().dump(2)))
        << "a restore through the journal writes the ledger whole";
    file.close();

    // The journal never grows past the ledger's length: the ledger file is rewritten instead.
    for (int i = 30; i < 100; ++i) {
        port.executions = {{ScriptedSyncPort::Outcome::answer, "succeeded"}};
        runTask(ledger.continueEntry(ledger.entries[i].command.clientRequestId(), port, store));
    }
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_LE(journal.readAll().count('\n'), 1 + 100);
    journal.close();
    EXPECT_EQ(runTask(FileZareveAuthoringSyncLedgerStore(kBinding, root.path()).restore(kBinding)),
              ledger);
}

TEST_F(ZareveSyncLedgerTest, ATornOrForeignJournalIsNotReadAndABadLineIsRefused) {
    auto ledger = plannedLedger();
    runTask(ledger.confirm(store));
    port.executions = {{ScriptedSyncPort::Outcome::answer, "succeeded"}};
    const QString first = ledger.entries[0].command.clientRequestId();
    runTask(ledger.continueEntry(first, port, store));
    QFile file(store.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ledgerText = file.readAll();
    file.close();
    QFile journal(store.journalPath());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray written = journal.readAll();
    journal.close();
    // A restore through the journal rewrites both files: each case starts from the saved pair.
    auto rewrite = [&](const QByteArray& text) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ledgerText);
        file.close();
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
        journal.write(text);
        journal.close();
    };
    auto restored = [&] {
        return runTask(FileZareveAuthoringSyncLedgerStore(kBinding, root.path()).restore(kBinding));
    };

    // A save that never returned left half a line: the lines before it stand.
    rewrite(written + R"({"index":1,"entry":{"clientRe)");
    EXPECT_EQ(restored(), ledger);

    // A journal written for another ledger file (its header names other bytes) is not applied.
    const qsizetype headerEnd = written.indexOf('\n');
    QByteArray foreign = written;
    foreign.replace(foreign.indexOf("ledgerSha256") + 15, 4, "0000");
    rewrite(foreign);
    EXPECT_EQ(restored()->entries[0].status, Status::awaitingConfirmation);

    const struct {
        const char* what;
        QByteArray line;
        QString message;
    } cases[] = {
        {"index past the entries", R"({"index":9,"entry":{}})", "invalid Zareve sync ledger entry"},
        {"no index", R"({"entry":{}})", "invalid Zareve sync ledger entry"},
        {"entry of another command",
         R"({"index":0,"entry":{"clientRequestId":"x","status":"succeeded","errorCode":null}})",
         "invalid Zareve sync ledger entry"},
        {"unknown status",
         QByteArray(R"({"index":0,"entry":{"clientRequestId":")") + first.toUtf8() +
             R"(","status":"sent","errorCode":null}})",
         "invalid Zareve sync ledger entry"},
    };
    for (const auto& c : cases) {
        rewrite(written.left(headerEnd + 1) + c.line + '\n');
        EXPECT_EQ(restoreError(), c.message) << c.what;
    }
}

TEST_F(ZareveSyncLedgerTest, RestoreRefusesEditedOrForeignLedgers) {
    EXPECT_EQ(runTask(store.restore(kBinding)), std::nullopt);
    auto ledger = plannedLedger();
    runTask(store.save(ledger));
    EXPECT_EQ(QDir(root.path()).relativeFilePath(store.path()),
              "zareve-sync/account-42/library-kb-1/project-research-zareve-library/workspace-ws-7/"
              "ledger.json");
    const Json good = storedFile();
    std::vector<std::string> keys;
    for (auto it = good.begin(); it != good.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "plan", "confirmed", "entries"}));
    EXPECT_FALSE(good["entries"][0].contains("receipt"));

    const struct {
        const char* what;
        std::function<void(Json&)> change;
        QString message;
    } cases[] = {
        {"edited resource", [](Json& j) { j["plan"]["commands"][0]["resource"]["name"] = "改过"; },
         "Zareve sync command digest mismatch"},
        {"missing entry", [](Json& j) { j["entries"].erase(1); },
         "Zareve sync ledger entry count changed"},
        {"foreign workspace", [](Json& j) { j["plan"]["binding"]["workspaceId"] = "ws-8"; },
         "zareve_authoring.sync_ledger_binding_invalid"},
        {"unknown status", [](Json& j) { j["entries"][0]["status"] = "sent"; },
         "invalid Zareve sync ledger entry"},
        {"entry of another command", [](Json& j) { j["entries"][0]["clientRequestId"] = "x"; },
         "invalid Zareve sync ledger entry"},
        {"operation", [](Json& j) { j["plan"]["commands"][0]["operation"] = "upsert"; },
         "invalid Zareve sync operation"},
        {"binding key", [](Json& j) { j["plan"]["binding"]["projectId"] = ""; },
         "invalid Zareve authoring sync binding"},
        {"schema", [](Json& j) { j["schemaVersion"] = "zareve-authoring-sync-ledger/v2"; },
         "invalid Zareve sync ledger"},
        {"plan schema", [](Json& j) { j["plan"].erase("schemaVersion"); },
         "invalid Zareve sync plan"},
        {"receipt not an object", [](Json& j) { j["entries"][0]["receipt"] = 3; }, ""},
    };
    for (const auto& c : cases) {
        Json edited = good;
        c.change(edited);
        writeFile(edited);
        EXPECT_EQ(restoreError(), c.message) << c.what;
    }

    // Every status, with and without receipts, reads back as written.
    for (int s = 0; s <= int(Status::failed); ++s) {
        ledger.entries[0].status = Status(s);
        ledger.entries[0].errorCode = s % 2 ? std::optional<QString>("code") : std::nullopt;
        ledger.entries[1].receipt = ZareveAuthoringSyncReceipt{
            "x", "conflict", "sha256:y", std::nullopt, std::nullopt, Json::parse(R"({"a":1})")};
        runTask(store.save(ledger));
        EXPECT_EQ(runTask(store.restore(kBinding)), ledger);
        QFile file(store.path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray::fromStdString(ledger.toJson().dump(2)));
    }
    EXPECT_EQ(runTask(store.restore({"42", "kb-1", "research-zareve-library", "ws-8"})),
              std::nullopt);
    auto foreign = ledger;
    foreign.plan.binding.workspaceId = "ws-8";
    EXPECT_THROW(runTask(store.save(foreign)), framework::StateError);
    EXPECT_THROW(FileZareveAuthoringSyncLedgerStore({"42", "..", "p", "w"}, root.path()),
                 ZareveArgumentError);
}

class ZarevePersistenceTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    ZareveBenchDraftController drafts{FileZareveAuthoringDraftStore(
        ZareveAuthoringLocalDraftBinding(42, "kb-1", "ws-7"), root.path())};
    bool previewCurrent = true;
    std::shared_ptr<ScriptedSyncPort> port = std::make_shared<ScriptedSyncPort>();
    std::shared_ptr<agent_benches_testing::SqliteCandidatePort> builds =
        std::make_shared<agent_benches_testing::SqliteCandidatePort>(root.path());
    std::shared_ptr<FileZareveAuthoringSyncLedgerStore> store =
        std::make_shared<FileZareveAuthoringSyncLedgerStore>(kBinding, root.path());
    QMap<QString, qint64> serverVersions;

    std::unique_ptr<ZareveAuthoringPersistenceController> controller() {
        ZareveAuthoringPersistencePorts ports;
        ports.binding = kBinding;
        ports.drafts = &drafts;
        ports.isPreviewCurrent = [this] { return previewCurrent; };
        ports.candidateBuild = builds;
        ports.candidateActivation = builds;
        ports.remoteSync = port;
        ports.ledgerStore = store;
        ports.remoteResourceVersions =
            [this](ZareveAuthoringDelivery) -> QCoro::Task<QMap<QString, qint64>> {
            co_return serverVersions;
        };
        return std::make_unique<ZareveAuthoringPersistenceController>(std::move(ports));
    }
    static QString refusalOf(const std::function<void()>& run) {
        try {
            run();
        } catch (const framework::StateError& e) {
            return QString::fromUtf8(e.what());
        } catch (const ZareveFormatError& e) {
            return e.code();
        }
        return {};
    }
};

TEST_F(ZarevePersistenceTest, PlansConfirmsAndGoesStaleWithTheDraft) {
    auto c = controller();
    EXPECT_EQ(refusalOf([&] { runTask(c->createFrozenSyncPlan()); }),
              "zareve_authoring.draft_unavailable");
    drafts.open(syncDraft());
    EXPECT_EQ(refusalOf([&] { runTask(c->createFrozenSyncPlan()); }),
              "zareve_authoring.sync_local_save_required");
    runTask(c->saveLocal());
    previewCurrent = false;
    EXPECT_EQ(refusalOf([&] { runTask(c->buildCandidate()); }),
              "zareve_authoring.preview_revalidation_required");
    previewCurrent = true;
    EXPECT_EQ(refusalOf([&] { runTask(c->confirmSyncPlan()); }),
              "zareve_authoring.sync_plan_required");
    EXPECT_FALSE(c->busy());
    EXPECT_EQ(c->errorCode(), "");

    serverVersions = {{"res-1", 4}};
    runTask(c->createFrozenSyncPlan());
    ASSERT_TRUE(c->hasCurrentPlan());
    EXPECT_EQ(c->ledger()->plan.commands[1].expectedVersion(), 4);
    runTask(c->confirmSyncPlan());
    EXPECT_TRUE(c->ledger()->confirmed);

    // A send whose answer is lost keeps the entry unresolved: no new plan until it is settled.
    port->executions = {{ScriptedSyncPort::Outcome::timeout}};
    const QString first = c->ledger()->entries[0].command.clientRequestId();
    EXPECT_EQ(runTask(c->continueSyncEntry(first)).status, Status::unknown);
    Json next = syncDraft().toJson();
    next["baseRevision"] = 0;
    next["diagnostics"] = Json::array({"second"});
    drafts.open(ZareveAuthoringDelivery::fromJson(next));
    runTask(c->saveLocal());
    EXPECT_FALSE(c->hasCurrentPlan());
    EXPECT_EQ(refusalOf([&] { runTask(c->confirmSyncPlan()); }),
              "zareve_authoring.sync_plan_stale");
    EXPECT_EQ(refusalOf([&] { runTask(c->createFrozenSyncPlan()); }),
              "zareve_authoring.sync_unresolved_entries");
    const QString second = c->ledger()->entries[1].command.clientRequestId();
    EXPECT_EQ(refusalOf([&] { runTask(c->continueSyncEntry(second)); }),
              "zareve_authoring.sync_plan_stale");

    // The same controller after a restart: the stored ledger returns, not current, and its
    // unknown entry is resolved through the receipt query.
    auto restarted = controller();
    runTask(restarted->restore());
    ASSERT_TRUE(restarted->hasLedger());
    EXPECT_FALSE(restarted->hasCurrentPlan());
    port->calls.clear();
    port->queries = {{ScriptedSyncPort::Outcome::answer, "succeeded"}};
    EXPECT_EQ(runTask(restarted->continueSyncEntry(first)).status, Status::succeeded);
    EXPECT_EQ(port->calls, QStringList({"query"}));
    runTask(restarted->createFrozenSyncPlan());
    EXPECT_TRUE(restarted->hasCurrentPlan());
    // The store wrote the earlier plan before; the file holds the new one whole.
    QFile file(store->path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray::fromStdString(restarted->ledger()->toJson().dump(2)));
    EXPECT_EQ(restarted->ledger()->entries[0].status, Status::planned);
}

TEST_F(ZarevePersistenceTest, FailuresKeepTheOperationsCode) {
    auto c = controller();
    drafts.open(syncDraft());
    runTask(c->saveLocal());
    runTask(c->createFrozenSyncPlan());
    runTask(c->confirmSyncPlan());
    port->executions = {{ScriptedSyncPort::Outcome::timeout}};
    const QString first = c->ledger()->entries[0].command.clientRequestId();
    runTask(c->continueSyncEntry(first));
    port->queries = {{ScriptedSyncPort::Outcome::failure}};
    EXPECT_THROW(runTask(c->continueSyncEntry(first)), std::runtime_error);
    EXPECT_EQ(c->errorCode(), "zareve_authoring.sync_continue_failed");
    EXPECT_FALSE(c->busy());
    EXPECT_EQ(c->ledger()->entries[0].status, Status::unknown);
}

TEST_F(ZarevePersistenceTest, CandidatesAreBuiltIntoARealDatabaseAndActivatedWhenIntact) {
    auto c = controller();
    drafts.open(syncDraft());
    EXPECT_EQ(refusalOf([&] { runTask(c->buildCandidate()); }),
              "zareve_authoring.sync_local_save_required");
    EXPECT_EQ(c->errorCode(), "") << "a precondition records nothing";
    runTask(c->saveLocal());
    EXPECT_EQ(refusalOf([&] { runTask(c->activateCandidate()); }),
              "zareve_authoring.candidate_activation_unavailable");

    // The draft changed while building: the answer is refused and nothing is held.
    builds->answerStaleDigest = true;
    EXPECT_EQ(refusalOf([&] { runTask(c->buildCandidate()); }),
              "zareve_authoring.candidate_invalid");
    EXPECT_EQ(c->errorCode(), "zareve_authoring.candidate_build_failed");
    EXPECT_FALSE(c->busy());
    EXPECT_FALSE(c->candidate());
    builds->answerStaleDigest = false;

    runTask(c->buildCandidate());
    EXPECT_EQ(c->errorCode(), "");
    ASSERT_TRUE(c->hasCurrentCandidate());
    QFile built(builds->databasePath(0));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        c->candidate()->databaseSha256,
        "sha256:" + QCryptographicHash::hash(built.readAll(), QCryptographicHash::Sha256).toHex());
    built.close();
    EXPECT_EQ(c->candidate()->sqlite.id, "candidate:draft-1:0:zareve.sqlite");
    EXPECT_FALSE(c->isCurrentCandidateActivated());

    // A database damaged after the build is not activated, and the port's own code is raised.
    ASSERT_TRUE(built.open(QIODevice::ReadWrite));
    built.seek(200);
    built.write("damaged");
    built.close();
    EXPECT_EQ(refusalOf([&] { runTask(c->activateCandidate()); }),
              "zareve_authoring.candidate_activation_checksum_mismatch");
    EXPECT_EQ(c->errorCode(), "zareve_authoring.candidate_activation_failed");
    EXPECT_FALSE(c->isCurrentCandidateActivated());
    EXPECT_FALSE(QFile::exists(builds->activePath()));

    runTask(c->buildCandidate());
    runTask(c->activateCandidate());
    EXPECT_TRUE(c->isCurrentCandidateActivated());
    EXPECT_EQ(c->errorCode(), "");
    EXPECT_TRUE(QFile::exists(builds->activePath()));

    // A failed build keeps the previous candidate.
    builds->answerStaleDigest = true;
    EXPECT_THROW(runTask(c->buildCandidate()), ZareveFormatError);
    EXPECT_TRUE(c->isCurrentCandidateActivated());
    builds->answerStaleDigest = false;

    // A new delivery leaves the candidate held but no longer current.
    Json next = syncDraft().toJson();
    next["diagnostics"] = Json::array({"second"});
    drafts.open(ZareveAuthoringDelivery::fromJson(next));
    EXPECT_TRUE(c->candidate());
    EXPECT_FALSE(c->hasCurrentCandidate());
    EXPECT_FALSE(c->isCurrentCandidateActivated());
    EXPECT_EQ(refusalOf([&] { runTask(c->activateCandidate()); }),
              "zareve_authoring.candidate_activation_unavailable");
    EXPECT_EQ(builds->builds, 4);
}

}  // namespace
}  // namespace agent_benches
