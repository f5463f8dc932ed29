#include "framework/platform/virtual_masonry_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "framework/platform/list_scroll_bar.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/suspended_updates.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"

namespace framework {

namespace {

// Layout passes per call: measuring items moves the others, which may bring in further items.
constexpr int kMasonryMeasurePasses = 4;

bool takesTabFocus(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() &&
           widget->isVisible();
}

}  // namespace

VirtualMasonryGrid::VirtualMasonryGrid(int maxColumnWidth, int spacing, QWidget* parent)
    : QAbstractScrollArea(parent),
      _maxColumnWidth(qMax(1, maxColumnWidth)),
      _spacing(qMax(0, spacing)) {
    setVerticalScrollBar(new ListScrollBar(Qt::Vertical, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // As a QScrollArea's: what lies behind the grid shows between its cards.
    viewport()->setBackgroundRole(QPalette::NoRole);
    // A stop of its own, so Tab from outside comes in at the first item.
    setFocusPolicy(Qt::TabFocus);
    verticalScrollBar()->setSingleStep(40);
    viewport()->installEventFilter(this);
}

VirtualMasonryGrid::~VirtualMasonryGrid() = default;

void VirtualMasonryGrid::setDelegate(VirtualListDelegate* delegate) {
    _widgets.clear(_delegate);
    _cache.clear();
    _delegate = delegate;
    resync();
}

void VirtualMasonryGrid::setModel(QAbstractItemModel* model) {
    for (const auto& c : _modelConnections) disconnect(c);
    _modelConnections.clear();
    _model = model;
    if (model) {
        const auto whole = [this] { resync(); };
        _modelConnections = {
            connect(model, &QAbstractItemModel::rowsInserted, this, whole),
            connect(model, &QAbstractItemModel::rowsRemoved, this, whole),
            connect(model, &QAbstractItemModel::rowsMoved, this, whole),
            connect(model, &QAbstractItemModel::modelReset, this, whole),
            connect(model, &QAbstractItemModel::layoutChanged, this, whole),
            connect(model, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex& a, const QModelIndex& b) { onDataChanged(a, b); }),
        };
    }
    resync();
}

QRect VirtualMasonryGrid::itemRect(int item) const {
    const Item& it = _items[item];
    return {it.column * (_columnWidth + _spacing), static_cast<int>(it.top), _columnWidth,
            it.height};
}

qint64 VirtualMasonryGrid::contentHeight() const {
    qint64 tallest = 0;
    for (qint64 h : _columnHeights) tallest = qMax(tallest, h);
    return tallest;
}

QWidget* VirtualMasonryGrid::liveWidget(const QString& key) const {
    return _widgets.liveWidget(key);
}

QList<QWidget*> VirtualMasonryGrid::liveWidgets() const {
    QList<int> items;
    for (auto it = _widgets.live().cbegin(); it != _widgets.live().cend(); ++it)
        items.append(_index.value(it.key()));
    std::sort(items.begin(), items.end());
    QList<QWidget*> out;
    for (int item : items) out.append(_widgets.live().value(_items[item].key).widget);
    return out;
}

int VirtualMasonryGrid::itemOfWidget(const QWidget* widget) const {
    while (widget && widget->parentWidget() != viewport()) widget = widget->parentWidget();
    if (!widget) return -1;
    for (auto it = _widgets.live().cbegin(); it != _widgets.live().cend(); ++it) {
        if (it->widget == widget) return _index.value(it.key(), -1);
    }
    return -1;
}

int VirtualMasonryGrid::heightOf(const Item& item, int row) const {
    const auto cached = _cache.constFind(item.key);
    // A height known at another width is a better guess than the estimate: cards keep theirs.
    if (cached != _cache.constEnd() && cached->revision == item.revision) return cached->height;
    if (!_delegate || !_model) return 0;
    return qMax(0, _delegate->estimateHeight(_model->index(row, 0), _columnWidth));
}

VirtualMasonryGrid::Item VirtualMasonryGrid::readItem(int row) const {
    const QModelIndex index = _model->index(row, 0);
    Item item;
    item.key = index.data(VirtualListView::KeyRole).toString();
    item.revision = index.data(VirtualListView::RevisionRole).toULongLong();
    item.kind = index.data(VirtualListView::KindRole).toInt();
    const auto cached = _cache.constFind(item.key);
    item.measured = cached != _cache.constEnd() && cached->revision == item.revision &&
                    cached->width == _columnWidth;
    item.height = heightOf(item, row);
    return item;
}

void VirtualMasonryGrid::resync() {
    _items.clear();
    _index.clear();
    if (_model && _delegate) {
        const int n = _model->rowCount();
        _items.reserve(n);
        _index.reserve(n);
        for (int row = 0; row < n; ++row) {
            _items.append(readItem(row));
            _index.insert(_items.last().key, row);
        }
    }
    // Widgets of items that left go back to their pools; the others stay bound.
    QList<QString> gone;
    for (auto it = _widgets.live().cbegin(); it != _widgets.live().cend(); ++it) {
        const int item = _index.value(it.key(), -1);
        if (item < 0 || _items[item].kind != it->kind) gone.append(it.key());
    }
    for (const QString& key : gone) release(key);
    for (auto it = _widgets.states().begin(); it != _widgets.states().end();) {
        it = _index.contains(it.key()) ? std::next(it) : _widgets.states().erase(it);
    }
    place();
    scheduleLayout();
}

void VirtualMasonryGrid::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (!_delegate || topLeft.parent().isValid()) return;
    for (int row = topLeft.row(); row <= bottomRight.row() && row < itemCount(); ++row) {
        Item fresh = readItem(row);
        Item& old = _items[row];
        if (fresh.key != old.key) return resync();
        if (fresh.revision == old.revision && fresh.kind == old.kind) continue;
        if (fresh.kind != old.kind) release(old.key);
        // Until it is measured again, the item keeps its height.
        if (!fresh.measured) fresh.height = old.height;
        old = fresh;
    }
    place();
    scheduleLayout();
}

bool VirtualMasonryGrid::eventFilter(QObject* watched, QEvent* event) {
    // A live widget that changed its own size (an expansion) asks its parent, the viewport.
    if (watched == viewport() && event->type() == QEvent::LayoutRequest) {
        for (auto it = _widgets.live().cbegin(); it != _widgets.live().cend(); ++it) {
            const int item = _index.value(it.key(), -1);
            if (item >= 0) _items[item].measured = false;
        }
        scheduleLayout();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void VirtualMasonryGrid::scheduleLayout() {
    if (_layoutPending) return;
    _layoutPending = true;
    QTimer::singleShot(0, this, [this] {
        if (_layoutPending) doLayout();
    });
}

void VirtualMasonryGrid::relayout() { doLayout(); }

void VirtualMasonryGrid::updateColumns() {
    const int width = viewport()->width();
    const int columns = MasonryGrid::columnsFor(width, _maxColumnWidth, _spacing);
    const int columnWidth = qMax(1, (width - (columns - 1) * _spacing) / columns);
    if (columns == _columns && columnWidth == _columnWidth) return;
    _columns = columns;
    _columnWidth = columnWidth;
    for (int row = 0; row < itemCount(); ++row) {
        Item& item = _items[row];
        const auto cached = _cache.constFind(item.key);
        item.measured = cached != _cache.constEnd() && cached->revision == item.revision &&
                        cached->width == _columnWidth;
        item.height = heightOf(item, row);
    }
}

void VirtualMasonryGrid::place() {
    _columnItems = QList<QList<int>>(_columns);
    _columnHeights = QList<qint64>(_columns, 0);
    for (int row = 0; row < itemCount(); ++row) {
        const int column =
            static_cast<int>(std::min_element(_columnHeights.cbegin(), _columnHeights.cend()) -
                             _columnHeights.cbegin());
        Item& item = _items[row];
        qint64& foot = _columnHeights[column];
        item.column = column;
        item.top = foot + (foot > 0 ? _spacing : 0);
        foot = item.top + item.height;
        _columnItems[column].append(row);
    }
}

QList<int> VirtualMasonryGrid::itemsBetween(qint64 from, qint64 to) const {
    QList<int> out;
    for (const QList<int>& column : _columnItems) {
        // Tops and feet grow down a column: the first item whose foot reaches `from`.
        auto it = std::partition_point(column.cbegin(), column.cend(), [&](int row) {
            return _items[row].top + _items[row].height < from;
        });
        for (; it != column.cend() && _items[*it].top <= to; ++it) out.append(*it);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void VirtualMasonryGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (updatesSuspendedForResize(viewport())) {
        scheduleLayout();
        return;
    }
    doLayout();
}

void VirtualMasonryGrid::scrollContentsBy(int, int) {
    // The layout places its items itself (an anchored item keeps its place on screen).
    if (_inLayout) return;
    captureAnchor();
    doLayout();
}

void VirtualMasonryGrid::captureAnchor() {
    _anchorKey.clear();
    const qint64 value = verticalScrollBar()->value();
    // At the top the grid stays at its top.
    if (value <= 0) return;
    const QList<int> items = itemsBetween(value, value);
    if (items.isEmpty()) return;
    const Item& item = _items[items.first()];
    _anchorKey = item.key;
    _anchorDelta = item.top - value;
}

QWidget* VirtualMasonryGrid::focusedLive() const {
    QWidget* focus = QApplication::focusWidget();
    const int item = focus ? itemOfWidget(focus) : -1;
    return item < 0 ? nullptr : liveWidget(_items[item].key);
}

void VirtualMasonryGrid::doLayout() {
    _layoutPending = false;
    if (_inLayout || !_model || !_delegate) return;
    _inLayout = true;
    QScrollBar* bar = verticalScrollBar();
    const int screen = qMax(1, viewport()->height());
    const int oldValue = bar->value();
    updateColumns();

    const auto wantedValue = [&]() -> qint64 {
        const int anchor = _anchorKey.isEmpty() ? -1 : itemOfKey(_anchorKey);
        const qint64 value = anchor >= 0 ? _items[anchor].top - _anchorDelta : oldValue;
        return std::clamp<qint64>(value, 0, qMax<qint64>(0, contentHeight() - screen));
    };

    QList<int> window;
    qint64 value = 0;
    for (int pass = 0; pass < kMasonryMeasurePasses; ++pass) {
        place();
        value = wantedValue();
        window = itemsBetween(value - screen / 4, value + screen + screen / 4);
        bool changed = false;
        for (int row : window) {
            QWidget* widget = ensureLive(row);
            Item& item = _items[row];
            if (item.measured) continue;
            const int h = qMax(0, _delegate->measureHeight(widget, _columnWidth));
            item.measured = true;
            _cache.insert(item.key, CachedHeight{item.revision, _columnWidth, h});
            changed |= h != item.height;
            item.height = h;
        }
        if (!changed) break;
    }
    place();
    value = wantedValue();

    // Items that left the window go back to their pools, but the one holding the focus.
    if (_widgets.live().size() > window.size()) {
        QSet<QString> keep;
        for (int row : window) keep.insert(_items[row].key);
        const QWidget* focused = focusedLive();
        QList<QString> gone;
        for (auto it = _widgets.live().cbegin(); it != _widgets.live().cend(); ++it) {
            if (!keep.contains(it.key()) && it->widget != focused) gone.append(it.key());
        }
        for (const QString& key : gone) release(key);
    }

    updateRange();
    bar->setValue(static_cast<int>(value));
    positionLive();
    captureAnchor();
    _inLayout = false;
    Q_EMIT laidOut();
}

void VirtualMasonryGrid::updateRange() {
    QScrollBar* bar = verticalScrollBar();
    const int screen = viewport()->height();
    const qint64 maxValue = qMax<qint64>(0, contentHeight() - screen);
    if (bar->pageStep() != screen) bar->setPageStep(screen);
    bar->setRange(0, static_cast<int>(qMin<qint64>(maxValue, INT_MAX)));
}

void VirtualMasonryGrid::positionLive() {
    const int value = verticalScrollBar()->value();
    for (auto it = _widgets.live().cbegin(); it != _widgets.live().cend(); ++it) {
        const QRect place = itemRect(_index.value(it.key())).translated(0, -value);
        if (it->widget->geometry() != place) it->widget->setGeometry(place);
    }
}

QWidget* VirtualMasonryGrid::ensureLive(int row) {
    const Item& item = _items[row];
    bool fresh = false;
    QWidget* widget = _widgets.acquire(*_delegate, item.key, item.kind, item.revision,
                                       _model->index(row, 0), viewport(), fresh);
    if (fresh) {
        // Shown where its item is, not where it was released.
        widget->setGeometry(itemRect(row).translated(0, -verticalScrollBar()->value()));
        widget->show();
    }
    return widget;
}

// Pooled widgets wait hidden in the viewport: moving them to another parent and back costs more
// than the whole layout (the grid places each live widget itself, so no scroll moves them).
void VirtualMasonryGrid::release(const QString& key) {
    if (_delegate) _widgets.release(*_delegate, key);
}

void VirtualMasonryGrid::releaseAll() {
    if (_delegate) _widgets.releaseAll(*_delegate);
}

void VirtualMasonryGrid::scrollToItem(int item) {
    if (item < 0 || item >= itemCount()) return;
    doLayout();
    const QRect place = itemRect(item);
    QScrollBar* bar = verticalScrollBar();
    const int screen = viewport()->height();
    int value = bar->value();
    if (place.top() < value || place.height() > screen) {
        value = place.top();
    } else if (place.bottom() >= value + screen) {
        value = place.bottom() + 1 - screen;
    }
    if (value != bar->value()) bar->setValue(value);
    // Measuring the item may have moved it: once more from where it is now.
    const QRect measured = itemRect(item);
    if (measured != place) {
        if (measured.top() < bar->value() || measured.height() > screen) {
            bar->setValue(measured.top());
        } else if (measured.bottom() >= bar->value() + screen) {
            bar->setValue(measured.bottom() + 1 - screen);
        }
    }
}

QList<QWidget*> VirtualMasonryGrid::tabStops(QWidget* card) {
    QList<QWidget*> out;
    if (takesTabFocus(card)) out.append(card);
    for (QWidget* w = card->nextInFocusChain(); w != card && card->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if (takesTabFocus(w)) out.append(w);
    }
    return out;
}

bool VirtualMasonryGrid::focusItemFrom(int item, bool forward) {
    for (int row = item; row >= 0 && row < itemCount(); row += forward ? 1 : -1) {
        scrollToItem(row);
        QWidget* card = liveWidget(_items[row].key);
        if (!card) continue;
        const QList<QWidget*> stops = tabStops(card);
        if (stops.isEmpty()) continue;
        QWidget* target = forward ? stops.first() : stops.last();
        target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool VirtualMasonryGrid::leaveGrid(bool forward) {
    // From the grid's own place in the chain: cards made later stand at its end.
    QWidget* from = this;
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain();
         w && w != from; w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w == this || isAncestorOf(w) || !takesTabFocus(w) || w->window() != window()) continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool VirtualMasonryGrid::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    const int item = focus ? itemOfWidget(focus) : -1;
    if (item < 0) return QAbstractScrollArea::focusNextPrevChild(next);
    // Within the item's own widget first, in its focus-chain order.
    const QList<QWidget*> stops = tabStops(liveWidget(_items[item].key));
    const qsizetype at = stops.indexOf(focus);
    const qsizetype to = at + (next ? 1 : -1);
    if (at >= 0 && to >= 0 && to < stops.size()) {
        stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        scrollToItem(item);
        return true;
    }
    if (focusItemFrom(item + (next ? 1 : -1), next)) return true;
    return leaveGrid(next) || QAbstractScrollArea::focusNextPrevChild(next);
}

void VirtualMasonryGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason) {
        focusItemFrom(0, true);
    } else if (event->reason() == Qt::BacktabFocusReason) {
        focusItemFrom(itemCount() - 1, false);
    }
}

}  // namespace framework
