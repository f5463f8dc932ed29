#include "widgets/input/voice_recording_overlay.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QTextLayout>
#include <QVariantAnimation>
#include <cmath>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"

namespace widgets {

namespace {

constexpr int kPadSide = 20;
constexpr int kPadTop = 20;
constexpr int kPadBottom = 16;
constexpr int kActionRow = 36;
constexpr int kHintRow = 20;
constexpr int kWaveHeight = 44;
constexpr int kTextPadH = 14;
constexpr int kTextPadV = 10;
constexpr int kTextMaxLines = 4;
constexpr qreal kTextLineHeight = 15 * 1.5;

QFont overlayFont(int pixelSize, int weight = QFont::Normal, qreal letterSpacing = 0) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing > 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

// The recognised text cut to four lines, the last one ending in an ellipsis when more follows.
QStringList textLines(const QString& text, int width) {
    const QFont font = overlayFont(15);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == kTextMaxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

}  // namespace

void paintVoiceWaveform(QPainter& painter, const QRectF& area, qreal progress) {
    QColor color(Qt::white);
    color.setAlphaF(0.85);
    QPen pen(color, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const qreal centre = area.center().y();
    for (int i = 0; i < 18; ++i) {
        const qreal x = area.left() + area.width() / 17 * i;
        const qreal s = std::sin(i * 0.65 + progress * 2 * M_PI);
        const qreal half = (((s + 1) * 0.5 + 0.5) * 0.75 + 0.25) * (area.height() / 2) * 0.72;
        painter.drawLine(QPointF(x, centre - half), QPointF(x, centre + half));
    }
}

VoiceRecordingOverlay::VoiceRecordingOverlay(QWidget* window, QRect barRect,
                                             const VoiceRecordingState* state,
                                             QList<VoiceInputAction> actions,
                                             QVariantAnimation* wave)
    : QWidget(window), _barRect(barRect), _state(state), _actions(std::move(actions)), _wave(wave) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgba(0x33000000));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(20);
    setGraphicsEffect(shadow);

    _heightAnimation = new QVariantAnimation(this);
    _heightAnimation->setDuration(200);
    _heightAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_heightAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& h) {
        const int bottom = parentWidget()->mapFromGlobal(_barRect.topLeft()).y() - 8;
        setGeometry(12, bottom - h.toInt(), parentWidget()->width() - 24, h.toInt());
    });
    const auto changed = [this] {
        _relayout();
        update();
    };
    connect(state, &VoiceRecordingState::gestureStateChanged, this, changed);
    connect(state, &VoiceRecordingState::recognizedTextChanged, this, changed);
    connect(state, &VoiceRecordingState::selectedActionIndexChanged, this, changed);
    if (wave) {
        connect(wave, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            if (value.toReal() != _paintedWave) update();
        });
    }
    const int height = _contentHeight();
    const int bottom = window->mapFromGlobal(_barRect.topLeft()).y() - 8;
    setGeometry(12, bottom - height, window->width() - 24, height);
    raise();
}

QString VoiceRecordingOverlay::hintText() const {
    switch (_state ? _state->gestureState() : VoiceGestureState::idle) {
        case VoiceGestureState::idle:
            return {};
        case VoiceGestureState::recording:
            return QStringLiteral("松开即发送");
        case VoiceGestureState::cancelZone:
            return QStringLiteral("松开取消录音");
        case VoiceGestureState::actionZone:
            return QStringLiteral("选择操作后松开");
    }
    return {};
}

QColor VoiceRecordingOverlay::hintColor() const {
    switch (_state ? _state->gestureState() : VoiceGestureState::idle) {
        case VoiceGestureState::cancelZone:
            return QColor::fromRgba(0xFFFF6B6B);
        case VoiceGestureState::actionZone:
            return QColor::fromRgba(0xFFB0B8FF);
        default:
            return Qt::white;
    }
}

std::optional<int> VoiceRecordingOverlay::actionIndexAt(int globalX) const {
    if (_actions.isEmpty()) return std::nullopt;
    const int left = mapToGlobal(QPoint(kPadSide, 0)).x();
    const int width = std::max(1, this->width() - 2 * kPadSide);
    const int index = (globalX - left) * int(_actions.size()) / width;
    return std::clamp(index, 0, int(_actions.size()) - 1);
}

