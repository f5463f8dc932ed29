#include "widgets/input/voice_press_area.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVariantAnimation>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"

namespace widgets {

VoicePressArea::VoicePressArea(QWidget* parent) : QWidget(parent) {
    setFixedHeight(38);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _colour = new QVariantAnimation(this);
    _colour->setDuration(150);
    _colour->setStartValue(background());
    _colour->setEndValue(background());
    connect(_colour, &QVariantAnimation::valueChanged, this, [this] { update(); });
    _shadow = new QGraphicsDropShadowEffect(this);
    _shadow->setOffset(0, 3);
    _shadow->setBlurRadius(12);
    _shadow->setEnabled(false);
    setGraphicsEffect(_shadow);
}

void VoicePressArea::setState(VoiceGestureState state, const QString& label) {
    _label = label;
    setAccessibleName(label);
    if (state != _state) {
        const QColor from = _colour->currentValue().value<QColor>();
        _state = state;
        _colour->stop();
        _colour->setStartValue(from.isValid() ? from : background());
        _colour->setEndValue(background());
        _colour->start();
    }
    QColor shadow = background();
    shadow.setAlphaF(0.45);
    _shadow->setColor(shadow);
    _shadow->setEnabled(state != VoiceGestureState::idle);
    update();
}

QString VoicePressArea::icon() const {
    switch (_state) {
        case VoiceGestureState::idle:
            return QStringLiteral("mic_none");
        case VoiceGestureState::recording:
            return QStringLiteral("mic");
        case VoiceGestureState::cancelZone:
            return QStringLiteral("delete");
        case VoiceGestureState::actionZone:
            return QStringLiteral("keyboard_double_arrow_up");
    }
    return {};
}

QColor VoicePressArea::background() const {
    switch (_state) {
        case VoiceGestureState::idle:
            return QColor::fromRgba(0xFFE8E8E8);
        case VoiceGestureState::recording:
            return framework::AppColors::mainColor();
        case VoiceGestureState::cancelZone:
            return QColor::fromRgba(0xFFFF4D4D);
        case VoiceGestureState::actionZone: {
            QColor main = framework::AppColors::mainColor();
            main.setAlphaF(0.75);
            return main;
        }
    }
    return {};
}

QColor VoicePressArea::foreground() const {
    return _state == VoiceGestureState::idle ? QColor::fromRgba(0xFF666666) : QColor(Qt::white);
}

void VoicePressArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = _colour->state() == QAbstractAnimation::Running
                            ? _colour->currentValue().value<QColor>()
                            : background();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 19, 19);

    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    const int labelWidth = QFontMetrics(font).horizontalAdvance(_label);
    const qreal rowWidth = 18 + 6 + labelWidth;
    const qreal x = (width() - rowWidth) / 2;
    p.drawPixmap(QPointF(x, (height() - 18) / 2.0),
                 framework::kitIconPixmap(icon(), foreground(), 18, devicePixelRatioF()));
    p.setFont(font);
    p.setPen(foreground());
    p.drawText(QRectF(x + 24, 0, labelWidth + 1, height()), Qt::AlignVCenter, _label);
}

}  // namespace widgets
