#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "framework/core/json/json.h"

namespace chat {

class ChatMgr;

// How an image answer goes to the server: shrunk to a JPEG 1024 px wide, then its Base64 text
// in "upload_stream" pieces closed by one "upload_stop".
namespace card_image {

inline constexpr int kUploadWidth = 1024;
inline constexpr qsizetype kPieceLength = 32'768;
inline constexpr qsizetype kQualityFallbackLength = 100'000;
inline constexpr qint64 kMaxPickedPixels = 100'000'000;
// The file filter of the image picker.
QString imageFileFilter();

// The image rotated clockwise by `rotation` degrees, scaled to 1024 px wide (height rounded),
// as the Base64 text of a JPEG of quality 30, or 20 when that text is longer than 100,000
// characters. Empty for a null image. Any thread.
QString prepareImage(const QImage& image, int rotation);

// Reads and decodes the file off the UI thread, then prepares it off the UI thread. Empty, with
// the toast "图片格式不正确,请重新选择", when the file cannot be read or is no decodable image.
// Logs the Base64 lengths before and after, never the data. Awaited from the UI thread.
QCoro::Task<QString> compressImage(QString path, int rotation);

// The Base64 text cut into pieces of 32,768 characters, the last one holding the rest.
QStringList uploadPieces(const QString& base64);
// The JSON text of an "upload_stream" frame for one piece.
QString streamFrame(const QString& piece);
// The JSON text of the closing "upload_stop" frame.
QString stopFrame();

// Sends every piece as "upload_stream" (empty text, node id -1) in order, each after the one
// before was handed on.
QCoro::Task<> sendStreamFrames(std::shared_ptr<ChatMgr> chatMgr, QString base64);

}  // namespace card_image

}  // namespace chat
