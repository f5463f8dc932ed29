#include "widgets/date/board/during_calendar_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace widgets {

DuringCalendarWidget::DuringCalendarWidget(std::function<void()> onTap, QColor backgroundColor,
                                           QColor textColor, QWidget* parent)
    : QWidget(parent),
      _onTap(std::move(onTap)),
      _backgroundColor(backgroundColor),
      _textColor(textColor) {
    setCursor(Qt::PointingHandCursor);
}

void DuringCalendarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), _backgroundColor);
    p.setOpacity(0.6);
    const QFont f = framework::AppTheme::tokens().textTheme.bodyMedium.font(font());
    const QFontMetrics metrics(f);
    const int total = 56 + 16 + metrics.height();
    const int top = (height() - total) / 2;
    p.drawPixmap((width() - 56) / 2, top,
                 framework::kitIconPixmap(QStringLiteral("keyboard_hide"), _textColor, 56,
                                          devicePixelRatioF()));
    p.setFont(f);
    p.setPen(_textColor);
    p.drawText(QRect(0, top + 56 + 16, width(), metrics.height()), Qt::AlignCenter, text());
}

void DuringCalendarWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint()) && _onTap) _onTap();
}

}  // namespace widgets
