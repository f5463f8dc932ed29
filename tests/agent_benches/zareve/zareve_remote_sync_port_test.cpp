#include "agent_benches/zareve/zareve_remote_sync_port.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "agent_benches/zareve/authoring/zareve_authoring_local_sync_ledger_store.h"
#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "models/api/zareve_admin_api.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using Status = ZareveAuthoringSyncStatus;
using testing_support::runTask;

const QString kSyncPath = QStringLiteral("/workbench/syncZareveResourceDraft");

ZareveAuthoringDelivery remoteDraft() {
    ZareveAuthoringDelivery d;
    d.draftId = "draft-remote";
    d.inputDigest = "sha256:" + QString(64, QChar('d'));
    d.specialtyProfile = "cardiology";
    d.evidenceRefs = {{"source.b7", "b7", "sha256:" + QString(64, QChar('c')), "PMID:7",
                       ZareveEvidenceAvailability::metadataOnly}};
    for (int i = 0; i < 2; ++i) {
        ZareveDraftResource r;
        r.resourceId = QStringLiteral("res-%1").arg(i);
        r.resourceType = "guideline";
        r.name = QStringLiteral("指南 %1").arg(i);
        r.payload = Json::parse(R"({"dose": "5 mg"})");
        r.sourceRefs = {"source.b7"};
        d.resources.append(r);
    }
    return d;
}

// The sync port on the real network stack against the stand-in's Zareve endpoints.
class ZareveRemoteSyncPortTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        port = std::make_unique<ResearchZareveRemoteSyncPort>(
            std::make_shared<models::ZareveAdminApi>(dioClient));
        store = std::make_unique<FileZareveAuthoringSyncLedgerStore>(binding, dir.path());
        ledger = ZareveAuthoringSyncLedger::create(
            ZareveAuthoringSyncPlan::freeze({}, binding, remoteDraft(), "sha256:local", 0));
        runTask(ledger.confirm(*store));
    }
    qsizetype sends() const { return server->requestsTo(kSyncPath).size(); }
    ZareveAuthoringSyncLedgerEntry step(int index) {
        return runTask(
            ledger.continueEntry(ledger.entries[index].command.clientRequestId(), *port, *store));
    }

    const ZareveAuthoringSyncBinding binding{"42", "kb-remote-1", "research-zareve-library",
                                             "ws-7"};
    QTemporaryDir dir;
    std::unique_ptr<ResearchZareveRemoteSyncPort> port;
    std::unique_ptr<FileZareveAuthoringSyncLedgerStore> store;
    ZareveAuthoringSyncLedger ledger;
};

TEST_F(ZareveRemoteSyncPortTest, AnUnknownEntryIsAskedForFirstAndSentAgainOnlyWhenItNeverLanded) {
    // The connection drops before the server took the command (twice: the network layer tries a
    // dropped connection once more): unknown, then the server has no receipt, so the same command
    // goes again and succeeds.
    server->injectFault(kSyncPath, {.closeSocket = true, .times = 2});
    EXPECT_EQ(step(0).status, Status::unknown);
    EXPECT_EQ(ledger.entries[0].errorCode, "zareve_authoring.sync_response_unknown");
    const qsizetype before = sends();
    const ZareveAuthoringSyncLedgerEntry resent = step(0);
    EXPECT_EQ(resent.status, Status::succeeded);
    EXPECT_EQ(resent.errorCode, std::nullopt);
    EXPECT_EQ(resent.receipt->requestDigest, resent.command.requestDigest());
    EXPECT_EQ(resent.receipt->resourceVersion, 1);
    EXPECT_EQ(sends(), before + 1);

    // The command landed but its answer was lost: the receipt settles it, nothing is sent.
    EXPECT_EQ(step(1).status, Status::succeeded);
    ledger.entries[1].status = Status::unknown;
    const qsizetype landed = sends();
    EXPECT_EQ(step(1).status, Status::succeeded);
    EXPECT_EQ(sends(), landed);
    EXPECT_EQ(runTask(store->restore(binding)), ledger);
}

TEST_F(ZareveRemoteSyncPortTest, ProtectedFieldsAndUnreadableReceiptsAreRefused) {
    const struct {
        const char* name;
        Json resource;
        const char* error;
    } cases[] = {
        {"protected resource key",
         {{"resourceId", "res-9"}, {"patientId", "p-1"}},
         "zareve_authoring.sync_protected_field"},
        {"status key of the resource",
         {{"resourceId", "res-9"}, {"reviewStatus", "approved"}},
         "zareve_authoring.sync_protected_field"},
        {"identity key deep in the payload",
         {{"resourceId", "res-9"},
          {"payload", {{"cases", Json::array({{{"note", "x"}, {"workspacePath", "/tmp"}}})}}}},
         "zareve_authoring.sync_protected_field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZareveAuthoringSyncCommand command("zareve-sync-1", binding.libraryId,
                                                 ZareveAuthoringSyncOperation::create, "res-9",
                                                 std::nullopt, 0, "sha256:local", c.resource);
        try {
            runTask(port->execute(command));
            ADD_FAILURE() << "sent";
        } catch (const ZareveFormatError& e) {
            EXPECT_EQ(e.code(), c.error);
        }
    }
    EXPECT_EQ(sends(), 0);
    // A review word below the top is domain data (a drug's approval) and goes out.
    const ZareveAuthoringSyncCommand approval(
        "zareve-sync-2", binding.libraryId, ZareveAuthoringSyncOperation::create, "res-10",
        std::nullopt, 0, "sha256:local",
        {{"resourceId", "res-10"}, {"name", "药"}, {"payload", {{"approved", true}}}});
    runTask(port->execute(approval));
    EXPECT_EQ(sends(), 1);

    server->injectFault(kSyncPath, {.body = QByteArray(R"({"code":200,"data":{"status":1}})")});
    try {
        runTask(port->execute(ledger.entries[0].command));
        ADD_FAILURE() << "read";
    } catch (const ZareveFormatError& e) {
        EXPECT_EQ(e.code(), "zareve_authoring.sync_invalid_receipt");
    }
    // Through the ledger the refusal is the entry's failed send.
    server->injectFault(kSyncPath, {.body = QByteArray(R"({"code":200,"data":{"status":1}})")});
    EXPECT_EQ(step(0).status, Status::failed);
    EXPECT_EQ(ledger.entries[0].errorCode, "zareve_authoring.sync_request_failed");
    EXPECT_EQ(runTask(port->queryReceipt(ledger.entries[1].command)), std::nullopt);
}

}  // namespace
}  // namespace agent_benches
