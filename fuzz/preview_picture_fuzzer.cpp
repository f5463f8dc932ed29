// Picture bytes as the file preview decodes them, under a pixel budget the first byte picks (up
// to 4 megapixels: larger pictures decode alike, and decoding them in a row outgrows the run's
// memory under the sanitizer). A picture is null or within the budget.
#include <QByteArray>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "framework/platform/image_decode.h"
#include "fuzz_check.h"
#include "ignore_messages.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(fuzzing::ignoreMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const qint64 budget = qint64(1) << (data[0] % 23);
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QImage image = framework::decodeImageNow(bytes, budget);
    if (!image.isNull()) {
        fuzzing::check(qint64(image.width()) * image.height() <= budget,
                       "a decoded picture keeps to the budget");
    }
    return 0;
}
