#include "agent_benches/zareve/page/zareve_import_list.h"

#include "agent_benches/zareve/zareve_bench_host.h"
#include "framework/core/errors.h"
#include "framework/platform/owner_bound.h"

namespace agent_benches {

QString zareveImportStatusLabel(ZareveImportStatus status) {
    switch (status) {
        case ZareveImportStatus::pending:
            return QStringLiteral("待审核");
        case ZareveImportStatus::approved:
            return QStringLiteral("已审核");
        case ZareveImportStatus::rejected:
            return QStringLiteral("已拒绝");
        case ZareveImportStatus::failed:
            return QStringLiteral("失败");
        case ZareveImportStatus::built:
            return QStringLiteral("已构建候选");
    }
    return {};
}

QString zareveImportRowSubtitle(const ZareveImportedDocumentSummary& summary) {
    return zareveWireName(summary.fileType).toUpper() + QStringLiteral(" · ") +
           zareveImportStatusLabel(summary.status);
}

ZareveImportList::ZareveImportList(std::shared_ptr<ZareveBenchHost> host,
                                   ZareveBenchWorkspaceBinding binding, QObject* parent)
    : QObject(parent), _host(std::move(host)), _binding(std::move(binding)) {}

std::optional<ZareveImportedDocumentSummary> ZareveImportList::shown() const {
    if (!_imports || _imports->isEmpty()) return std::nullopt;
    if (_selectedId)
        for (const ZareveImportedDocumentSummary& summary : *_imports)
            if (summary.importId == *_selectedId) return summary;
    return _imports->first();
}

void ZareveImportList::select(const QString& importId) {
    _selectedId = importId;
    Q_EMIT changed();
}

void ZareveImportList::refresh() {
    const quint64 generation = ++_generation;
    _loading = true;
    _imports.reset();
    _error.reset();
    Q_EMIT changed();
    // Failures end in the list's error text, so the continuation always runs.
    auto listing = [](std::shared_ptr<ZareveBenchHost> host, ZareveBenchWorkspaceBinding binding)
        -> QCoro::Task<std::pair<std::optional<QList<ZareveImportedDocumentSummary>>, QString>> {
        try {
            auto listing = host->listImports(std::move(binding));
            QList<ZareveImportedDocumentSummary> imports = co_await std::move(listing);
            co_return std::pair{std::optional(std::move(imports)), QString()};
        } catch (...) {
            co_return std::pair{std::optional<QList<ZareveImportedDocumentSummary>>(),
                                framework::errorText(std::current_exception())};
        }
    };
    framework::bindTo(
        this, listing(_host, _binding),
        [this, generation](
            std::pair<std::optional<QList<ZareveImportedDocumentSummary>>, QString> result) {
            if (generation != _generation) return;
            _loading = false;
            _imports = std::move(result.first);
            if (!_imports) _error = result.second;
            Q_EMIT changed();
        },
        QStringLiteral("Import listing"));
}

}  // namespace agent_benches
