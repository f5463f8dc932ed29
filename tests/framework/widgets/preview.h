#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace testing_support {

// Writes a picture of the widget beside the test binary (test-output/<name>.png) for a reviewer.
inline QImage savePreview(QWidget* widget, const QString& name) {
    widget->adjustSize();
    const QImage image = widget->grab().toImage();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

}  // namespace testing_support
