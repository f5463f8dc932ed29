#include "agent_benches/zareve/production/zareve_production_batch_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/path/path_confinement.h"

namespace agent_benches {

FileZareveProductionBatchStore::FileZareveProductionBatchStore(QString libraryId,
                                                               QString workspaceRoot)
    : _libraryId(std::move(libraryId)), _workspaceRoot(std::move(workspaceRoot)) {}

QString FileZareveProductionBatchStore::directory() const {
    return QDir(QDir(_workspaceRoot).filePath(QStringLiteral("runs")))
        .filePath(QStringLiteral("zareve-production"));
}

QCoro::Task<void> FileZareveProductionBatchStore::save(ZareveProductionBatch batch) {
    if (batch.libraryId() != _libraryId) {
        throw framework::StateError(QStringLiteral("zareve_production.batch_library_mismatch"));
    }
    const QString path = QDir(directory()).filePath(batch.batchId() + QStringLiteral(".json"));
    // The batch id cannot leave the folder, but runs/ itself may be a link out of the workspace.
    if (!velmora::isConfinedTo(QDir::cleanPath(path), QDir::cleanPath(_workspaceRoot))) {
        throw framework::IoError(QStringLiteral("batch file outside the workspace: ") + path);
    }
    framework::writeFileAtomically(path, QByteArray::fromStdString(batch.toJson().dump(2)));
    co_return;
}

QCoro::Task<QList<ZareveProductionBatch>> FileZareveProductionBatchStore::list() {
    QList<ZareveProductionBatch> batches;
    const QDir dir(directory());
    if (!dir.exists()) co_return batches;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (!info.fileName().endsWith(QStringLiteral(".json"))) continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            throw framework::IoError(QStringLiteral("cannot read ") + info.filePath());
        }
        const QByteArray bytes = file.readAll();
        try {
            auto batch = ZareveProductionBatch::fromJson(framework::json::parse(bytes));
            if (batch.libraryId() == _libraryId) batches.append(std::move(batch));
        } catch (const ZareveFormatError& e) {
            qCWarning(lcAgentBenches) << "skipped batch file" << info.fileName() << e.what();
        } catch (const framework::JsonDecodeError& e) {
            qCWarning(lcAgentBenches) << "skipped batch file" << info.fileName() << e.what();
        } catch (const ZareveArgumentError& e) {
            // One inconsistent file must not make the whole library unlaunchable.
            qCWarning(lcAgentBenches) << "skipped batch file" << info.fileName() << e.what();
        }
    }
    std::stable_sort(batches.begin(), batches.end(),
                     [](const auto& a, const auto& b) { return a.createdAt() > b.createdAt(); });
    co_return batches;
}

QCoro::Task<QSet<QString>> FileZareveProductionBatchStore::acceptedSourceIds(QString batchId) {
    const QList<ZareveProductionBatch> batches = co_await list();
    QSet<QString> ids;
    for (const auto& batch : batches) {
        if (batch.batchId() == batchId) continue;
        for (const auto& ref : batch.acceptedSourceRefs()) ids.insert(ref.id);
    }
    co_return ids;
}

}  // namespace agent_benches
