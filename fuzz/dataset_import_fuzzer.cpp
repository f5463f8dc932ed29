// A dataset file as a user picks it: arbitrary bytes decoded as strict UTF-8 in two pieces cut
// where the first byte says, split into lines and read as rows. Nothing throws out of the
// import; the lines do not depend on where the pieces were cut; every row encodes.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype cut = bytes.isEmpty() ? 0 : data[0] % (bytes.size() + 1);

    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString first = decoder.decode(bytes.left(cut));
    const QString second = decoder.decode(bytes.mid(cut));
    if (decoder.hasError()) return 0;
    const QStringList lines = linesOf({first, second});
    fuzzing::check(lines == linesOf({first + second}), "the cut does not change the lines");

    agent::DatasetTextImport import({QStringLiteral("kb"), QStringLiteral("m"), 1});
    for (const QString& line : lines) import.addLine(line);
    const models::DatasetRows rows = import.finish();
    for (const auto& row : rows) {
        fuzzing::check(row != nullptr, "every row is there");
        (void)models::datasetRowText(*row);
    }
    return 0;
}
