#include "chat/widgets/card/sub_widgets/quiz_process_indicator_widget.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "framework/constants/app_colors.h"

namespace chat {

QuizProcessIndicatorWidget::QuizProcessIndicatorWidget(double progress, QWidget* parent)
    : QWidget(parent), _progress(std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

double QuizProcessIndicatorWidget::fraction(double cur, double total) {
    if (total <= 0) return cur > 0 ? 1 : 0;
    const double f = cur / total;
    return std::isnan(f) ? 0 : std::clamp(f, 0.0, 1.0);
}

void QuizProcessIndicatorWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The kit's rounded container around the bar.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 20, 20);
    const QRectF track = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    p.setBrush(QColor(158, 158, 158, 77));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    if (_progress > 0) {
        QRectF done = track;
        done.setWidth(std::max(track.height(), track.width() * _progress));
        p.setBrush(framework::AppColors::mainColor());
        p.drawRoundedRect(done, track.height() / 2, track.height() / 2);
    }
}

}  // namespace chat
