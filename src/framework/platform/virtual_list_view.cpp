#include "framework/platform/virtual_list_view.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "framework/platform/list_scroll_bar.h"
#include "framework/platform/virtual_list_delegate.h"

namespace framework {

namespace {

// Layout passes per call: measuring rows moves the window, which may bring in further rows.
constexpr int kMaxMeasurePasses = 4;

}  // namespace

VirtualListView::VirtualListView(QWidget* parent)
    : QAbstractScrollArea(parent), _poolHolder(new QWidget(this)) {
    setVerticalScrollBar(new ListScrollBar(Qt::Vertical, this));
    _follower = new EndFollower(verticalScrollBar(), this);
    _poolHolder->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    viewport()->installEventFilter(this);
    verticalScrollBar()->setSingleStep(40);
}

VirtualListView::~VirtualListView() = default;

void VirtualListView::setDelegate(VirtualListDelegate* delegate) {
    releaseAll();
    for (auto& pool : _pools) qDeleteAll(pool);
    _pools.clear();
    _delegate = delegate;
    onModelReset();
}

void VirtualListView::setModel(QAbstractItemModel* model) {
    for (const auto& c : _modelConnections) disconnect(c);
    _modelConnections.clear();
    _model = model;
    if (model) {
        _modelConnections = {
            connect(model, &QAbstractItemModel::rowsInserted, this,
                    &VirtualListView::onRowsInserted),
            connect(model, &QAbstractItemModel::rowsRemoved, this, &VirtualListView::onRowsRemoved),
            connect(model, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex& a, const QModelIndex& b) { onDataChanged(a, b); }),
            connect(model, &QAbstractItemModel::modelReset, this, &VirtualListView::onModelReset),
            connect(model, &QAbstractItemModel::rowsMoved, this, &VirtualListView::onModelReset),
            connect(model, &QAbstractItemModel::layoutChanged, this,
                    &VirtualListView::onModelReset),
        };
    }
    onModelReset();
}

void VirtualListView::setBottomInset(int pixels) {
    if (_bottomInset == pixels) return;
    _bottomInset = pixels;
    scheduleLayout();
}

void VirtualListView::addOverlay(QWidget* overlay) {
    if (overlay->parentWidget() != viewport()) overlay->setParent(viewport());
    overlay->raise();
    if (!_overlays.contains(overlay)) _overlays.append(overlay);
}

QList<QWidget*> VirtualListView::overlays() {
    if (_overlays.isEmpty()) return {};
    _overlays.removeIf([this](const QPointer<QWidget>& overlay) {
        return !overlay || overlay->parentWidget() != viewport();
    });
    QList<QWidget*> stacked;
    for (QObject* child : viewport()->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && _overlays.contains(widget))
            stacked.append(widget);
    }
    return stacked;
}

QWidget* VirtualListView::liveWidget(const QString& key) const {
    const auto it = _live.constFind(key);
    return it == _live.constEnd() ? nullptr : it->widget;
}

void VirtualListView::saveViewState() {
    if (!_delegate) return;
    for (int r = _first; r <= _last && r < rowCount(); ++r) {
        const auto it = _live.constFind(_rows[r].key);
        if (it == _live.constEnd()) continue;
        // Releasing writes the state; binding again restores the widget as it was.
        QVariantHash& state = _state[it.key()];
        _delegate->releaseWidget(it->widget, state);
        _delegate->bindWidget(it->widget, _model->index(r, 0), state);
    }
}

VirtualListView::Row VirtualListView::readRow(int row, int* height) const {
    const QModelIndex index = _model->index(row, 0);
    Row r;
    r.key = index.data(KeyRole).toString();
    r.revision = index.data(RevisionRole).toULongLong();
    r.kind = index.data(KindRole).toInt();
    const auto cached = _cache.constFind(r.key);
    if (cached != _cache.constEnd() && cached->revision == r.revision && cached->width > 0) {
        if (cached->width == _width) {
            r.measured = true;
            *height = cached->height;
            return r;
        }
        // The content is known at another width: its height scales inversely with the width.
        *height = static_cast<int>(qint64(cached->height) * cached->width / qMax(1, _width));
        return r;
    }
    *height = _delegate ? qMax(0, _delegate->estimateHeight(index, _width)) : 0;
    return r;
}

