#include "solution/ui/solution_switch.h"

#include <QPainter>

#include "framework/theme/app_theme.h"
#include "solution/ui/solution_palette.h"

namespace solution {

SolutionSwitch::SolutionSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void SolutionSwitch::paintEvent(QPaintEvent*) {
    const auto& tokens = framework::AppTheme::tokens();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    QColor on = SolutionPaletteScope::of(this).primary;
    if (!isEnabled()) on.setAlphaF(0.4f);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? on : tokens.scheme.outlineVariant);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double knob = height() - 4;
    const double x = isChecked() ? width() - knob - 2 : 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, 2, knob, knob));
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(on, 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), height() / 2.0,
                          height() / 2.0);
    }
}

}  // namespace solution
