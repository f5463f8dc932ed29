#pragma once

#include <QString>
#include <QStringList>

#include "models/dataset/dataset_message.h"

namespace agent {

// Where imported retrieval chunks belong: each one takes the dataset's code, the account's
// tenant and the product line.
struct DatasetImportTarget {
    QString datasetCode;
    QString merchant;
    qint64 productLine = 0;
};

// The rows of a text file, built line by line. Lines are first read as JSONL: each line a JSON
// object whose keys pick its format; an object of no format is skipped. JSON nested deeper than
// json::kMaxNesting counts as no JSON. The first line that is
// no row ends JSONL mode, and it and every later line go into a buffer that is read as one JSON
// array of objects at the end; when that fails the whole buffer becomes one file text (and the
// JSONL rows are dropped). A blank line in JSONL mode is held back: the next row drops it, a line
// that ends the mode puts it into the buffer first, and the end of the file drops it. Any
// thread; one import per file.
class DatasetTextImport {
public:
    explicit DatasetTextImport(DatasetImportTarget target) : _target(std::move(target)) {}

    void addLine(const QString& line);
    models::DatasetRows finish();

    bool jsonlMode() const { return _jsonl; }

private:
    void append(std::shared_ptr<models::DatasetMessage> row);
    void endJsonl(const QString& line);

    DatasetImportTarget _target;
    bool _jsonl = true;
    QStringList _held;
    QString _buffer;
    models::DatasetRows _rows;
};

}  // namespace agent
