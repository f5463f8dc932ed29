#include "framework/platform/image_decode.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageReader>
#include <QtConcurrent>

namespace framework {

QImage decodeImageNow(const QByteArray& bytes, qint64 maxPixels) {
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
