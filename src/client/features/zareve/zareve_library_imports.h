#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <utility>
#include <variant>

#include "agent_benches/zareve/zareve_bench_records.h"
#include "velmora/core/worker_thread.h"

namespace client {

// The user imports of one knowledge library, below <root>/imports/<import id>: the picked file
// under "source", its extracted text under "content", "import.json" (summary and digests) and
// "extraction-report.json". Every file is written through the atomic writer. Failures are
// framework::StateError "zareve_import.*", agent_benches::ZareveFormatError for text that is not
// UTF-8 or a PDF that does not open, framework::IoError for the disk. Blocking: any thread.
namespace zareve_imports {

inline const QString kSchema = QStringLiteral("zareve-user-import/v1");

// ^user-import-[0-9a-f-]{36}$
bool isImportId(const QString& id);
// The picked file at `path` as a new pending import.
agent_benches::ZareveImportedDocumentSummary importOne(const QString& root, const QString& path);
// Newest "importedAt" first; folders without a readable summary are left out.
QList<agent_benches::ZareveImportedDocumentSummary> list(const QString& root);
// None without "import.json" or when its content path is not the import's own content file.
// Throws "zareve_import.invalid_id" first for an id outside the pattern.
std::optional<agent_benches::ZareveImportDetail> read(const QString& root, const QString& importId);
// Throws "zareve_import.not_found" where read() answers none.
agent_benches::ZareveImportedDocumentSummary setStatus(const QString& root, const QString& importId,
                                                       agent_benches::ZareveImportStatus status);

}  // namespace zareve_imports

// Runs `work` (which returns a value or throws) on a worker and rethrows its failure here.
template <class Work>
struct CaughtOnWorker {
    Work work;
    using Value = std::invoke_result_t<Work>;
    std::variant<Value, std::exception_ptr> operator()() const {
        try {
            return work();
        } catch (...) {
            return std::current_exception();
        }
    }
};

template <class Work>
QCoro::Task<std::invoke_result_t<Work>> onWorker(Work work) {
    CaughtOnWorker<Work> caught{std::move(work)};
    auto outcome = co_await velmora::runOnWorker(std::move(caught));
    if (auto* failure = std::get_if<std::exception_ptr>(&outcome)) std::rethrow_exception(*failure);
    co_return std::get<0>(std::move(outcome));
}

}  // namespace client
