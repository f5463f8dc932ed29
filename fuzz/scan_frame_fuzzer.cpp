// The scanner's frame conversion over any frame description and byte stream: the first bytes
// give the kind, depth, line and pixel counts, the rest is the frame. Nothing reads past the
// bytes, and an image, when there is one, has the frame's width and no more lines than it holds.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "plat/scanner/scan_frame_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHeader = 1 + 1 + 2 + 2 + 2;
    if (size < kHeader) return 0;
    plat::ScanFrameFormat format;
    format.kind = static_cast<plat::ScanFrameFormat::Kind>(data[0] % 3);
    const int depths[] = {1, 8, 16, 4};
    format.depth = depths[data[1] % 4];
    auto word = [data](size_t at) { return int(data[at]) | int(data[at + 1]) << 8; };
    format.bytesPerLine = word(2) - 8;
    format.pixelsPerLine = word(4) - 8;
    format.lines = word(6) - 8;
    const QByteArray bytes(reinterpret_cast<const char*>(data + kHeader),
                           qsizetype(size - kHeader));
    const QImage image = plat::scanFrameToImage(format, bytes);
    if (!image.isNull()) {
        fuzzing::check(image.width() == format.pixelsPerLine, "the width is the frame's");
        fuzzing::check(qint64(image.height()) * format.bytesPerLine <= bytes.size(),
                       "no line beyond the bytes");
        fuzzing::check(format.lines < 0 || image.height() <= format.lines,
                       "no line beyond the count");
    }
    return 0;
}
