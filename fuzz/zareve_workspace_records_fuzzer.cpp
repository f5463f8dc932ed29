// The bench's workspace record readers and the server's sync receipts: any JSON gives a record or
// the reader's own error, and a record written reads back equal.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "agent_benches/zareve/authoring/zareve_authoring_sync.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/production/zareve_production_batch.h"
#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "agent_benches/zareve/zareve_bench_records.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"

namespace {

using framework::Json;

void readLibrary(const Json& value) {
    try {
        const auto library = agent_benches::KnowledgeLibrary::fromJson(value);
        fuzzing::check(agent_benches::KnowledgeLibrary::fromJson(library.toJson()) == library,
                       "a written library reads back equal");
    } catch (const agent_benches::ZareveFormatError&) {
    } catch (const agent_benches::ZareveArgumentError&) {
    } catch (const framework::JsonTypeError&) {
        // A description that is neither text nor null.
    }
}

void readBatch(const Json& value) {
    try {
        const auto batch = agent_benches::ZareveProductionBatch::fromJson(value);
        fuzzing::check(agent_benches::ZareveProductionBatch::fromJson(batch.toJson()) == batch,
                       "a written batch reads back equal");
    } catch (const agent_benches::ZareveFormatError&) {
    } catch (const agent_benches::ZareveArgumentError&) {
    }
}

void readReview(const Json& value) {
    try {
        const auto review = agent_benches::ZareveSourceReviewBatch::fromJson(value);
        fuzzing::check(agent_benches::ZareveSourceReviewBatch::fromJson(review.toJson()) == review,
                       "a written review reads back equal");
        fuzzing::check(agent_benches::isZareveStableId(review.batchId),
                       "a review read names a plain file");
    } catch (const agent_benches::ZareveFormatError&) {
    }
}

void readImport(const Json& value) {
    try {
        const auto summary = agent_benches::ZareveImportedDocumentSummary::fromJson(value);
        fuzzing::check(
            agent_benches::ZareveImportedDocumentSummary::fromJson(summary.toJson()) == summary,
            "a written import record reads back equal");
    } catch (const framework::JsonTypeError&) {
    }
}

// A ledger (with its plan, commands and receipts) gives itself back; a command read checks its
// digest, so a written ledger always reads.
void readLedger(const Json& value) {
    try {
        const auto ledger = agent_benches::ZareveAuthoringSyncLedger::fromJson(value);
        fuzzing::check(
            agent_benches::ZareveAuthoringSyncLedger::fromJson(ledger.toJson()) == ledger,
            "a written ledger reads back equal");
    } catch (const agent_benches::ZareveFormatError&) {
    }
}

// A server's sync receipt: read, or refused with the given message; a read one written reads
// back equal.
void readReceipt(const Json& value) {
    try {
        const auto receipt = agent_benches::zareveSyncReceiptFromJson(
            value, "zareve_authoring.sync_invalid_receipt");
        fuzzing::check(
            agent_benches::zareveSyncReceiptFromJson(receipt.toJson(), "again") == receipt,
            "a written receipt reads back equal");
    } catch (const agent_benches::ZareveFormatError& e) {
        fuzzing::check(e.code() == "zareve_authoring.sync_invalid_receipt",
                       "a receipt is refused with the given message");
    }
}

// The task state: a task reads back equal, and a launcher given any state either takes a task
// of its library or keeps none.
void readTaskState(const Json& value) {
    try {
        const auto task = agent_benches::LibraryTask::fromJson(value);
        fuzzing::check(agent_benches::LibraryTask::fromJson(task.toJson()) == task,
                       "a written task reads back equal");
    } catch (const agent_benches::ZareveFormatError&) {
    } catch (const agent_benches::ZareveArgumentError&) {
    }
    agent_benches::ZareveTaskLauncherController launcher;
    launcher.restore(value, QStringLiteral("kb-1"));
    fuzzing::check(!launcher.plan() || launcher.plan()->task.spec().libraryId() == "kb-1",
                   "a restored task belongs to the library");
}

// The session pointer never throws: a pointer that does not read means a new session.
void readSessionPointer(const Json& value) {
    const auto pointer = agent_benches::ZareveSessionPointer::fromJson(value);
    if (!pointer) return;
    fuzzing::check(!pointer->sessionId.trimmed().isEmpty(), "a pointer read names a session");
    fuzzing::check(agent_benches::ZareveSessionPointer::fromJson(pointer->toJson()) == pointer,
                   "a written pointer reads back equal");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Json value;
    try {
        value = framework::json::parse(text);
    } catch (const framework::JsonTypeError&) {
        return 0;
    }
    readLibrary(value);
    readBatch(value);
    readReview(value);
    readImport(value);
    readLedger(value);
    readReceipt(value);
    readTaskState(value);
    readSessionPointer(value);
    return 0;
}
