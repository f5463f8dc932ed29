// An Office package through its reader: the first byte picks Word, Excel or PowerPoint, the rest
// is the zip archive. A reader either gives content or refuses with OfficeFileException (or
// framework::FormatError for malformed XML, which the asynchronous reader wraps); a sheet's grid
// never holds more than a million cells, and the Markdown for the model can always be written.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/format_error.h"
#include "fuzz/fuzz_check.h"
#include "velmora/core/office/office_exception.h"
#include "velmora/core/office/office_file_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString path = QStringLiteral("fuzz.office");
    try {
        switch (data[0] % 3) {
            case 0: {
                const velmora::DocxContent content = velmora::DocxReader::parse(bytes, path);
                velmora::OfficeFileHandler::toMarkdown(path, content);
                break;
            }
            case 1: {
                const velmora::XlsxContent content = velmora::XlsxReader::parse(bytes, path);
                for (const velmora::XlsxSheet& sheet : content.sheets) {
                    const qint64 width = sheet.rows.isEmpty() ? 0 : sheet.rows.first().size();
                    fuzzing::check(
                        qint64(sheet.rows.size()) * width <= velmora::XlsxReader::kMaxGridCells,
                        "a sheet grid holds at most a million cells");
                }
                velmora::OfficeFileHandler::toMarkdown(path, content);
                break;
            }
            default: {
                const velmora::PptxContent content = velmora::PptxReader::parse(bytes, path);
                velmora::OfficeFileHandler::toMarkdown(path, content);
                break;
            }
        }
    } catch (const velmora::OfficeFileException&) {
    } catch (const framework::FormatError&) {
    }
    return 0;
}
