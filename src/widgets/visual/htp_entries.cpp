#include "widgets/visual/htp_entries.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDebug>
#include <QImageReader>
#include <QtConcurrent>
#include <exception>

namespace widgets {

namespace {

constexpr int kPictureAllocationLimitMiB = 64;

}  // namespace

QList<models::CategoryItemData> decodeHtpEntries(const std::optional<QString>& kvs) {
    QList<models::CategoryItemData> entries;
    if (!kvs || kvs->isEmpty()) return entries;
    try {
        const framework::Json list = framework::json::parse(*kvs);
        if (!list.is_array()) throw std::runtime_error("entries are not a list");
        for (const framework::Json& item : list) {
            entries.append(models::CategoryItemData::fromJson(item));
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("发生错误 ") + QString::fromUtf8(e.what());
        entries.clear();
    }
    return entries;
}

bool isShownHtpEntry(const models::CategoryItemData& entry) {
    return entry.text && !entry.text->isEmpty() && !entry.value.is_null() && !entry.key.isEmpty() &&
           entry.key != QStringLiteral("none");
}

QImage decodeHtpPicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kPictureAllocationLimitMiB);
    return reader.read();
}

QCoro::Task<QImage> decodeHtpPictureOffThread(QByteArray bytes) {
    // Named: g++ 12 destroys a temporary awaiter of a co_await expression twice.
    QFuture<QImage> decoded = QtConcurrent::run(&decodeHtpPicture, std::move(bytes));
    co_return co_await decoded;
}

}  // namespace widgets
