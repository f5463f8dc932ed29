// The stand-in's multipart/form-data parser. The input is the Content-Type header, a line
// break, then the body; every part it finds is a piece of that body.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "devserver/multipart_form.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    if (lineEnd < 0) return 0;
    const QByteArray contentType = input.left(lineEnd);
    const QByteArray body = input.mid(lineEnd + 1);
    const std::optional<QList<devserver::FormPart>> parts =
        devserver::parseMultipartForm(contentType, body);
    if (!parts) return 0;
    for (const devserver::FormPart& part : *parts) {
        fuzzing::check(body.contains(part.body), "a part's body is a piece of the form's body");
    }
    return 0;
}
