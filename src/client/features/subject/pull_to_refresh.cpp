#include "client/features/subject/pull_to_refresh.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "framework/platform/virtual_list_view.h"

namespace client {

namespace {
constexpr int kMaxPull = 100;
constexpr int kWidth = 60;
// Wheel notches further apart than this start a new pull.
constexpr qint64 kWheelGapMs = 400;
const QColor kDrop(0x43, 0x8A, 0xFF);
}  // namespace

PullToRefresh::PullToRefresh(QWidget* host, framework::VirtualListView* list, QWidget* empty,
                             std::function<void()> onRefresh)
    : QWidget(host),
      _list(list),
      _viewport(list->viewport()),
      _empty(empty),
      _onRefresh(std::move(onRefresh)) {
    setObjectName(QStringLiteral("pullToRefresh"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kWidth, kMaxPull);
    list->viewport()->installEventFilter(this);
    empty->installEventFilter(this);
    hide();
}

bool PullToRefresh::atTop() const {
    return _list && (!_list->isVisible() || _list->verticalScrollBar()->value() == 0);
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _viewport && watched != _empty) return false;
    auto* over = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && atTop()) {
                _pressY = int(mouse->position().y());
            }
            break;
        }
        case QEvent::MouseMove:
            if (_pressY) {
                const int y = int(static_cast<QMouseEvent*>(event)->position().y());
                // Half the drag, as a stretched spring would follow it.
                setPull(std::clamp((y - *_pressY) / 2, 0, kMaxPull), over);
            }
            break;
        case QEvent::MouseButtonRelease:
            if (_pressY) {
                _pressY.reset();
                release();
            }
            break;
        case QEvent::Wheel: {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (delta <= 0 || !atTop()) {
                _wheel = 0;
                setPull(0, over);
                break;
            }
            if (!_lastWheel.isValid() || _lastWheel.elapsed() > kWheelGapMs) _wheel = 0;
            _lastWheel.start();
            _wheel += delta / 4;  // one notch (120) pulls 30 pixels
            setPull(std::min(_wheel, kMaxPull), over);
            if (_wheel >= kThreshold * 2) {
                _wheel = 0;
                release();
            }
            break;
        }
        default:
            break;
    }
    return false;
}

void PullToRefresh::setPull(int pull, QWidget* over) {
    if (pull == _pull) return;
    _pull = pull;
    if (over && parentWidget()) {
        move(over->mapTo(parentWidget(), QPoint((over->width() - width()) / 2, 0)));
    }
    setVisible(pull > 0);
    raise();
    update();
}

void PullToRefresh::release() {
    const bool refresh = _pull >= kThreshold;
    setPull(0, nullptr);
    if (!refresh) return;
    if (_onRefresh) _onRefresh();
    Q_EMIT refreshed();
}

void PullToRefresh::paintEvent(QPaintEvent*) {
    if (_pull <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The drop: a round head hanging from the top edge on a neck that thins as it stretches.
    const double head = 14.0 - 6.0 * std::min(1.0, double(_pull) / kMaxPull);
    const double cx = width() / 2.0;
    const double cy = std::max(head, double(_pull) - head);
    const double neck = std::max(2.0, head * 0.6);
    QPainterPath drop;
    drop.moveTo(cx - head, 0);
    drop.cubicTo(cx - head, cy * 0.5, cx - neck, cy * 0.6, cx - head, cy);
    drop.arcTo(QRectF(cx - head, cy - head, 2 * head, 2 * head), 180, 180);
    drop.cubicTo(cx + neck, cy * 0.6, cx + head, cy * 0.5, cx + head, 0);
    drop.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(_pull >= kThreshold ? kDrop : kDrop.lighter(140));
    p.drawPath(drop);
    // A refresh arc in the head once a release would refresh.
    if (_pull >= kThreshold) {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        const double r = head * 0.55;
        p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), 30 * 16, 300 * 16);
    }
}

}  // namespace client
