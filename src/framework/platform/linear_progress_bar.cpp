#include "framework/platform/linear_progress_bar.h"

#include <QPainter>
#include <cmath>

namespace framework {

LinearProgressBar::LinearProgressBar(double lineHeight, QColor progress, QColor background,
                                     QWidget* parent)
    : QWidget(parent), _lineHeight(lineHeight), _progress(progress), _background(background) {
    setFixedHeight(qCeil(lineHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LinearProgressBar::setPercent(double percent) {
    _percent = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 1.0);
    update();
}

QSize LinearProgressBar::sizeHint() const { return {100, qCeil(_lineHeight)}; }

void LinearProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double r = _lineHeight / 2;
    p.setBrush(_background);
    p.drawRoundedRect(QRectF(0, 0, width(), _lineHeight), r, r);
    if (_percent <= 0) return;
    p.setBrush(_progress);
    p.drawRoundedRect(QRectF(0, 0, width() * _percent, _lineHeight), r, r);
}

}  // namespace framework
