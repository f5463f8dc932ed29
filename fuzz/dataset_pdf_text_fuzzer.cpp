// Any bytes as a PDF file picked for a dataset import: none for bytes the reader cannot open as
// an unlocked PDF, else the document's text as lines, each ended by one line feed and holding no
// carriage return.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "agent/dataset/scripts/dataset_import_worker.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> text = agent::DatasetImportWorker::pdfText(bytes);
    if (!text) return 0;
    fuzzing::check(!text->contains(QLatin1Char('\r')), "no carriage return in the text");
    fuzzing::check(text->isEmpty() || text->back() == QLatin1Char('\n'),
                   "the last line ends with a line feed");
    return 0;
}
