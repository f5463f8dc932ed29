#include "agent/dataset/scripts/dataset_export_worker.h"

#include "agent/agent_logging.h"
#include "framework/platform/atomic_file.h"

namespace agent {

DatasetExportWorker::DatasetExportWorker(QString path, models::DatasetRows rows, Form form,
                                         QObject* parent)
    : QObject(parent), _path(std::move(path)), _rows(std::move(rows)), _form(form) {}

models::DatasetRows DatasetExportWorker::snapshot(const models::DatasetRows& rows) {
    models::DatasetRows copies;
    copies.reserve(rows.size());
    for (const auto& row : rows) copies.append(row->clone());
    return copies;
}

void DatasetExportWorker::run() {
    Q_EMIT busy(true);
    QString result = QStringLiteral("success");
    try {
        const QByteArray text = _form == Form::jsonArray ? models::datasetRowsToJsonArray(_rows)
                                                         : models::datasetRowsToJsonl(_rows);
        _rows.clear();
        framework::writeFileAtomically(_path, text);
    } catch (const std::exception& e) {
        qCWarning(lcAgent).noquote() << "dataset export failed:" << e.what();
        result = QStringLiteral("error");
    }
    Q_EMIT busy(false);
    Q_EMIT done(result);
}

}  // namespace agent
