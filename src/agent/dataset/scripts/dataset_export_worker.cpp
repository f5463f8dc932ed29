#include "agent/dataset/scripts/dataset_export_worker.h"

#include "agent/agent_logging.h"
#include "agent/dataset/scripts/dataset_random.h"
#include "framework/platform/atomic_file.h"

namespace agent {

DatasetExportWorker::DatasetExportWorker(QString path, models::DatasetRows rows, Form form,
                                         QObject* parent)
    : QObject(parent), _path(std::move(path)), _rows(std::move(rows)), _form(form) {}

models::DatasetRows DatasetExportWorker::snapshot(const models::DatasetRows& rows, qint64 count) {
    const std::vector<qsizetype> order = randomDatasetOrder(rows.size(), count);
    // The rows are read in list order, each copy put at its place in the drawing: a draw of
    // nearly the whole list then reads memory in order instead of at random.
    std::vector<qsizetype> placeOf(static_cast<size_t>(rows.size()), -1);
    for (size_t place = 0; place < order.size(); ++place) {
        placeOf[static_cast<size_t>(order[place])] = static_cast<qsizetype>(place);
    }
    models::DatasetRows copies(static_cast<qsizetype>(order.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qsizetype place = placeOf[static_cast<size_t>(i)];
        if (place >= 0) copies[place] = rows[i]->clone();
    }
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