int VoiceRecordingOverlay::_contentHeight() const {
    int height = kPadTop + kHintRow + 16 + kWaveHeight + kPadBottom;
    if (!_state) return height;
    if (_state->gestureState() == VoiceGestureState::actionZone && !_actions.isEmpty()) {
        height += kActionRow + 16 + 1 + 16;
    }
    const int textWidth = parentWidget()->width() - 24 - 2 * kPadSide - 2 * kTextPadH;
    if (!_state->recognizedText().isEmpty()) {
        const qsizetype lines = textLines(_state->recognizedText(), textWidth).size();
        height += int(std::ceil(lines * kTextLineHeight)) + 2 * kTextPadV + 12;
    }
    return height;
}

void VoiceRecordingOverlay::_relayout() {
    const int target = _contentHeight();
    if (target == height() && _heightAnimation->state() != QAbstractAnimation::Running) return;
    _heightAnimation->stop();
    _heightAnimation->setStartValue(height());
    _heightAnimation->setEndValue(target);
    _heightAnimation->start();
}

void VoiceRecordingOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xEE12132A));
    p.drawRoundedRect(QRectF(rect()), 20, 20);
    if (!_state) return;
    p.setClipRect(rect());
    const qreal width = this->width() - 2 * kPadSide;
    // Laid out from the bottom, so that a growing panel keeps its hint and wave in place.
    qreal y = height() - kPadBottom - kWaveHeight;
    _paintedWave = _wave ? _wave->currentValue().toReal() : 0;
    paintVoiceWaveform(p, QRectF(kPadSide, y, width, kWaveHeight), _paintedWave);

    y -= 16 + kHintRow;
    const QFont hintFont = overlayFont(14, QFont::Medium, 0.3);
    const QString hint = hintText();
    const int hintWidth = QFontMetrics(hintFont).horizontalAdvance(hint);
    const qreal rowWidth = 16 + (hint.isEmpty() ? 0 : 8 + hintWidth);
    qreal x = kPadSide + (width - rowWidth) / 2;
    const QString icon = _state->gestureState() == VoiceGestureState::cancelZone
                             ? QStringLiteral("warning_rounded")
                         : _state->gestureState() == VoiceGestureState::actionZone
                             ? QStringLiteral("keyboard_double_arrow_up")
                             : QStringLiteral("radio_button_checked");
    p.drawPixmap(QPointF(x, y + (kHintRow - 16) / 2.0),
                 framework::kitIconPixmap(icon, hintColor(), 16, devicePixelRatioF()));
    if (!hint.isEmpty()) {
        p.setFont(hintFont);
        p.setPen(hintColor());
        p.drawText(QRectF(x + 24, y, hintWidth + 1, kHintRow), Qt::AlignVCenter, hint);
    }

    const QString text = _state->recognizedText();
    if (!text.isEmpty()) {
        const QStringList lines = textLines(text, int(width) - 2 * kTextPadH);
        const qreal boxHeight = std::ceil(lines.size() * kTextLineHeight) + 2 * kTextPadV;
        y -= 12 + boxHeight;
        QColor box(Qt::white);
        box.setAlphaF(0.1);
        p.setPen(Qt::NoPen);
        p.setBrush(box);
        p.drawRoundedRect(QRectF(kPadSide, y, width, boxHeight), 12, 12);
        p.setFont(overlayFont(15));
        p.setPen(Qt::white);
        for (int i = 0; i < lines.size(); ++i) {
            p.drawText(QRectF(kPadSide + kTextPadH, y + kTextPadV + i * kTextLineHeight,
                              width - 2 * kTextPadH, kTextLineHeight),
                       Qt::AlignVCenter | Qt::AlignLeft, lines[i]);
        }
    }

    if (_state->gestureState() == VoiceGestureState::actionZone && !_actions.isEmpty()) {
        y -= 16 + 1;
        p.fillRect(QRectF(kPadSide, y, width, 1), QColor::fromRgba(0x26FFFFFF));
        y -= 16 + kActionRow;
        const qreal gap = 8;
        const qreal each = (width - gap * (_actions.size() - 1)) / _actions.size();
        p.setFont(overlayFont(14, QFont::Medium));
        for (int i = 0; i < _actions.size(); ++i) {
            const QRectF button(kPadSide + i * (each + gap), y, each, kActionRow);
            const bool selected = _state->selectedActionIndex() == i;
            p.setPen(QPen(
                selected ? framework::AppColors::mainColor() : QColor::fromRgba(0x33FFFFFF), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(button.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
            p.setPen(Qt::white);
            p.drawText(button, Qt::AlignCenter, _actions[i].label);
        }
    }
}

}  // namespace widgets
