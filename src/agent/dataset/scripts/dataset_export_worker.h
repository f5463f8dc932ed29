#pragma once

#include <QObject>
#include <QString>

#include "models/dataset/dataset_message.h"

namespace agent {

// Writes rows to a file on a thread of its own (see runDatasetWorker): JSON (an array) or JSONL,
// UTF-8, through the atomic writer so a failed write leaves the old file. The rows must be deep
// copies that nothing else touches (DatasetMessage::clone on the UI thread). Messages:
// busy(true), busy(false), then done() with "success" or "error".
class DatasetExportWorker : public QObject {
    Q_OBJECT

public:
    enum class Form { jsonl, jsonArray };

    DatasetExportWorker(QString path, models::DatasetRows rows, Form form,
                        QObject* parent = nullptr);

    void run();

    // Deep copies of `count` distinct rows drawn uniformly, in the order drawn (all rows in their
    // order when `count` is 0 or less or not less than the number of rows), for handing to a
    // worker. UI thread.
    static models::DatasetRows snapshot(const models::DatasetRows& rows, qint64 count = 0);

Q_SIGNALS:
    void busy(bool busy);
    void done(const QString& result);

private:
    QString _path;
    models::DatasetRows _rows;
    Form _form;
};

}  // namespace agent