void VirtualListView::onRowsInserted(const QModelIndex& parent, int first, int last) {
    if (parent.isValid() || !_delegate) return;
    QList<Row> rows;
    QList<int> heights;
    for (int i = first; i <= last; ++i) {
        int h = 0;
        rows.append(readRow(i, &h));
        heights.append(h);
    }
    for (int k = 0; k < rows.size(); ++k) _rows.insert(first + k, rows[k]);
    _heights.insert(first, heights);
    scheduleLayout();
}

void VirtualListView::onRowsRemoved(const QModelIndex& parent, int first, int last) {
    if (parent.isValid() || !_delegate) return;
    for (int i = first; i <= last; ++i) {
        release(_rows[i].key);
        _cache.remove(_rows[i].key);
    }
    _rows.remove(first, last - first + 1);
    _heights.remove(first, last - first + 1);
    scheduleLayout();
}

void VirtualListView::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (!_delegate || topLeft.parent().isValid()) return;
    for (int i = topLeft.row(); i <= bottomRight.row() && i < rowCount(); ++i) {
        int h = 0;
        const Row fresh = readRow(i, &h);
        if (fresh.key != _rows[i].key || fresh.kind != _rows[i].kind) release(_rows[i].key);
        if (fresh.key == _rows[i].key && fresh.revision == _rows[i].revision &&
            fresh.kind == _rows[i].kind) {
            continue;
        }
        // Until it is measured again, a changed row keeps its old height (a growing answer
        // changes little per frame).
        const bool sameItem = fresh.key == _rows[i].key;
        _rows[i] = fresh;
        if (!fresh.measured && sameItem) h = _heights.value(i);
        _heights.set(i, h);
    }
    scheduleLayout();
}

void VirtualListView::onModelReset() {
    releaseAll();
    _rows.clear();
    QList<int> heights;
    QHash<QString, CachedHeight> keptCache;
    QHash<QString, QVariantHash> keptState;
    if (_model && _delegate) {
        const int n = _model->rowCount();
        _rows.reserve(n);
        heights.reserve(n);
        for (int i = 0; i < n; ++i) {
            int h = 0;
            _rows.append(readRow(i, &h));
            heights.append(h);
            const QString& key = _rows.last().key;
            if (const auto c = _cache.constFind(key); c != _cache.constEnd())
                keptCache.insert(key, *c);
            if (const auto s = _state.constFind(key); s != _state.constEnd())
                keptState.insert(key, *s);
        }
    }
    // Keys that are gone take their heights and state with them.
    _cache = std::move(keptCache);
    _state = std::move(keptState);
    _heights.assign(heights);
    _anchorKey.clear();
    scheduleLayout();
}

void VirtualListView::scheduleLayout() {
    if (_layoutPending) return;
    _layoutPending = true;
    QTimer::singleShot(0, this, [this] {
        if (_layoutPending) doLayout();
    });
}

void VirtualListView::relayout() { doLayout(); }

void VirtualListView::scrollToRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    doLayout();
    verticalScrollBar()->setValue(static_cast<int>(rowTop(row)));
}

void VirtualListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const int width = viewport()->width();
    if (width != _width) {
        const int old = _width;
        _width = width;
        applyWidthChange(old, width);
    }
    doLayout();
}

void VirtualListView::applyWidthChange(int oldWidth, int newWidth) {
    if (newWidth <= 0) return;
    if (oldWidth <= 0) {
        // Estimates made before the view had a width are no guide: make them again.
        QList<int> heights;
        heights.reserve(rowCount());
        for (int i = 0; i < rowCount(); ++i) {
            int h = 0;
            _rows[i] = readRow(i, &h);
            heights.append(h);
        }
        _heights.assign(heights);
        return;
    }
    QList<int> heights;
    heights.reserve(rowCount());
    for (int i = 0; i < rowCount(); ++i) {
        int h = _heights.value(i);
        const auto cached = _cache.constFind(_rows[i].key);
        if (cached != _cache.constEnd() && cached->width == newWidth &&
            cached->revision == _rows[i].revision) {
            _rows[i].measured = true;
            h = cached->height;
        } else {
            _rows[i].measured = false;
            h = static_cast<int>(qint64(h) * oldWidth / newWidth);
        }
        heights.append(h);
    }
    _heights.assign(heights);
}

