// A dataset file as a user picks it: arbitrary bytes, as strict UTF-8, split into lines by the
// splitter and read as rows. Nothing throws out of the import; the lines do not depend on where
// the text was cut; the rows do not depend on how the lines were handed over (all at once, so
// that the document stream reads them, or cut at the line the first byte says); every row
// encodes.
#include <simdjson.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "agent/dataset/scripts/dataset_line_splitter.h"
#include "agent/dataset/scripts/dataset_text_import.h"
#include "fuzz_check.h"

namespace {

QStringList linesOf(const QList<QString>& pieces) {
    QStringList lines;
    agent::DatasetLineSplitter splitter([&lines](const QString& line) { lines.append(line); });
    for (const QString& piece : pieces) splitter.feed(piece);
    splitter.finish();
    return lines;
}

models::DatasetRows rowsOf(QByteArray bytes, const QList<qsizetype>& cuts) {
    agent::DatasetTextImport import({QStringLiteral("kb"), QStringLiteral("m"), 1});
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        import.addLines(QByteArrayView(bytes).sliced(from, cut - from));
        from = cut;
    }
    import.addLines(QByteArrayView(bytes).sliced(from));
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    std::optional<models::DatasetRows> rows = import.finish(source);
    fuzzing::check(rows.has_value(), "the text handed over reads again");
    return rows.value_or(models::DatasetRows());
}

// Where the line that holds byte `at` ends, past its terminator (a CR LF pair kept whole).
qsizetype lineEndAfter(const QByteArray& bytes, qsizetype at) {
    for (qsizetype i = at; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') return i + 1;
        if (bytes[i] == '\r') return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return bytes.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (!simdjson::validate_utf8(bytes.constData(), size_t(bytes.size()))) return 0;
    const qsizetype cut = bytes.isEmpty() ? 0 : data[0] % (bytes.size() + 1);

    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString first = decoder.decode(bytes.left(cut));
    const QString second = decoder.decode(bytes.mid(cut));
    if (decoder.hasError()) return 0;
    fuzzing::check(linesOf({first, second}) == linesOf({first + second}),
                   "the cut does not change the lines");

    const models::DatasetRows rows = rowsOf(bytes, {});
    const models::DatasetRows pieces = rowsOf(bytes, {lineEndAfter(bytes, cut)});
    fuzzing::check(rows.size() == pieces.size(), "the pieces give as many rows");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        fuzzing::check(rows[i] != nullptr, "every row is there");
        fuzzing::check(*rows[i] == *pieces[i], "the pieces give the same rows");
        (void)models::datasetRowText(*rows[i]);
    }
    return 0;
}
