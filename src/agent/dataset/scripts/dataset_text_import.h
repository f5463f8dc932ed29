#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "agent/dataset/scripts/dataset_array_scanner.h"
#include "agent/dataset/scripts/dataset_row_blocks.h"
#include "framework/core/json/json_dom_value.h"
#include "models/dataset/dataset_message.h"

class QIODevice;

namespace simdjson::dom {
class parser;
}  // namespace simdjson::dom

namespace agent {

// Where imported retrieval chunks belong: each one takes the dataset's code, the account's
// tenant and the product line.
struct DatasetImportTarget {
    QString datasetCode;
    QString merchant;
    qint64 productLine = 0;
};

// The rows of a UTF-8 text file, built line by line. Lines are first read as JSONL: each line a
// JSON object whose keys pick its format; an object of no format is skipped. JSON nested deeper
// than json::kMaxNesting counts as no JSON. The first line that is no row ends JSONL mode, and
// it and every later line go into a buffer that is read as one JSON array of objects, element
// by element as it arrives (the array's elements nest one level less); when that fails the
// whole buffer becomes one file text (and the JSONL rows are dropped), each line ended by a line
// feed. The buffer is not held: finish reads it again from the text's source. A blank line in
// JSONL mode is held back: the next row drops it, a line that ends the mode puts it into the
// buffer first, and the end of the file drops it. Any thread; one import per file.
class DatasetTextImport {
public:
    // Whether to take the next line (its bytes without the terminator); false stops the import.
    using LineCheck = std::function<bool(QByteArrayView line)>;

    explicit DatasetTextImport(DatasetImportTarget target);
    ~DatasetTextImport();

    // Takes the lines of `text`, valid UTF-8 that ends where a line ends (its last line may
    // lack a terminator only at the end of the file): a line feed, a carriage return plus line
    // feed or a lone carriage return ends a line. False when `check` refused a line, which
    // is then not taken.
    bool addLines(QByteArrayView text, const LineCheck& check = {});
    // The rows. `source` holds the text handed over, its first byte at `origin`; it is read
    // again (from the buffer's first line to as much as was handed over) only when the buffer
    // is the result. Nullopt when it cannot give those bytes back as UTF-8.
    std::optional<models::DatasetRows> finish(QIODevice& source, qint64 origin = 0);

    bool jsonlMode() const { return _jsonl; }

private:
    void append(std::shared_ptr<models::DatasetMessage> row);
    // Makes `text` the import's one copy of it, for the few texts every row repeats (roles).
    void share(QString& text);
    // Takes a line's value (nullptr: no JSON) as a row; false when it is none.
    template <class Value>
    bool takeAsRow(const Value* value);
    // Parses a line alone and takes it as a row; false when it is none.
    bool takeLine(QByteArrayView line);
    void endJsonl(QByteArrayView line, qint64 lineStart);
    // Scans bytes of the buffer; the rows go when they make it no array of rows.
    void scanIntoBuffer(QByteArrayView text);
    void appendToBuffer(QByteArrayView line);
    bool takeElement(QByteArrayView element);

    DatasetImportTarget _target;
    std::unique_ptr<simdjson::dom::parser> _streamParser;
    std::unique_ptr<simdjson::dom::parser> _lineParser;
    std::unique_ptr<simdjson::dom::parser> _elementParser;
    QByteArray _padded;
    bool _jsonl = true;
    // The blank lines held back, each followed by a line feed, as the buffer would take them.
    QByteArray _held;
    // Where the first held line starts, counted in bytes of the text handed over.
    qint64 _heldFrom = 0;
    qint64 _handedOver = 0;
    // Where the buffer starts, and so the file text when it is the result.
    qint64 _bufferFrom = 0;
    DatasetArrayScanner _array;
    DatasetRowBlocks _blocks;
    models::DatasetRows _rows;
    QSet<QString> _shared;
};

}  // namespace agent
