#include "widgets/date/board/custom_icon_button.h"

#include <QPainter>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace widgets {

CustomIconButton::CustomIconButton(QString icon, QColor backgroundColor,
                                   std::optional<QColor> iconColor, QWidget* parent)
    : QAbstractButton(parent),
      _icon(std::move(icon)),
      _backgroundColor(backgroundColor),
      _iconColor(iconColor) {
    setFixedSize(36, 36);
    setFocusPolicy(Qt::NoFocus);  // the menu must not take the focus from the column it moves
    setCursor(Qt::PointingHandCursor);
}

void CustomIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() ? _backgroundColor.darker(110) : _backgroundColor);
    p.drawRoundedRect(rect(), 12, 12);
    const QColor ink = _iconColor.value_or(framework::AppTheme::tokens().textTheme.bodyLarge.color);
    p.drawPixmap(8, 8, framework::kitIconPixmap(_icon, ink, 20, devicePixelRatioF()));
}

}  // namespace widgets
