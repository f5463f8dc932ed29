#include "widgets/date/month_grid_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "framework/platform/picker_keys.h"
#include "framework/theme/app_theme.h"

namespace widgets {

namespace {

QPainterPath roundedSides(const QRectF& r, int left, int right) {
    const double half = std::min(r.width(), r.height()) / 2;
    const double a = std::min<double>(left, half);
    const double b = std::min<double>(right, half);
    QPainterPath path;
    path.moveTo(r.left() + a, r.top());
    path.lineTo(r.right() - b, r.top());
    path.arcTo(QRectF(r.right() - 2 * b, r.top(), 2 * b, 2 * b), 90, -90);
    path.lineTo(r.right(), r.bottom() - b);
    path.arcTo(QRectF(r.right() - 2 * b, r.bottom() - 2 * b, 2 * b, 2 * b), 0, -90);
    path.lineTo(r.left() + a, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * a, 2 * a, 2 * a), 270, -90);
    path.lineTo(r.left(), r.top() + a);
    path.arcTo(QRectF(r.left(), r.top(), 2 * a, 2 * a), 180, -90);
    path.closeSubpath();
    return path;
}

}  // namespace

MonthGridWidget::MonthGridWidget(Style style, QWidget* parent)
    : QWidget(parent), _style(std::move(style)) {
    setFocusPolicy(Qt::StrongFocus);
    _turn.setDuration(300);
    _turn.setStartValue(0.0);
    _turn.setEndValue(1.0);
    connect(&_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&_turn, &QVariantAnimation::finished, this, [this] {
        _from = {};
        _pageShot = _fromShot = QPixmap();
        update();
    });
}

int MonthGridWidget::cellExtent() const {
    return _style.cellExtent > 0 ? _style.cellExtent : width() / 7;
}

QRect MonthGridWidget::cellRect(int cell) const {
    const int size = cellExtent();
    const int top = _style.top + _style.headerHeight + _style.weekdayGap + _style.weekdayHeight;
    return {(cell % 7) * size, top + (cell / 7) * size, size, size};
}

QRect MonthGridWidget::dayRect(int dayOfMonth) const {
    if (dayOfMonth < 1 || dayOfMonth > _page.cells.size()) return {};
    return cellRect(_page.leading + dayOfMonth - 1);
}

void MonthGridWidget::setPage(MonthGridPage page) {
    _turn.stop();
    _from = {};
    _pageShot = _fromShot = QPixmap();
    _page = std::move(page);
    keepCursorInMonth();
    update();
}

void MonthGridWidget::turnTo(MonthGridPage page, int direction, const QEasingCurve& curve) {
    _turn.stop();
    _from = std::exchange(_page, std::move(page));
    keepCursorInMonth();
    _pageShot = _fromShot = QPixmap();
    _direction = direction < 0 ? -1 : 1;
    _turn.setEasingCurve(curve);
    _turn.start();
}

void MonthGridWidget::replacePage(MonthGridPage page) {
    _page = std::move(page);
    keepCursorInMonth();
    _pageShot = QPixmap();
    update();
}

void MonthGridWidget::paintHeader(QPainter&, const QDate&) const {}

