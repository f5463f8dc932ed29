#include "framework/widgets/image_utils.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "framework/utils/date_utils.h"

namespace framework {

QCoro::Task<QString> pickImage(ImageSource, QWidget* parent) {
    QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    QString picked;
    if (dialog) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            picked = dialog->selectedFiles().first();
        }
        dialog->deleteLater();
    }
    if (picked.isEmpty()) Application::toast(QStringLiteral("未选择图片"));
    co_return picked;
}

QString saveImageToGallery(const QString& path, const QString& folder) {
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("cannot read %1: %2").arg(path, source.errorString()));
    }
    const QByteArray bytes = source.readAll();
    const QDir target(folder.isEmpty()
                          ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                          : folder);
    if (!target.mkpath(QStringLiteral("."))) {
        throw IoError(QStringLiteral("cannot create %1").arg(target.path()));
    }
    // The copy's name is ours; only a plain extension of the source carries over.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    QString extension = QFileInfo(path).suffix().toLower();
    if (!plain.match(extension).hasMatch()) extension = QStringLiteral("jpg");
    const QString stamp = timeNow();
    QString copy = target.filePath(stamp + u'.' + extension);
    // An earlier picture of the same minute is kept.
    for (int n = 1; QFile::exists(copy); ++n) {
        copy = target.filePath(QStringLiteral("%1_%2.%3").arg(stamp).arg(n).arg(extension));
    }
    writeFileAtomically(copy, bytes);
    return copy;
}

QImage decodeScaledPicture(const QString& path, int width) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) {
        size.transpose();
    }
    if (size.isValid() && width > 0 && size.width() > width) {
        const QSize scaled(width, std::max(1, int(qint64(size.height()) * width / size.width())));
        // The reader scales before it turns the picture.
        reader.setScaledSize(
            reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                ? scaled.transposed()
                : scaled);
    }
    return reader.read();
}

}  // namespace framework
