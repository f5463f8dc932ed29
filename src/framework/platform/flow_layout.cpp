#include "framework/platform/flow_layout.h"

#include <QWidget>

namespace framework {

FlowLayout::FlowLayout(double spacing, double runSpacing, QWidget* parent)
    : QLayout(parent), _spacing(spacing), _runSpacing(runSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { _items.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= _items.size()) return nullptr;
    return _items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    return arrange(QRect(0, 0, width - m.left() - m.right(), 0), false) + m.top() + m.bottom();
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : _items) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : _items) {
        width += item->sizeHint().width() + int(_spacing);
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {qMax(0, width - int(_spacing)) + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

QSize FlowLayout::itemSize(const QLayoutItem* item, int available) const {
    QSize hint = item->sizeHint();
    // An item wider than the run wraps inside itself when it can.
    if (available > 0 && hint.width() > available) {
        hint.setWidth(available);
        if (item->hasHeightForWidth()) hint.setHeight(item->heightForWidth(available));
    }
    return hint;
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const int spacing = qRound(_spacing);
    const int runSpacing = qRound(_runSpacing);
    int y = rect.y();
    int start = 0;
    while (start < _items.size()) {
        // Gather one run.
        int end = start;
        int runWidth = 0;
        int runHeight = 0;
        while (end < _items.size()) {
            const QSize hint = itemSize(_items[end], rect.width());
            const int next = runWidth + (end > start ? spacing : 0) + hint.width();
            if (end > start && next > rect.width()) break;
            runWidth = next;
            runHeight = qMax(runHeight, hint.height());
            ++end;
        }
        if (apply) {
            int x = rect.x();
            if (_runAlignment & Qt::AlignHCenter) x += qMax(0, (rect.width() - runWidth) / 2);
            for (int i = start; i < end; ++i) {
                const QSize hint = itemSize(_items[i], rect.width());
                const int top =
                    _runAlignment & Qt::AlignTop ? y : y + (runHeight - hint.height()) / 2;
                _items[i]->setGeometry(QRect(QPoint(x, top), hint));
                x += hint.width() + spacing;
            }
        }
        y += runHeight + runSpacing;
        start = end;
    }
    return _items.isEmpty() ? 0 : y - runSpacing - rect.y();
}

}  // namespace framework
