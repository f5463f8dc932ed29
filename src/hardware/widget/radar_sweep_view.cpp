#include "hardware/widget/radar_sweep_view.h"

#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"

namespace hardware {

namespace {

QColor mainColor(int alpha) {
    QColor c = framework::AppColors::mainColor();
    c.setAlpha(alpha);
    return c;
}

}  // namespace

RadarSweepView::RadarSweepView(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSide, kSide);
    _sweep.setStartValue(0.0);
    _sweep.setEndValue(1.0);
    _sweep.setDuration(kSweepMs);
    _sweep.setLoopCount(-1);
    connect(&_sweep, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void RadarSweepView::setMarkers(const QStringList& labels) {
    qDeleteAll(_markers);
    _markers.clear();
    const double center = kSide / 2.0;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        auto* marker = new QWidget(this);
        auto* column = new QVBoxLayout(marker);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* icon = new QLabel(marker);
        icon->setPixmap(framework::kitIconPixmap(QStringLiteral("bluetooth"), QColor(0xFF2196F3),
                                                 24, devicePixelRatioF()));
        column->addWidget(icon);
        auto* name = new QLabel(labels[i], marker);
        name->setStyleSheet(QStringLiteral("font-size: 10px;"));
        column->addWidget(name);
        const double a = 2 * std::numbers::pi * double(i) / double(labels.size());
        marker->move(qRound(center + 80 * std::cos(a) - 12),
                     qRound(center + 80 * std::sin(a) - 12));
        marker->show();
        _markers.append(marker);
    }
}

void RadarSweepView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    const double r = width() / 2.0;
    const QRectF square(c.x() - r, c.y() - r, 2 * r, 2 * r);

    QRadialGradient disc(c, r);
    disc.setColorAt(0.2, mainColor(120));
    disc.setColorAt(1.0, mainColor(60));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(c, r, r);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(mainColor(60), 2));
    for (int k = 1; k <= 4; ++k) p.drawEllipse(c, r * k / 4, r * k / 4);

    // drawPie counts sixteenths of a degree counter-clockwise; the sweep turns clockwise.
    QRadialGradient sweep(c, r);
    sweep.setColorAt(0.0, mainColor(100));
    sweep.setColorAt(1.0, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(sweep);
    const double startDegrees = value() * 360.0;
    p.drawPie(square, -qRound(startDegrees * 16), -45 * 16);
}

void RadarSweepView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_sweep.state() == QAbstractAnimation::Paused) {
        _sweep.resume();
    } else if (_sweep.state() == QAbstractAnimation::Stopped) {
        _sweep.start();
    }
}

void RadarSweepView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (_sweep.state() == QAbstractAnimation::Running) _sweep.pause();
}

}  // namespace hardware
