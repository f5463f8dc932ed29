// The knowledge-library bench's authoring hot paths: the draft digest and strict read that the
// artifact pane and the persistence checks redo after every change, and the sync ledger rewritten
// after every command.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <exception>
#include <optional>

#include "agent_benches/zareve/authoring/zareve_authoring_local_sync_ledger_store.h"
#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/authoring/zareve_authoring_sync.h"
#include "drive_task.h"

namespace {

using framework::Json;
using namespace agent_benches;

using bench_support::drive;
using bench_support::driveVoid;

QString digestOfDigit(char digit) { return QStringLiteral("sha256:") + QString(64, QChar(digit)); }

// A guideline draft: each resource with a Chinese and English payload of about 600 bytes, two
// evidence references and an uncertainty, as the coordinator agent writes them.
ZareveAuthoringDelivery benchDelivery(int resources) {
    ZareveAuthoringDelivery d;
    d.draftId = "draft-bench";
    d.inputDigest = digestOfDigit('d');
    d.specialtyProfile = "cardiology";
    for (int i = 0; i < resources; ++i) {
        d.evidenceRefs.append({QStringLiteral("source.pubmed-%1").arg(i),
                               QStringLiteral("pubmed-%1").arg(i), digestOfDigit('c'),
                               QStringLiteral("PMID:%1").arg(30000000 + i),
                               ZareveEvidenceAvailability::metadataOnly});
    }
    for (int i = 0; i < resources; ++i) {
        ZareveDraftResource r;
        r.resourceId = QStringLiteral("guideline.htn-%1").arg(i);
        r.resourceType = "guideline";
        r.name = QStringLiteral("高血压防治指南 第 %1 条").arg(i);
        r.payload = Json::object(
            {{"recommendation",
              "成人高血压患者血压控制目标一般为 <140/90 mmHg，能耐受者可进一步"
              "降至 <130/80 mmHg。 Target below 130/80 mmHg where tolerated."},
             {"grade", "I"},
             {"level", "A"},
             {"year", 2024},
             {"dose", 12.5},
             {"population", Json::object({{"ageMin", 18}, {"comorbidities", {"CKD", "DM"}}})}});
        r.sourceRefs = {QStringLiteral("source.pubmed-%1").arg(i),
                        QStringLiteral("source.pubmed-%1").arg((i + 1) % resources)};
        r.uncertainties = {"老年患者目标值存在争议"};
        d.resources.append(r);
    }
    return d;
}

void BM_DraftDigest(benchmark::State& state) {
    const Json written = benchDelivery(int(state.range(0))).toJson();
    for (auto _ : state) benchmark::DoNotOptimize(zareveDraftDigestBody(written));
}
BENCHMARK(BM_DraftDigest)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DeliveryWriteAndCompactJson(benchmark::State& state) {
    const ZareveAuthoringDelivery delivery = benchDelivery(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(delivery.toJson().dump());
}
BENCHMARK(BM_DeliveryWriteAndCompactJson)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// What a revalidation does: the strict read of the written draft.
void BM_DeliveryStrictRead(benchmark::State& state) {
    const Json written = benchDelivery(int(state.range(0))).toJson();
    for (auto _ : state) benchmark::DoNotOptimize(ZareveAuthoringDelivery::fromJson(written));
}
BENCHMARK(BM_DeliveryStrictRead)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

const ZareveAuthoringSyncBinding kBenchBinding{"42", "kb-bench", "research-zareve-library",
                                               "ws-bench"};

void BM_LedgerFreezeAndSave(benchmark::State& state) {
    QTemporaryDir root;
    FileZareveAuthoringSyncLedgerStore store(kBenchBinding, root.path());
    const ZareveAuthoringDelivery delivery = benchDelivery(int(state.range(0)));
    const QString digest = QStringLiteral("sha256:") + zareveDraftDigestBody(delivery.toJson());
    for (auto _ : state) {
        auto ledger = ZareveAuthoringSyncLedger::create(
            ZareveAuthoringSyncPlan::freeze({}, kBenchBinding, delivery, digest, 0));
        driveVoid(store.save(std::move(ledger)));
    }
}
BENCHMARK(BM_LedgerFreezeAndSave)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// Answers every command at once, as a loopback server would.
struct InstantSyncPort : ZareveAuthoringRemoteSyncPort {
    QCoro::Task<ZareveAuthoringSyncReceipt> execute(ZareveAuthoringSyncCommand c) override {
        co_return ZareveAuthoringSyncReceipt{c.clientRequestId(), "succeeded", c.requestDigest(), 1,
                                             std::nullopt,        std::nullopt};
    }
    QCoro::Task<std::optional<ZareveAuthoringSyncReceipt>> queryReceipt(
        ZareveAuthoringSyncCommand) override {
        co_return std::nullopt;
    }
};

// One entry changed and the whole ledger saved, as after every state change of a sync run.
void BM_LedgerEntrySave(benchmark::State& state) {
    QTemporaryDir root;
    FileZareveAuthoringSyncLedgerStore store(kBenchBinding, root.path());
    const ZareveAuthoringDelivery delivery = benchDelivery(int(state.range(0)));
    auto ledger = ZareveAuthoringSyncLedger::create(
        ZareveAuthoringSyncPlan::freeze({}, kBenchBinding, delivery, "sha256:bench", 0));
    driveVoid(store.save(ledger));
    int round = 0;
    for (auto _ : state) {
        ledger.entries[round++ % ledger.entries.size()].status =
            ZareveAuthoringSyncStatus::succeeded;
        driveVoid(store.save(ledger));
    }
}
BENCHMARK(BM_LedgerEntrySave)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One command of a sync run: the entry saved in flight, answered, and saved again.
void BM_LedgerEntryUpdate(benchmark::State& state) {
    QTemporaryDir root;
    FileZareveAuthoringSyncLedgerStore store(kBenchBinding, root.path());
    InstantSyncPort port;
    const ZareveAuthoringDelivery delivery = benchDelivery(int(state.range(0)));
    auto ledger = ZareveAuthoringSyncLedger::create(
        ZareveAuthoringSyncPlan::freeze({}, kBenchBinding, delivery, "sha256:bench", 0));
    ledger.confirmed = true;
    const QString id = ledger.entries.last().command.clientRequestId();
    for (auto _ : state) {
        ledger.entries.last().status = ZareveAuthoringSyncStatus::awaitingConfirmation;
        benchmark::DoNotOptimize(drive(ledger.continueEntry(id, port, store)));
    }
}
BENCHMARK(BM_LedgerEntryUpdate)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole sync run: the plan frozen and saved, confirmed, then every entry continued (saved in
// flight and again answered) against a server that answers at once.
void BM_LedgerSyncRun(benchmark::State& state) {
    InstantSyncPort port;
    const ZareveAuthoringDelivery delivery = benchDelivery(int(state.range(0)));
    for (auto _ : state) {
        QTemporaryDir root;
        FileZareveAuthoringSyncLedgerStore store(kBenchBinding, root.path());
        auto ledger = ZareveAuthoringSyncLedger::create(
            ZareveAuthoringSyncPlan::freeze({}, kBenchBinding, delivery, "sha256:bench", 0));
        driveVoid(store.save(ledger));
        driveVoid(ledger.confirm(store));
        for (qsizetype i = 0; i < ledger.entries.size(); ++i) {
            const QString id = ledger.entries[i].command.clientRequestId();
            benchmark::DoNotOptimize(drive(ledger.continueEntry(id, port, store)));
        }
    }
}
BENCHMARK(BM_LedgerSyncRun)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
