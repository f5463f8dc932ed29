#include "framework/widgets/small_display_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/decorated_box.h"

namespace framework {

CompactStatItemWidget::CompactStatItemWidget(QString label, QString value, QString icon,
                                             QColor color, QWidget* parent)
    : QWidget(parent) {
    const KitColors& k = AppTheme::tokens().kit;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* glyph = new QLabel();
    glyph->setPixmap(kitIconPixmap(icon, color, 20, devicePixelRatioF()));
    BoxDecoration tint;
    tint.fill = [color] { return colorWithOpacity(color, 0.1); };
    tint.radii = CornerRadii::all(12);
    tint.padding = QMargins(8, 8, 8, 8);
    row->addWidget(new DecoratedBox(glyph, std::move(tint), 0, 0, this));
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    _value = new QLabel(value, this);
    _value->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
    _label = new QLabel(label, this);
    _label->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(k.grey600.name()));
    column->addWidget(_value, 0, Qt::AlignLeft);
    column->addWidget(_label, 0, Qt::AlignLeft);
    row->addLayout(column);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

CommonCard::CommonCard(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    if (child) layout->addWidget(child);
    setCursor(Qt::PointingHandCursor);
}

void CommonCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = roundedBoxPath(QRectF(rect()), CornerRadii::all(20));
    painter.fillPath(path, AppTheme::tokens().kit.white);
    // The press feedback in place of an ink ripple.
    if (_pressed) painter.fillPath(path, colorWithAlpha(AppTheme::tokens().kit.black, 20));
}

void CommonCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    _pressed = true;
    update();
}

void CommonCard::mouseReleaseEvent(QMouseEvent* event) {
    if (!_pressed || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    _pressed = false;
    update();
    if (rect().contains(event->position().toPoint()) && _onTap) _onTap();
}

ListeningAnimation::ListeningAnimation(QWidget* parent) : QWidget(parent) {
    // 0 → 1 → 0 over two periods of 800 ms, for as long as the bars are shown.
    _animation.setDuration(1600);
    _animation.setStartValue(0.0);
    _animation.setKeyValueAt(0.5, 1.0);
    _animation.setEndValue(0.0);
    _animation.setLoopCount(-1);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _t = v.toDouble();
        update();
    });
}

double ListeningAnimation::barHeight(int index, double t) {
    return 10 + 20 * std::abs(std::sin(std::numbers::pi * t + index));
}

void ListeningAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::tokens().kit.blue);
    const double total = 5 * (8 + 8);
    double x = (width() - total) / 2 + 4;
    for (int i = 0; i < 5; ++i) {
        const double h = barHeight(i, _t);
        painter.drawRoundedRect(QRectF(x, (height() - h) / 2, 8, h), 4, 4);
        x += 16;
    }
}

void ListeningAnimation::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _animation.start();
}

void ListeningAnimation::hideEvent(QHideEvent* event) {
    _animation.stop();
    QWidget::hideEvent(event);
}

}  // namespace framework
