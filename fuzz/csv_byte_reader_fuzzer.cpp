// The CSV byte reader over any bytes, against the text reader with "\n" line ends on the same
// text decoded: the same rows of the same cells. Every view is read only once the whole text has
// been, so a view the reader let go of is caught.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/utils/csv_byte_reader.h"
#include "framework/core/utils/csv_reader.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    framework::CsvByteReader reader(bytes);
    std::vector<std::vector<QByteArrayView>> rows;
    std::vector<QByteArrayView> row;
    while (!reader.atEnd()) {
        reader.readRow(&row);
        fuzzing::check(!row.empty(), "a row has a field");
        rows.push_back(row);
    }
    reader.readRow(&row);
    fuzzing::check(row.empty(), "no row past the end");
    // The text reader reads UTF-16: compare on the bytes it reads the same.
    if (!bytes.isValidUtf8()) return 0;
    const QList<QStringList> expected =
        framework::CsvReader::readAll(QString::fromUtf8(bytes), u"\n");
    fuzzing::check(qsizetype(rows.size()) == expected.size(), "as many rows as the text reader");
    for (std::size_t r = 0; r < rows.size() && qsizetype(r) < expected.size(); ++r) {
        const QStringList& cells = expected[qsizetype(r)];
        fuzzing::check(qsizetype(rows[r].size()) == cells.size(), "as many fields per row");
        for (std::size_t f = 0; f < rows[r].size() && qsizetype(f) < cells.size(); ++f) {
            fuzzing::check(rows[r][f] == cells[qsizetype(f)].toUtf8(), "the same field");
        }
    }
    return 0;
}
