#include "picture_output.h"

#include <QCoreApplication>
#include <QDir>

namespace testing_support {

void savePicture(const QImage& image, const QString& name) {
    const QString dir =
        QCoreApplication::applicationDirPath() + QStringLiteral("/test-output/markdown");
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

double inkShare(const QImage& image, const QRect& area, QRgb background) {
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty()) return 0;
    qint64 ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) ink += image.pixel(x, y) != background;
    }
    return double(ink) / (qint64(r.width()) * r.height());
}

}  // namespace testing_support
