#include "client/features/creative/widgets/preview_device_frame.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <algorithm>

#include "framework/theme/app_theme.h"

namespace client {

namespace {

constexpr double kScreenWidth = 393;
constexpr double kScreenHeight = 852;
constexpr double kStandGap = 8;
constexpr QSizeF kNeck{88, 8};
constexpr QSizeF kFoot{150, 5};
const QColor kDeviceBody(0x1f, 0x23, 0x2b);
const QColor kDeviceBorder(0xd6, 0xdb, 0xe3);

double clampTo(double value, double low, double high) {
    return std::clamp(value, low, std::max(low, high));
}

QRegion roundedRegion(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), rect.size()), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

void paintShadow(QPainter& painter, const QRectF& rect, double radius) {
    painter.setPen(Qt::NoPen);
    for (int i = 1; i <= 6; ++i) {
        painter.setBrush(QColor(0, 0, 0, 10));
        painter.drawRoundedRect(rect.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
    }
}

}  // namespace

PhonePreviewGeometry PhonePreviewGeometry::forAvailable(double width, double height) {
    const double a = clampTo(width - 36, 0, 414);
    const double c = clampTo(height - 28, 0, height);
    const double d = clampTo(a - 12, 0, kScreenWidth);
    const double s = clampTo((c - 20) * kScreenWidth / kScreenHeight, 0, kScreenWidth);
    const double e = clampTo(d, 0, s);
    const double screenHeight = kScreenHeight * e / kScreenWidth;
    return {e, screenHeight, e + 12, screenHeight + 20};
}

DesktopPreviewGeometry DesktopPreviewGeometry::forAvailable(double width, double height) {
    const double boxWidth = clampTo(width - 36, 0, width);
    const double boxHeight = clampTo(height - 36, 0, height);
    const double monitor = std::max(0.0, boxHeight - kStandGap - kNeck.height() - kFoot.height());
    return {boxWidth, boxHeight, monitor};
}

PreviewDeviceFrame::PreviewDeviceFrame(QWidget* content, QWidget* parent)
    : QWidget(parent), _content(content), _animation(this, "deviceSize") {
    _animation.setDuration(kAnimationMs);
    _animation.setEasingCurve(QEasingCurve::OutCubic);
    if (_content) _content->setParent(this);
}

void PreviewDeviceFrame::setDeviceSize(QSizeF size) {
    _deviceSize = size;
    placeContent();
    update();
}

QRectF PreviewDeviceFrame::deviceRect() const {
    return QRectF(
        QPointF((width() - _deviceSize.width()) / 2, (height() - _deviceSize.height()) / 2),
        _deviceSize);
}

void PreviewDeviceFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _target = targetFor(QSizeF(event->size()));
    if (!_sized) {
        // The first size is taken as it is; only later changes move.
        _sized = true;
        setDeviceSize(_target);
        return;
    }
    _animation.stop();
    _animation.setStartValue(_deviceSize);
    _animation.setEndValue(_target);
    _animation.start();
}

void PreviewDeviceFrame::placeContent() {
    if (!_content) return;
    const QRectF device = deviceRect();
    const QRectF screen = screenRect(_deviceSize).translated(device.topLeft());
    _content->setGeometry(qRound(screen.x()), qRound(screen.y()), qRound(screen.width()),
                          qRound(screen.height()));
    if (_content->width() > 0 && _content->height() > 0) {
        _content->setMask(roundedRegion(screen, screenRadius()));
    }
}

PhonePreviewFrame::PhonePreviewFrame(QWidget* content, QWidget* parent)
    : PreviewDeviceFrame(content, parent) {}

QSizeF PhonePreviewFrame::targetFor(QSizeF available) const {
    const auto g = PhonePreviewGeometry::forAvailable(available.width(), available.height());
    return {g.frameWidth, g.frameHeight};
}

QRectF PhonePreviewFrame::screenRect(QSizeF size) const {
    const auto* m = PhonePreviewGeometry::kMargins;
    return QRectF(m[0], m[1], std::max(0.0, size.width() - m[0] - m[2]),
                  std::max(0.0, size.height() - m[1] - m[3]));
}

void PhonePreviewFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF device = deviceRect();
    if (device.width() <= 0 || device.height() <= 0) return;
    paintShadow(painter, device, 42);
    painter.setPen(QPen(kDeviceBorder, 1));
    painter.setBrush(kDeviceBody);
    painter.drawRoundedRect(device, 42, 42);
    const QRectF screen = screenRect(device.size()).translated(device.topLeft());
    painter.setPen(Qt::NoPen);
    painter.setBrush(framework::AppTheme::tokens().scheme.surface);
    painter.drawRoundedRect(screen, 34, 34);
    // The notch hangs from the screen's top edge with its lower corners rounded.
    const QSizeF notch(std::min(116.0, screen.width()), std::min(26.0, screen.height()));
    const QRectF bar(screen.center().x() - notch.width() / 2, screen.top(), notch.width(),
                     notch.height());
    QPainterPath notchPath;
    notchPath.addRoundedRect(bar.adjusted(0, -16, 0, 0), 16, 16);
    QPainterPath clip;
    clip.addRect(bar);
    painter.setBrush(kDeviceBody);
    painter.drawPath(notchPath.intersected(clip));
}

DesktopPreviewFrame::DesktopPreviewFrame(QWidget* content, QWidget* parent)
    : PreviewDeviceFrame(content, parent) {}

QSizeF DesktopPreviewFrame::targetFor(QSizeF available) const {
    const auto g = DesktopPreviewGeometry::forAvailable(available.width(), available.height());
    return {g.boxWidth, g.boxHeight};
}

QRectF DesktopPreviewFrame::screenRect(QSizeF size) const {
    const double monitor =
        std::max(0.0, size.height() - kStandGap - kNeck.height() - kFoot.height());
    return QRectF(6, 6, std::max(0.0, size.width() - 12), std::max(0.0, monitor - 12));
}

void DesktopPreviewFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = deviceRect();
    if (box.width() <= 0 || box.height() <= 0) return;
    const double monitorHeight =
        std::max(0.0, box.height() - kStandGap - kNeck.height() - kFoot.height());
    const QRectF monitor(box.topLeft(), QSizeF(box.width(), monitorHeight));
    paintShadow(painter, monitor, 14);
    painter.setPen(QPen(kDeviceBorder, 1));
    painter.setBrush(kDeviceBody);
    painter.drawRoundedRect(monitor, 14, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(framework::AppTheme::tokens().scheme.surface);
    painter.drawRoundedRect(screenRect(box.size()).translated(box.topLeft()), 8, 8);
    painter.setBrush(kDeviceBody);
    const double neckTop = monitor.bottom() + kStandGap;
    painter.drawRect(
        QRectF(box.center().x() - kNeck.width() / 2, neckTop, kNeck.width(), kNeck.height()));
    painter.drawRoundedRect(QRectF(box.center().x() - kFoot.width() / 2, neckTop + kNeck.height(),
                                   kFoot.width(), kFoot.height()),
                            2, 2);
}

}  // namespace client
