#include "framework/platform/image_decode.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageReader>
#include <QtConcurrent>
#include <cstring>

namespace framework {

namespace {

// Whether every chunk of a PNG holds no more bytes than the file has left: the PNG library
// allocates what a chunk's length claims before it reads it, gigabytes for a few hostile bytes.
// Bytes that are no PNG pass.
bool pngChunksFit(const QByteArray& bytes) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.startsWith(signature)) return true;
    qint64 at = signature.size();
    const qint64 size = bytes.size();
    while (at + 8 <= size) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        const qint64 length = qint64(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        // The length, the type, the data and the checksum.
        if (length > size - at - 12) return false;
        if (std::memcmp(p + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    return true;
}

}  // namespace

QImage decodeImageNow(const QByteArray& bytes, qint64 maxPixels) {
    if (!pngChunksFit(bytes)) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > maxPixels) return {};
    // Four bytes a pixel, with room for the reader's own buffers.
    reader.setAllocationLimit(int(std::min<qint64>(maxPixels * 4 / (1024 * 1024) + 16, 1024)));
    // The size a header gives is not always the size decoded (a GIF's frame may exceed its
    // screen), so the picture itself is measured too.
    QImage image = reader.read();
    if (qint64(image.width()) * image.height() > maxPixels) return {};
    return image;
}

QCoro::Task<QImage> decodeImage(QByteArray bytes, qint64 maxPixels) {
    QFuture<QImage> decoding = QtConcurrent::run(
        [bytes = std::move(bytes), maxPixels] { return decodeImageNow(bytes, maxPixels); });
    co_await qCoro(decoding).waitForFinished();
    co_return decoding.result();
}

}  // namespace framework
