#include "plat/scanner/simulated_document_scanner.h"

#include <QFont>
#include <QPainter>

namespace plat {

SimulatedDocumentScanner::SimulatedDocumentScanner(QObject* parent) : DocumentScanner(parent) {
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, [this] {
        if (_behaviour.scanError) {
            Q_EMIT scanFailed(*_behaviour.scanError);
        } else if (_behaviour.nullImage) {
            Q_EMIT imageReady(QImage());
        } else {
            Q_EMIT imageReady(page(_behaviour.pageSize, _lastScanner));
        }
    });
}

void SimulatedDocumentScanner::requestDevices() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (_behaviour.listError) {
                Q_EMIT devicesFailed(*_behaviour.listError);
            } else {
                Q_EMIT devicesChanged(_behaviour.devices);
            }
        },
        Qt::QueuedConnection);
}

void SimulatedDocumentScanner::scan(const QString& name) {
    ++_scanCount;
    _lastScanner = name;
    if (_behaviour.silent) return;
    _timer.start(_behaviour.scanDelayMs);
}

void SimulatedDocumentScanner::cancel() {
    if (!_timer.isActive()) return;
    _timer.stop();
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT scanFailed(QStringLiteral("已取消")); }, Qt::QueuedConnection);
}

QImage SimulatedDocumentScanner::page(QSize size, const QString& scanner) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QFont font;
    font.setPixelSize(qMax(8, size.height() / 40));
    painter.setFont(font);
    const int margin = size.width() / 12;
    painter.drawText(QRect(margin, margin, size.width() - 2 * margin, size.height() / 10),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("受试者信息登记表\n") + scanner);
    const int lineGap = qMax(4, size.height() / 30);
    for (int y = margin + size.height() / 8; y < size.height() - margin; y += lineGap)
        painter.drawLine(margin, y, size.width() - margin, y);
    return image;
}

}  // namespace plat
