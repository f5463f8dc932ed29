// Any bytes as a PDF through the text reader of attachments, imports and the file preview: none
// for bytes that are no unlocked PDF, else lines without trailing blanks or form feeds.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "velmora/core/utils/pdf_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QStringList> lines = velmora::pdfTextLines(bytes);
    if (!lines) return 0;
    for (const QString& line : *lines) {
        fuzzing::check(!line.contains(QLatin1Char('\f')), "no form feed in a line");
        fuzzing::check(line.isEmpty() || !line.back().isSpace(), "no trailing blank");
    }
    return 0;
}