void MonthGridWidget::paintPage(QPainter& p, const MonthGridPage& page, double dx) const {
    p.save();
    p.translate(dx, 0);
    if (_style.headerHeight > 0) paintHeader(p, page.month);
    QFont weekdayFont = font();
    weekdayFont.setPixelSize(_style.weekdayTextSize);
    p.setFont(weekdayFont);
    const int size = cellExtent();
    const int weekdayTop = _style.top + _style.headerHeight + _style.weekdayGap;
    for (int i = 0; i < std::min<int>(7, _style.weekdayNames.size()); ++i) {
        p.setPen(i < _style.weekdayColors.size() ? _style.weekdayColors[i] : QColor(Qt::black));
        p.drawText(QRect(i * size, weekdayTop, size, _style.weekdayHeight), Qt::AlignCenter,
                   _style.weekdayNames[i]);
    }
    QFont dayFont = font();
    dayFont.setPixelSize(_style.dayTextSize);
    const int inset = _style.cellInset;
    for (int d = 1; d <= page.cells.size(); ++d) {
        const MonthGridCell& cell = page.cells[d - 1];
        const QRectF r = cellRect(page.leading + d - 1);
        const QRectF inner = r.adjusted(inset, inset, -inset, -inset);
        p.setPen(Qt::NoPen);
        if (cell.bandColor.isValid() && cell.bandColor.alpha() > 0) {
            p.setBrush(cell.bandColor);
            p.drawPath(roundedSides(r, cell.outer.left, cell.outer.right));
        }
        if (cell.fillColor.isValid() && cell.fillColor.alpha() > 0) {
            p.setBrush(cell.fillColor);
            p.drawPath(roundedSides(inner, cell.inner.left, cell.inner.right));
        }
        if (d == 1 || cell.bold != page.cells[d - 2].bold) {
            dayFont.setWeight(cell.bold ? QFont::Bold : QFont::Normal);
            p.setFont(dayFont);
        }
        p.setPen(cell.textColor);
        p.drawText(inner, Qt::AlignCenter, QString::number(d));
    }
    p.restore();
}

void MonthGridWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    if (!isTurning()) {
        paintPage(p, _page, 0);
        if (hasFocus() && _cursor > 0) {
            p.setPen(QPen(framework::AppTheme::tokens().focusRing, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(dayRect(_cursor)).adjusted(1, 1, -1, -1), 6, 6);
        }
        return;
    }
    if (_fromShot.size() != size() * devicePixelRatioF()) _fromShot = shot(_from);
    if (_pageShot.size() != size() * devicePixelRatioF()) _pageShot = shot(_page);
    const double t = _turn.currentValue().toDouble();
    p.drawPixmap(QPointF(-_direction * t * width(), 0), _fromShot);
    p.drawPixmap(QPointF(_direction * (1 - t) * width(), 0), _pageShot);
}

QPixmap MonthGridWidget::shot(const MonthGridPage& page) const {
    QPixmap pixmap(size() * devicePixelRatioF());
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paintPage(p, page, 0);
    return pixmap;
}

void MonthGridWidget::tapDay(int dayOfMonth) {
    if (isTurning() || dayOfMonth < 1 || dayOfMonth > _page.cells.size()) return;
    if (_page.cells[dayOfMonth - 1].tappable) {
        Q_EMIT dayTapped(QDate(_page.month.year(), _page.month.month(), dayOfMonth));
    }
}

void MonthGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (isTurning()) return;
    for (int d = 1; d <= _page.cells.size(); ++d) {
        if (!dayRect(d).contains(event->position().toPoint())) continue;
        _cursor = d;
        tapDay(d);
        return;
    }
}

void MonthGridWidget::keepCursorInMonth() {
    _cursor = std::min<int>(_cursor, static_cast<int>(_page.cells.size()));
}

void MonthGridWidget::keyPressEvent(QKeyEvent* event) {
    const int days = static_cast<int>(_page.cells.size());
    if (framework::isActivationKey(*event)) {
        if (!event->isAutoRepeat()) tapDay(_cursor);
        return;
    }
    int step = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            step = -1;
            break;
        case Qt::Key_Right:
            step = 1;
            break;
        case Qt::Key_Up:
            step = -7;
            break;
        case Qt::Key_Down:
            step = 7;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    if (days == 0) return;
    _cursor = std::clamp(_cursor + step, 1, days);
    update();
}

void MonthGridWidget::focusInEvent(QFocusEvent* event) {
    if (_cursor == 0 && !_page.cells.isEmpty()) {
        const auto filled = std::find_if(_page.cells.begin(), _page.cells.end(), [](const auto& c) {
            return c.fillColor.isValid() && c.fillColor.alpha() > 0;
        });
        _cursor =
            filled == _page.cells.end() ? 1 : static_cast<int>(filled - _page.cells.begin()) + 1;
    }
    update();
    QWidget::focusInEvent(event);
}

void MonthGridWidget::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace widgets
