#include "velmora/widgets/parts/attachment_image_loader.h"

#include <QBuffer>
#include <QCache>
#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include "framework/data/network/network_image_cache.h"

namespace velmora {

namespace {

// Decoded pictures by path, modification time and height; the cost is the image's size in KiB.
QCache<QString, QImage>& localCache() {
    static QCache<QString, QImage> cache(64 * 1024);
    return cache;
}

QImage readLocal(const QString& path, int height) {
    QFile file(path);
    if (file.size() > AttachmentImageLoader::maxFileBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return AttachmentImageLoader::decode(file.readAll(), height);
}

}  // namespace

QImage AttachmentImageLoader::decode(const QByteArray& bytes, int height) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > maxPixels) return {};
    if (height > 0 && size.height() > height)
        reader.setScaledSize(QSize(std::max(1, size.width() * height / size.height()), height));
    return reader.read();
}

QCoro::Task<QImage> AttachmentImageLoader::loadLocal(QString path, int height) {
    const QFileInfo info(path);
    const QString key = path + u'|' + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                        u'|' + QString::number(height);
    if (const QImage* cached = localCache().object(key)) {
        QImage copy = *cached;
        co_return copy;
    }
    QFuture<QImage> decoding = QtConcurrent::run(readLocal, path, height);
    QImage image = co_await decoding;
    if (!image.isNull())
        localCache().insert(key, new QImage(image),
                            std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    co_return image;
}

QCoro::Task<QImage> AttachmentImageLoader::loadRemote(QString url, int height) {
    QCoro::Task<std::optional<QByteArray>> fetching =
        framework::NetworkImageCache::instance().fetch(url);
    const std::optional<QByteArray> bytes = co_await fetching;
    if (!bytes) co_return QImage();
    QFuture<QImage> decoding = QtConcurrent::run(&AttachmentImageLoader::decode, *bytes, height);
    QImage image = co_await decoding;
    co_return image;
}

}  // namespace velmora
