#include "quintarel/widgets/hub/murn_pill.h"

#include <QPainter>
#include <QPainterPath>

#include "framework/constants/res_icons.h"
#include "framework/platform/kit_icon.h"
#include "quintarel/widgets/hub/hub_category_style.h"

namespace quintarel {

namespace {

constexpr int kPillHeight = 30;
constexpr int kPillIcon = 13;

}  // namespace

MurnPill::MurnPill(models::MurnProfile profile, bool selected, std::function<void()> onTap,
                   QWidget* parent)
    : QAbstractButton(parent),
      _profile(std::move(profile)),
      _selected(selected),
      _onTap(std::move(onTap)) {
    setText(_profile.name);
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    setFont(f);
    setFocusPolicy(_onTap ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onTap) _onTap();
    });
}

QSize MurnPill::sizeHint() const {
    return {fontMetrics().horizontalAdvance(_profile.name) + kPillIcon + 4 + 24, kPillHeight};
}

void MurnPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = _selected ? 1.5 : 1.0;
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, 16, 16);
    if (_selected) painter.fillPath(shape, QColor::fromRgba(0xFFE6F7FF));
    QColor line = _selected ? QColor::fromRgba(0xFF4A90FF) : QColor::fromRgba(0xFFE0E0E0);
    if (hasFocus()) line = QColor::fromRgba(0xFF4A90FF);
    painter.setPen(QPen(line, border));
    painter.drawPath(shape);
    const QColor ink = _selected ? QColor::fromRgba(0xFF1A1A1A) : QColor::fromRgba(0xFF888888);
    painter.drawPixmap(
        12, (height() - kPillIcon) / 2,
        framework::kitIconPixmap(hubResIconName(framework::ResIcons::value(_profile.icon)), ink,
                                 kPillIcon, devicePixelRatioF()));
    painter.setPen(ink);
    painter.drawText(QRect(12 + kPillIcon + 4, 0, width() - kPillIcon - 16, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, _profile.name);
}

}  // namespace quintarel
