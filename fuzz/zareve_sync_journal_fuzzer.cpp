// The knowledge-library sync ledger's journal as a restart reads it: any bytes after a valid
// header give the stored ledger with the whole lines applied, or the ledger's own refusal.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "agent_benches/zareve/authoring/zareve_authoring_local_sync_ledger_store.h"
#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/authoring/zareve_authoring_sync.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"

namespace {

using framework::Json;

const agent_benches::ZareveAuthoringSyncBinding kBinding{"42", "kb-fuzz", "research-zareve-library",
                                                         "ws-fuzz"};

agent_benches::ZareveAuthoringDelivery fuzzDelivery() {
    agent_benches::ZareveAuthoringDelivery d;
    d.draftId = "draft-fuzz";
    d.inputDigest = "sha256:" + QString(64, QChar('d'));
    d.specialtyProfile = "cardiology";
    d.evidenceRefs = {{"source.b7", "b7", "sha256:" + QString(64, QChar('c')), "PMID:7",
                       agent_benches::ZareveEvidenceAvailability::metadataOnly}};
    for (int i = 0; i < 3; ++i) {
        agent_benches::ZareveDraftResource r;
        r.resourceId = QStringLiteral("res-%1").arg(i);
        r.resourceType = "guideline";
        r.name = QStringLiteral("指南 %1").arg(i);
        r.payload = Json::parse(R"({"dose": "5 mg"})");
        r.sourceRefs = {"source.b7"};
        d.resources.append(r);
    }
    return d;
}

// A ledger of three entries saved once: its file and the journal's header line.
struct Stored {
    QTemporaryDir dir;
    std::unique_ptr<agent_benches::FileZareveAuthoringSyncLedgerStore> store;
    QByteArray ledger;
    QByteArray header;
};

const Stored& stored() {
    static const std::unique_ptr<Stored> made = [] {
        auto s = std::make_unique<Stored>();
        s->store = std::make_unique<agent_benches::FileZareveAuthoringSyncLedgerStore>(
            kBinding, s->dir.path());
        auto ledger = agent_benches::ZareveAuthoringSyncLedger::create(
            agent_benches::ZareveAuthoringSyncPlan::freeze({}, kBinding, fuzzDelivery(), "sha256:x",
                                                           0));
        // No other holder of the store's mutex: the save runs to its end at once.
        QCoro::Task<void> saving = s->store->save(ledger);
        QFile file(s->store->path());
        QFile journal(s->store->journalPath());
        fuzzing::check(file.open(QIODevice::ReadOnly) && journal.open(QIODevice::ReadOnly),
                       "the ledger and its journal are written");
        s->ledger = file.readAll();
        s->header = journal.readLine();
        return s;
    }();
    return *made;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    fuzzing::check(
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
        "a fuzz file is written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Stored& s = stored();
    writeBytes(s.store->path(), s.ledger);
    writeBytes(s.store->journalPath(),
               s.header + QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        const std::optional<Json> document = s.store->storedDocument();
        fuzzing::check(document.has_value(), "a stored ledger is found");
        const auto ledger = agent_benches::ZareveAuthoringSyncLedger::fromJson(*document);
        fuzzing::check(ledger.entries.size() == 3,
                       "journal lines change entries, never their number");
    } catch (const agent_benches::ZareveFormatError&) {
    }
    return 0;
}
