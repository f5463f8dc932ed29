#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>

class QWidget;

namespace framework {

// Where a picture comes from; the desktop has no camera source and offers the files.
enum class ImageSource { camera, gallery };

// Asks the user for one picture; its path, or the empty text (and the toast "未选择图片") when
// nothing was picked.
QCoro::Task<QString> pickImage(ImageSource source, QWidget* parent = nullptr);

// Keeps a private copy of the picture in `folder` (the documents directory when empty; made
// when missing) under the time stamp "yyyyMMddHHmm" and the source's extension (".jpg" when it
// has none of letters and digits), with a counter when that name is taken, and answers the
// copy's path. Throws IoError when the picture cannot be read or the copy written.
QString saveImageToGallery(const QString& path, const QString& folder = {});

// The picture at `path` decoded at most `width` wide, its aspect kept (the decoder scales while
// it reads, so a large photo never lands in memory whole) and turned as its metadata says; null
// when it does not decode. Any thread.
QImage decodeScaledPicture(const QString& path, int width);

}  // namespace framework
