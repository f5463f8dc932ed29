// The CSV preview over any text. Nothing throws; the kept rows are the first of all counted; and
// what the preview read, written again with RFC 4180 quoting and "\r\n" line ends, reads back
// the same.
#include <QByteArray>
#include <QString>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "framework/core/utils/csv_field.h"
#include "fuzz_check.h"
#include "velmora/widgets/resource/csv_preview_data.h"

namespace {

QString written(const velmora::CsvPreviewData& data) {
    QString text;
    const auto putRow = [&](const QStringList& row) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0) text += u',';
            text += framework::csvQuoted(row[i]);
        }
        text += QStringLiteral("\r\n");
    };
    if (data.isEmpty()) return text;
    putRow(data.headers);
    for (const QStringList& row : data.rows) putRow(row);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmora::CsvPreviewData;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const CsvPreviewData shown = CsvPreviewData::parse(text, 3);
    const CsvPreviewData all = CsvPreviewData::parse(text, INT_MAX);
    fuzzing::check(shown.rows.size() <= 3, "at most the asked rows are kept");
    fuzzing::check(shown.totalRows == all.totalRows, "every row is counted");
    fuzzing::check(all.rows.size() == all.totalRows, "all rows kept when asked");
    fuzzing::check(shown.rows == all.rows.mid(0, shown.rows.size()), "the first rows are kept");
    fuzzing::check(text.isEmpty() == all.isEmpty(), "only an empty text has no rows");
    fuzzing::check(CsvPreviewData::parse(written(all), INT_MAX) == all,
                   "a written preview reads back the same");
    return 0;
}
