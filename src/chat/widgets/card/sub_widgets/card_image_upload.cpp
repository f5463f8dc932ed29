#include "chat/widgets/card/sub_widgets/card_image_upload.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QFuture>
#include <QTransform>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

#include "chat/chat_logging.h"
#include "chat/manager/chat_mgr.h"
#include "framework/config/application.h"
#include "framework/platform/image_decode.h"
#include "models/messages/upload_stream_data.h"

namespace chat::card_image {

namespace {

const QString kJpeg = QStringLiteral("image/jpeg");

QString jpegBase64(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return QString::fromLatin1(bytes.toBase64());
}

QString frameText(const models::UploadStreamData& data) {
    return QString::fromStdString(data.toJson().dump());
}

qint64 base64Length(qint64 bytes) { return (bytes + 2) / 3 * 4; }

}  // namespace

QString imageFileFilter() {
    return QStringLiteral("图片 (*.jpg *.jpeg *.png *.gif *.webp *.bmp *.tif *.tiff)");
}

QString prepareImage(const QImage& image, int rotation) {
    if (image.isNull() || image.width() <= 0) return {};
    QImage turned = image;
    if (rotation % 360 != 0) turned = image.transformed(QTransform().rotate(rotation % 360));
    const int height =
        qMax(1, int(std::lround(double(turned.height()) * kUploadWidth / turned.width())));
    const QImage scaled =
        turned.scaled(kUploadWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QString text = jpegBase64(scaled, 30);
    if (text.size() > kQualityFallbackLength) text = jpegBase64(scaled, 20);
    return text;
}

QCoro::Task<QString> compressImage(QString path, int rotation) {
    QFuture<QByteArray> reading = QtConcurrent::run([path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    });
    const QByteArray bytes = co_await reading;
    const qint64 originalLength = base64Length(bytes.size());
    QImage image;
    if (!bytes.isEmpty()) {
        // Named, not a temporary of the co_await expression: g++ 12 can destroy those twice.
        QCoro::Task<QImage> decoding = framework::decodeImage(bytes, kMaxPickedPixels);
        image = co_await std::move(decoding);
    }
    if (image.isNull()) {
        framework::Application::toast(QStringLiteral("图片格式不正确,请重新选择"));
        co_return QString();
    }
    QFuture<QString> preparing =
        QtConcurrent::run([image, rotation] { return prepareImage(image, rotation); });
    const QString result = co_await preparing;
    qCDebug(lcChat).noquote() << QStringLiteral("originalBase64: %1, compressed: %2, ratio: %3%")
                                     .arg(originalLength)
                                     .arg(result.size())
                                     .arg(originalLength > 0
                                              ? 100.0 * result.size() / double(originalLength)
                                              : 0.0,
                                          0, 'f', 1);
    co_return result;
}

QStringList uploadPieces(const QString& base64) {
    QStringList pieces;
    for (qsizetype at = 0; at < base64.size(); at += kPieceLength)
        pieces.append(base64.mid(at, kPieceLength));
    return pieces;
}

QString streamFrame(const QString& piece) {
    return frameText({9, QString(), QString(), piece, kJpeg});
}

QString stopFrame() { return frameText({9, kJpeg, QString(), QString(), kJpeg}); }

QCoro::Task<> sendStreamFrames(std::shared_ptr<ChatMgr> chatMgr, QString base64) {
    const QStringList pieces = uploadPieces(base64);
    for (const QString& piece : pieces) {
        QCoro::Task<> sending =
            chatMgr->userAction(QStringLiteral("upload_stream"), QString(), streamFrame(piece), -1);
        co_await std::move(sending);
    }
}

}  // namespace chat::card_image