void VirtualListView::scrollContentsBy(int, int dy) {
    // The layout places its rows itself (an anchored row keeps its place on screen).
    if (_inLayout) return;
    // What stays in view is moved, not painted again: the viewport's pixels and its live
    // widgets shift together, and only the strip that comes into view is painted. Qt moves
    // no pixels while any of them wait to be painted again (a row that grew in this frame
    // left its new strip so), and would paint the whole viewport instead: what waits is
    // painted first, where it is, unless the scroll leaves nothing of it in view.
    if (qAbs(dy) < viewport()->height())
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
    shiftContents(dy);
    // The user (or the program) moved the list: what is at the top now is what stays put.
    captureAnchor();
    doLayout();
}

void VirtualListView::shiftContents(int dy) {
    // A hidden viewport moves neither pixels nor children (positionLive() places the rows).
    if (!viewport()->isVisible()) return;
    viewport()->scroll(0, dy);
    // The overlays go back where they were; what they covered is painted again around them.
    for (QWidget* overlay : overlays()) overlay->move(overlay->x(), overlay->y() - dy);
}

void VirtualListView::captureAnchor() {
    const int value = verticalScrollBar()->value();
    const int top = rowCount() > 0 ? rowAtOffset(value) : -1;
    if (top < 0) {
        _anchorKey.clear();
        return;
    }
    _anchorRow = top;
    _anchorKey = _rows[top].key;
    _anchorDelta = rowTop(top) - value;
}

