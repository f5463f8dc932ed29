#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>

namespace velmora {

// Decodes attachment pictures off the UI thread, scaled down to the card's height (never
// enlarged) and refused above a file size and a pixel count, so a huge or hostile file cannot
// stall or exhaust the chat. Local pictures are cached by path and modification time; remote
// ones come only through the network image cache (http and https). A null image means the
// picture cannot be shown. Called on the UI thread.
class AttachmentImageLoader {
public:
    AttachmentImageLoader() = delete;

    static constexpr int previewHeight = 220;
    static constexpr qint64 maxFileBytes = 40 * 1024 * 1024;
    static constexpr qint64 maxPixels = 64LL * 1024 * 1024;

    // `height` 0: the picture's own size (the image page), still under the pixel cap.
    static QCoro::Task<QImage> loadLocal(QString path, int height = previewHeight);
    static QCoro::Task<QImage> loadRemote(QString url, int height = previewHeight);

    // The decoder itself, on the calling thread.
    static QImage decode(const QByteArray& bytes, int height);
};

}  // namespace velmora
