#include "widgets/date/picker/quick_selector_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "framework/platform/picker_keys.h"
#include "framework/theme/app_theme.h"
#include "widgets/date/picker/calendar_theme.h"

namespace widgets {

QuickSelectorWidget::QuickSelectorWidget(
    QList<QuickDateRange> ranges, std::function<void(const std::optional<DateRange>&)> onSelect,
    QWidget* parent)
    : QWidget(parent), _ranges(std::move(ranges)), _onSelect(std::move(onSelect)) {
    setFocusPolicy(Qt::StrongFocus);
}

void QuickSelectorWidget::setRanges(QList<QuickDateRange> ranges) {
    _ranges = std::move(ranges);
    _cursor = std::min<int>(_cursor, static_cast<int>(_ranges.size()) - 1);
    updateGeometry();
    update();
}

void QuickSelectorWidget::setSelected(std::optional<DateRange> selected) {
    _selected = std::move(selected);
    update();
}

int QuickSelectorWidget::markedRow() const {
    if (!_selected) return -1;
    for (int i = 0; i < _ranges.size(); ++i) {
        if (_ranges[i].dateRange == *_selected) return i;
    }
    return -1;
}

QSize QuickSelectorWidget::sizeHint() const {
    return {200, static_cast<int>(_ranges.size()) * rowHeight};
}

void QuickSelectorWidget::paintEvent(QPaintEvent*) {
    const CalendarTheme& theme = CalendarTheme::standard();
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(theme.presetTextSize);
    p.setFont(f);
    const int marked = markedRow();
    for (int i = 0; i < _ranges.size(); ++i) {
        const QRect row(0, i * rowHeight, width(), rowHeight);
        if (i == marked) {
            p.fillRect(QRect(row.left() + 8, row.center().y() - 10, 4, 20),
                       framework::AppTheme::tokens().scheme.primary);
        }
        p.setPen(theme.presetTextColor);
        p.drawText(row.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, _ranges[i].label);
    }
    if (hasFocus() && _cursor >= 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(framework::AppTheme::tokens().focusRing, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(2, _cursor * rowHeight + 2, width() - 4, rowHeight - 4), 6, 6);
    }
}

void QuickSelectorWidget::mouseReleaseEvent(QMouseEvent* event) {
    const int row = static_cast<int>(event->position().y()) / rowHeight;
    if (row < 0 || row >= _ranges.size() || !_onSelect) return;
    _cursor = row;
    _onSelect(_ranges[row].dateRange);
}

void QuickSelectorWidget::keyPressEvent(QKeyEvent* event) {
    if (framework::isActivationKey(*event)) {
        if (!event->isAutoRepeat() && _cursor >= 0 && _onSelect) {
            _onSelect(_ranges[_cursor].dateRange);
        }
        return;
    }
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (_ranges.isEmpty()) return;
    _cursor = std::clamp(_cursor + (event->key() == Qt::Key_Down ? 1 : -1), 0,
                         static_cast<int>(_ranges.size()) - 1);
    update();
}

void QuickSelectorWidget::focusInEvent(QFocusEvent* event) {
    if (_cursor < 0 && !_ranges.isEmpty()) _cursor = std::max(markedRow(), 0);
    update();
    QWidget::focusInEvent(event);
}

void QuickSelectorWidget::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace widgets
