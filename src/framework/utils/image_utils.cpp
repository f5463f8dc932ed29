#include "framework/utils/image_utils.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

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

QString saveImageToGallery(const QString& path) {
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("cannot read %1: %2").arg(path, source.errorString()));
    }
    const QByteArray bytes = source.readAll();
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString stamp = timeNow();
    QString target = folder.filePath(stamp + QStringLiteral(".jpg"));
    // An earlier picture of the same minute is kept.
    for (int n = 1; QFile::exists(target); ++n) {
        target = folder.filePath(stamp + QStringLiteral("_%1.jpg").arg(n));
    }
    writeFileAtomically(target, bytes);
    return target;
}

}  // namespace framework
