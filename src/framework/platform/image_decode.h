#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>

namespace framework {

// Pictures above this many pixels are refused instead of decoded (a 20-megapixel photo fits).
inline constexpr qint64 kMaxDecodedPixels = 25'000'000;

// Decodes picture bytes on a worker thread; a null image when they are no picture, are larger
// than `maxPixels`, are a PNG with a chunk longer than the bytes left, or fail to decode.
// Awaited from the UI thread.
QCoro::Task<QImage> decodeImage(QByteArray bytes, qint64 maxPixels = kMaxDecodedPixels);
// The same, synchronously, on the calling thread.
QImage decodeImageNow(const QByteArray& bytes, qint64 maxPixels = kMaxDecodedPixels);

}  // namespace framework
