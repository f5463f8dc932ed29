#include "quintarel/widgets/swipe_card.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "framework/platform/kit_icon.h"

namespace quintarel {

namespace {
const QColor kSwipeRed = QColor::fromRgba(0xFFE53935);
}

SwipeCard::SwipeCard(QWidget* face, std::function<void()> onTap, std::function<void()> onSwiped,
                     QWidget* parent)
    : QWidget(parent), _face(face), _onTap(std::move(onTap)), _onSwiped(std::move(onSwiped)) {
    setFocusPolicy(Qt::StrongFocus);
    // The face's own buttons keep their presses; presses elsewhere reach the card.
    face->setParent(this);
    _back.setDuration(kSwipeBackMs);
    QObject::connect(&_back, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& value) { setOffset(value.toInt()); });
}

void SwipeCard::slideBack() {
    _back.stop();
    _back.setStartValue(_offset);
    _back.setEndValue(0);
    _back.start();
}

void SwipeCard::setOffset(int offset) {
    _offset = qMin(0, offset);
    _face->move(_offset, 0);
    update();
}

QSize SwipeCard::sizeHint() const { return _face->sizeHint(); }

bool SwipeCard::hasHeightForWidth() const { return _face->hasHeightForWidth(); }

int SwipeCard::heightForWidth(int width) const { return _face->heightForWidth(width); }

void SwipeCard::resizeEvent(QResizeEvent*) {
    _face->resize(size());
    _face->move(_offset, 0);
}

void SwipeCard::paintEvent(QPaintEvent*) {
    if (_offset >= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSwipeRed);
    painter.drawRoundedRect(rect(), 10, 10);
    painter.drawPixmap(
        width() - 44, (height() - 24) / 2,
        framework::kitIconPixmap(QStringLiteral("delete"), Qt::white, 24, devicePixelRatioF()));
}

void SwipeCard::mousePressEvent(QMouseEvent* event) {
    _pressX = event->position().x();
    _dragging = false;
}

void SwipeCard::mouseMoveEvent(QMouseEvent* event) {
    const int dx = int(event->position().x() - _pressX);
    if (!_dragging && std::abs(dx) > 6) _dragging = true;
    if (_dragging) setOffset(dx);
}

void SwipeCard::mouseReleaseEvent(QMouseEvent* event) {
    if (_dragging) {
        _dragging = false;
        if (-_offset > width() / 3) {
            if (_onSwiped) _onSwiped();
        } else {
            slideBack();
        }
        return;
    }
    if (_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        _onTap();
}

void SwipeCard::keyPressEvent(QKeyEvent* event) {
    if (_onTap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        _onTap();
    } else if (event->key() == Qt::Key_Delete) {
        if (_onSwiped) _onSwiped();
    } else {
        QWidget::keyPressEvent(event);
    }
}

}  // namespace quintarel