bool VirtualListView::eventFilter(QObject* watched, QEvent* event) {
    // A live widget that changed its own size (an expansion) asks its parent, the viewport.
    if (watched == viewport() && event->type() == QEvent::LayoutRequest) {
        for (int r = _first; r <= _last && r < rowCount(); ++r) {
            if (_live.contains(_rows[r].key)) _rows[r].measured = false;
        }
        scheduleLayout();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

int VirtualListView::measure(int row, QWidget* widget) {
    const int h = qMax(0, _delegate->measureHeight(widget, _width));
    _rows[row].measured = true;
    _cache.insert(_rows[row].key, CachedHeight{_rows[row].revision, _width, h});
    _heights.set(row, h);
    return h;
}

QWidget* VirtualListView::ensureLive(int row) {
    const Row& r = _rows[row];
    auto it = _live.find(r.key);
    if (it != _live.end()) {
        if (it->boundRevision != r.revision) {
            _delegate->bindWidget(it->widget, _model->index(row, 0), _state[r.key]);
            it->boundRevision = r.revision;
        }
        return it->widget;
    }
    QList<QWidget*>& pool = _pools[r.kind];
    QWidget* widget =
        pool.isEmpty() ? _delegate->createWidget(r.kind, viewport()) : pool.takeLast();
    widget->setParent(viewport());
    if (const QList<QWidget*> over = overlays(); !over.isEmpty()) widget->stackUnder(over.first());
    _delegate->bindWidget(widget, _model->index(row, 0), _state[r.key]);
    _live.insert(r.key, Live{widget, r.kind, r.revision});
    // Shown where its row is, not where it was released: showing it there would paint that
    // place for nothing.
    widget->setGeometry(0, static_cast<int>(rowTop(row) - verticalScrollBar()->value()), _width,
                        rowHeight(row));
    widget->show();
    return widget;
}

void VirtualListView::release(const QString& key) {
    const auto it = _live.find(key);
    if (it == _live.end()) return;
    _delegate->releaseWidget(it->widget, _state[key]);
    if (_state[key].isEmpty()) _state.remove(key);
    it->widget->hide();
    it->widget->setParent(_poolHolder);
    _pools[it->kind].append(it->widget);
    _live.erase(it);
}

void VirtualListView::releaseAll() {
    const QList<QString> keys = _live.keys();
    for (const QString& key : keys) release(key);
}

void VirtualListView::doLayout() {
    _layoutPending = false;
    if (_inLayout || !_model || !_delegate) return;
    _inLayout = true;
    QScrollBar* bar = verticalScrollBar();
    const int screen = qMax(1, viewport()->height());
    const bool following = _follower->isFollowing();
    const int oldMaximum = bar->maximum();
    const int oldValue = bar->value();

    // The anchor row, found again by key when rows came or went before it.
    int anchorRow = -1;
    if (!following && !_anchorKey.isEmpty()) {
        if (_anchorRow < rowCount() && _rows[_anchorRow].key == _anchorKey) {
            anchorRow = _anchorRow;
        } else {
            for (int r = 0; r < rowCount(); ++r) {
                if (_rows[r].key == _anchorKey) {
                    anchorRow = r;
                    break;
                }
            }
        }
    }
    const auto wantedValue = [&]() -> qint64 {
        if (anchorRow >= 0) return rowTop(anchorRow) - _anchorDelta;
        return bar->value();
    };

    int first = 0;
    int last = -1;
    for (int pass = 0; pass < kMaxMeasurePasses && rowCount() > 0; ++pass) {
        const qint64 maxValue = qMax<qint64>(0, contentHeight() - screen);
        const qint64 value = std::clamp<qint64>(wantedValue(), 0, maxValue);
        first = rowAtOffset(value - screen);
        last = rowAtOffset(value + 2 * qint64(screen));
        bool changed = false;
        for (int r = first; r <= last; ++r) {
            QWidget* widget = ensureLive(r);
            if (_rows[r].measured) continue;
            const int before = _heights.value(r);
            changed |= measure(r, widget) != before;
        }
        if (!changed) break;
    }

    // Rows that left the window go back to their pools. Every row of the window is live now and
    // keys are unique, so there are none unless more widgets are live than the window holds.
    if (_live.size() > last - first + 1) {
        QSet<QString> window;
        for (int r = first; r <= last; ++r) window.insert(_rows[r].key);
        QList<QString> gone;
        for (auto it = _live.cbegin(); it != _live.cend(); ++it) {
            if (!window.contains(it.key())) gone.append(it.key());
        }
        for (const QString& key : gone) release(key);
    }
    _first = first;
    _last = last;

    updateRange();
    if (anchorRow >= 0) {
        bar->setValue(static_cast<int>(wantedValue()));
    } else if (bar->value() != oldValue) {
        // The list shrank under a view at its end: what stands above the rows that changed moves
        // down as a whole, so its pixels move with it and positionLive() moves only the rest
        // (moving each row on its own would paint the whole viewport again).
        shiftContents(oldValue - bar->value());
    }
    positionLive();

    captureAnchor();
    _inLayout = false;
    if (following && bar->maximum() > oldMaximum) _follower->scheduleScrollToEnd();
    Q_EMIT laidOut();
}

void VirtualListView::updateRange() {
    QScrollBar* bar = verticalScrollBar();
    const int screen = viewport()->height();
    const qint64 maxValue = qMax<qint64>(0, contentHeight() - screen);
    if (bar->pageStep() != screen) bar->setPageStep(screen);
    bar->setRange(0, static_cast<int>(qMin<qint64>(maxValue, INT_MAX)));
}

void VirtualListView::positionLive() {
    const qint64 value = verticalScrollBar()->value();
    for (int r = _first; r <= _last && r < rowCount(); ++r) {
        const auto it = _live.constFind(_rows[r].key);
        if (it == _live.constEnd()) continue;
        const QRect place(0, static_cast<int>(rowTop(r) - value), _width, rowHeight(r));
        if (it->widget->geometry() != place) it->widget->setGeometry(place);
    }
}

}  // namespace framework
