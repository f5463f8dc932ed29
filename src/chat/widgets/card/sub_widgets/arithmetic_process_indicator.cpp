#include "chat/widgets/card/sub_widgets/arithmetic_process_indicator.h"

#include <QPainter>
#include <QPainterPath>

#include "framework/constants/app_colors.h"
#include "framework/theme/app_theme.h"

namespace chat {

namespace {

constexpr double kBarHeight = 24;
constexpr double kMargin = 3;

}  // namespace

ArithmeticProcessIndicatorWidget::ArithmeticProcessIndicatorWidget(double percent, double width,
                                                                   QWidget* parent)
    : QWidget(parent), _percent(std::clamp(percent, 0.0, 1.0)), _width(width) {
    setFixedHeight(int(kBarHeight + 2 * kMargin));
    setMaximumWidth(int(_width));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ArithmeticProcessIndicatorWidget::setPercent(double percent) {
    _percent = std::clamp(percent, 0.0, 1.0);
    update();
}

QColor ArithmeticProcessIndicatorWidget::getColorByPercent(double percent) {
    if (percent <= 0.5) return framework::AppColors::mainColor();
    if (percent <= 0.7) return framework::AppTheme::tokens().kit.orange;
    return framework::AppTheme::tokens().kit.red;
}

QSize ArithmeticProcessIndicatorWidget::sizeHint() const {
    return QSize(int(_width), int(kBarHeight + 2 * kMargin));
}

void ArithmeticProcessIndicatorWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    QPainterPath track;
    track.addRoundedRect(bar, kBarHeight / 2, kBarHeight / 2);
    QColor background(0x9E, 0x9E, 0x9E);
    background.setAlphaF(0.3);
    p.fillPath(track, background);
    if (_percent <= 0) return;
    p.setClipPath(track);
    QPainterPath filled;
    filled.addRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * _percent, bar.height()),
                          kBarHeight / 2, kBarHeight / 2);
    p.fillPath(filled, getColorByPercent(_percent));
}

}  // namespace chat
