#include "framework/platform/virtual_list_view.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "framework/platform/list_scroll_bar.h"
#include "framework/platform/suspended_updates.h"
#include "framework/platform/tab_order.h"
#include "framework/platform/virtual_list_delegate.h"

namespace framework {

namespace {

// Layout passes per call: measuring rows moves the window, which may bring in further rows.
constexpr int kMaxMeasurePasses = 4;

// The picture of a removed row while it shrinks and fades: drawn from its top, clipped by its
// own height.
class RowGhost : public QWidget {
public:
    RowGhost(QPixmap picture, QWidget* parent) : QWidget(parent), _picture(std::move(picture)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setOpacity(double opacity) {
        _opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(_opacity);
        p.drawPixmap(0, 0, _picture);
    }

private:
    QPixmap _picture;
    double _opacity = 1;
};

}  // namespace

VirtualListView::VirtualListView(QWidget* parent)
    : QAbstractScrollArea(parent), _poolHolder(new QWidget(this)) {
    setVerticalScrollBar(new ListScrollBar(Qt::Vertical, this));
    _follower = new EndFollower(verticalScrollBar(), this);
    // A list opens at its top; a conversation that grows at its end turns following on itself.
    _follower->setFollowing(false);
    _poolHolder->hide();
    _widgets.setPoolParent(_poolHolder);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    viewport()->installEventFilter(this);
    verticalScrollBar()->setSingleStep(40);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A click focuses what is under the pointer, in view already; the keyboard or the
        // program may focus a control the viewport does not show.
        if (now && viewport()->isAncestorOf(now) && QGuiApplication::mouseButtons() == Qt::NoButton)
            showFocused(now);
    });
}

VirtualListView::~VirtualListView() { dropAnimations(); }

void VirtualListView::setAlignedToBottom(bool on) {
    if (_alignedToBottom == on) return;
    _alignedToBottom = on;
    scheduleLayout();
}

int VirtualListView::leadingGap() const {
    if (!_alignedToBottom) return 0;
    return static_cast<int>(qMax<qint64>(0, viewport()->height() - contentHeight()));
}

double VirtualListView::heightFactor(const QString& key) const {
    const auto it = _growing.constFind(key);
    return it == _growing.constEnd() ? 1.0 : it->factor;
}

int VirtualListView::rowOfKey(const QString& key) const {
    for (int r = 0; r < rowCount(); ++r) {
        if (!_rows[r].ghost && _rows[r].key == key) return r;
    }
    return -1;
}

int VirtualListView::modelRowOf(int viewRow) const {
    if (_ghostCount == 0) return viewRow;
    int model = 0;
    for (int r = 0; r < viewRow; ++r) model += _rows[r].ghost ? 0 : 1;
    return model;
}

int VirtualListView::viewRowOf(int modelRow) const {
    if (_ghostCount == 0) return modelRow;
    int model = 0;
    for (int r = 0; r < rowCount(); ++r) {
        if (_rows[r].ghost) continue;
        if (model == modelRow) return r;
        ++model;
    }
    return rowCount();
}

int VirtualListView::viewInsertPosition(int modelRow) const {
    // After the ghosts that stand before the row now at that place.
    return viewRowOf(modelRow);
}

int VirtualListView::fullHeightOf(int viewRow) const {
    const Row& row = _rows[viewRow];
    if (row.ghost) return _ghosts.value(row.key).fullHeight;
    const auto cached = _cache.constFind(row.key);
    if (cached != _cache.constEnd() && cached->width == _width && cached->revision == row.revision)
        return cached->height;
    const double factor = heightFactor(row.key);
    return factor > 0 ? qRound(_heights.value(viewRow) / factor) : _heights.value(viewRow);
}

void VirtualListView::startGrowing(const QString& key) {
    Animated& item = _growing[key];
    if (item.animation) return;
    item.factor = 0;
    item.animation = new QVariantAnimation(this);
    item.animation->setDuration(kRowAnimationMs);
    item.animation->setStartValue(0.0);
    item.animation->setEndValue(1.0);
    connect(item.animation, &QVariantAnimation::valueChanged, this,
            [this, key](const QVariant& value) { stepAnimation(key, value.toDouble()); });
    connect(item.animation, &QVariantAnimation::finished, this,
            [this, key] { finishAnimation(key); });
    item.animation->start();
}

void VirtualListView::startGhost(int viewRow) {
    const Row row = _rows[viewRow];
    const int full = fullHeightOf(viewRow);
    // A row still growing shrinks from where it got to.
    double from = 1.0;
    if (const auto grown = _growing.find(row.key); grown != _growing.end()) {
        from = grown->animation ? grown->animation->currentValue().toDouble() : 1.0;
        delete grown->animation;
        _growing.erase(grown);
    }
    QPixmap picture;
    if (QWidget* live = liveWidget(row.key)) picture = live->grab(QRect(0, 0, live->width(), full));
    release(row.key);
    _cache.remove(row.key);
    const QString key = QStringLiteral("\x1fghost:%1:%2").arg(++_ghostSerial).arg(row.key);
    _rows[viewRow] = Row{key, 0, -1, true, true};
    ++_ghostCount;
    Animated& item = _ghosts[key];
    item.fullHeight = full;
    item.factor = QEasingCurve(QEasingCurve::InQuad).valueForProgress(from);
    item.ghost = new RowGhost(picture, viewport());
    if (const QList<QWidget*> over = overlays(); !over.isEmpty())
        item.ghost->stackUnder(over.first());
    item.ghost->show();
    item.animation = new QVariantAnimation(this);
    item.animation->setDuration(qMax(1, int(kRowAnimationMs * from)));
    item.animation->setStartValue(from);
    item.animation->setEndValue(0.0);
    connect(item.animation, &QVariantAnimation::valueChanged, this,
            [this, key](const QVariant& value) { stepAnimation(key, value.toDouble()); });
    connect(item.animation, &QVariantAnimation::finished, this,
            [this, key] { finishAnimation(key); });
    _heights.set(viewRow, qRound(full * item.factor));
    item.animation->start();
}

void VirtualListView::stepAnimation(const QString& key, double linear) {
    const bool ghost = _ghosts.contains(key);
    Animated* item = ghost ? &_ghosts[key] : _growing.contains(key) ? &_growing[key] : nullptr;
    if (!item) return;
    item->factor = ghost ? QEasingCurve(QEasingCurve::InQuad).valueForProgress(linear)
                         : QEasingCurve(QEasingCurve::OutQuad).valueForProgress(linear);
    for (int r = 0; r < rowCount(); ++r) {
        if (_rows[r].key != key || _rows[r].ghost != ghost) continue;
        const int full = ghost ? item->fullHeight : fullHeightOf(r);
        _heights.set(r, qRound(full * item->factor));
        break;
    }
    if (ghost) static_cast<RowGhost*>(item->ghost)->setOpacity(item->factor);
    scheduleLayout();
}

void VirtualListView::finishAnimation(const QString& key) {
    if (const auto ghost = _ghosts.find(key); ghost != _ghosts.end()) {
        ghost->animation->deleteLater();
        delete ghost->ghost;
        _ghosts.erase(ghost);
        for (int r = 0; r < rowCount(); ++r) {
            if (_rows[r].ghost && _rows[r].key == key) {
                _rows.remove(r);
                _heights.remove(r, 1);
                --_ghostCount;
                break;
            }
        }
    } else if (const auto grown = _growing.find(key); grown != _growing.end()) {
        grown->animation->deleteLater();
        _growing.erase(grown);
        for (int r = 0; r < rowCount(); ++r) {
            if (_rows[r].ghost || _rows[r].key != key) continue;
            _heights.set(r, fullHeightOf(r));
            if (QWidget* live = liveWidget(key)) live->clearMask();
            break;
        }
    }
    scheduleLayout();
}

void VirtualListView::dropAnimations() {
    for (auto& item : _growing) delete item.animation;
    for (auto& item : _ghosts) {
        delete item.animation;
        delete item.ghost;
    }
    _growing.clear();
    _ghosts.clear();
    if (_ghostCount > 0) {
        _rows.removeIf([](const Row& row) { return row.ghost; });
        _ghostCount = 0;
    }
}

void VirtualListView::setDelegate(VirtualListDelegate* delegate) {
    _widgets.clear(_delegate);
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

void VirtualListView::setGrowthStep(int pixels) {
    pixels = qMax(0, pixels);
    if (_growthStep == pixels) return;
    _growthStep = pixels;
    _follower->setAnimated(pixels == 0);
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

QWidget* VirtualListView::liveWidget(const QString& key) const { return _widgets.liveWidget(key); }

void VirtualListView::saveViewState() {
    if (!_delegate) return;
    for (int r = _first; r <= _last && r < rowCount(); ++r) {
        const auto it = _widgets.live().constFind(_rows[r].key);
        if (it == _widgets.live().constEnd()) continue;
        // Releasing writes the state; binding again restores the widget as it was.
        QVariantHash& state = _widgets.states()[it.key()];
        _delegate->releaseWidget(it->widget, state);
        _delegate->bindWidget(it->widget, indexOf(r), state);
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
        } else {
            // Known at another width: its height scales inversely with the width.
            *height = static_cast<int>(qint64(cached->height) * cached->width / qMax(1, _width));
        }
    } else {
        *height = _delegate ? qMax(0, _delegate->estimateHeight(index, _width)) : 0;
    }
    if (const auto grown = _growing.constFind(r.key); grown != _growing.constEnd())
        *height = qRound(*height * grown->factor);
    return r;
}

void VirtualListView::onRowsInserted(const QModelIndex& parent, int first, int last) {
    if (parent.isValid() || !_delegate) return;
    const bool grow = _animatesRows && _laidOutOnce && _width > 0;
    QList<Row> rows;
    QList<int> heights;
    for (int i = first; i <= last; ++i) {
        int h = 0;
        Row row = readRow(i, &h);
        if (grow) {
            startGrowing(row.key);
            h = 0;
        }
        rows.append(row);
        heights.append(h);
    }
    const int at = viewInsertPosition(first);
    for (int k = 0; k < rows.size(); ++k) _rows.insert(at + k, rows[k]);
    _heights.insert(at, heights);
    scheduleLayout();
}

void VirtualListView::onRowsRemoved(const QModelIndex& parent, int first, int last) {
    if (parent.isValid() || !_delegate) return;
    // From the last, so the view rows of the earlier ones stay where they are.
    for (int i = last; i >= first; --i) {
        const int r = viewRowOf(i);
        if (r >= rowCount()) continue;
        if (_animatesRows && liveWidget(_rows[r].key) && viewport()->isVisible()) {
            startGhost(r);
            continue;
        }
        if (const auto grown = _growing.find(_rows[r].key); grown != _growing.end()) {
            delete grown->animation;
            _growing.erase(grown);
        }
        release(_rows[r].key);
        _cache.remove(_rows[r].key);
        _rows.remove(r);
        _heights.remove(r, 1);
    }
    scheduleLayout();
}

void VirtualListView::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (!_delegate || topLeft.parent().isValid()) return;
    for (int m = topLeft.row(); m <= bottomRight.row(); ++m) {
        const int i = viewRowOf(m);
        if (i >= rowCount()) break;
        int h = 0;
        const Row fresh = readRow(m, &h);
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
    dropAnimations();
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
            if (const auto s = _widgets.states().constFind(key); s != _widgets.states().constEnd())
                keptState.insert(key, *s);
        }
    }
    // Keys that are gone take their heights and state with them.
    _cache = std::move(keptCache);
    _widgets.states() = std::move(keptState);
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
    if (updatesSuspendedForResize(viewport())) {
        scheduleLayout();
        return;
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
            if (_rows[i].ghost) {
                h = _heights.value(i);
            } else {
                _rows[i] = readRow(modelRowOf(i), &h);
            }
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
        if (_rows[i].ghost) {
            // A ghost keeps its picture's height until it is gone.
        } else if (cached != _cache.constEnd() && cached->width == newWidth &&
                   cached->revision == _rows[i].revision) {
            _rows[i].measured = true;
            h = qRound(cached->height * heightFactor(_rows[i].key));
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
    int top = rowCount() > 0 ? rowAtOffset(value) : -1;
    // A ghost is no place to hold: the row below it is.
    while (top >= 0 && top < rowCount() && _rows[top].ghost) ++top;
    if (top < 0 || top >= rowCount()) {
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
            if (!_rows[r].ghost && _widgets.live().contains(_rows[r].key))
                _rows[r].measured = false;
        }
        scheduleLayout();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

int VirtualListView::measure(int row, QWidget* widget) {
    const int h = qMax(0, _delegate->measureHeight(widget, _width));
    _rows[row].measured = true;
    _cache.insert(_rows[row].key, CachedHeight{_rows[row].revision, _width, h});
    const int shown = qRound(h * heightFactor(_rows[row].key));
    _heights.set(row, shown);
    return shown;
}

QWidget* VirtualListView::ensureLive(int row) {
    const Row& r = _rows[row];
    bool fresh = false;
    QWidget* widget =
        _widgets.acquire(*_delegate, r.key, r.kind, r.revision, indexOf(row), viewport(), fresh);
    if (!fresh) return widget;
    _tabOrderStale = true;
    if (const QList<QWidget*> over = overlays(); !over.isEmpty()) widget->stackUnder(over.first());
    // Shown where its row is, not where it was released: showing it there would paint that
    // place for nothing.
    widget->setGeometry(0,
                        static_cast<int>(rowTop(row) - verticalScrollBar()->value()) + leadingGap(),
                        _width, rowHeight(row));
    widget->show();
    return widget;
}

void VirtualListView::release(const QString& key) {
    if (!_delegate) return;
    // A row released while it grew leaves its clip behind.
    if (QWidget* widget = _widgets.liveWidget(key)) {
        if (!widget->mask().isEmpty()) widget->clearMask();
        // Hiding it would pass the focus along the Tab order, into another row.
        if (const QWidget* focus = QApplication::focusWidget();
            focus && widget->isAncestorOf(focus))
            setFocus(Qt::OtherFocusReason);
    }
    _widgets.release(*_delegate, key);
}

void VirtualListView::releaseAll() {
    if (_delegate) _widgets.releaseAll(*_delegate);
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
        const qint64 value = std::clamp<qint64>(wantedValue(), 0, scrollLimit());
        first = rowAtOffset(value - screen);
        last = rowAtOffset(value + 2 * qint64(screen));
        bool changed = false;
        for (int r = first; r <= last; ++r) {
            if (_rows[r].ghost) continue;
            QWidget* widget = ensureLive(r);
            if (_rows[r].measured) continue;
            const int before = _heights.value(r);
            changed |= measure(r, widget) != before;
        }
        if (!changed) break;
    }

    // Rows that left the window go back to their pools. Every row of the window is live now and
    // keys are unique, so there are none unless more widgets are live than the window holds.
    if (_widgets.live().size() > last - first + 1) {
        QSet<QString> window;
        for (int r = first; r <= last; ++r) window.insert(_rows[r].key);
        QList<QString> gone;
        for (auto it = _widgets.live().cbegin(); it != _widgets.live().cend(); ++it) {
            if (!window.contains(it.key())) gone.append(it.key());
        }
        for (const QString& key : gone) release(key);
    }
    _first = first;
    _last = last;

    updateRange();
    // A list aligned to the bottom stands as a reversed list does: at its end, what grows keeps
    // the end in place at once, painted where it ends up, not at the foot and again when a
    // scheduled scroll moves it up.
    const bool keepEnd =
        following && _alignedToBottom && oldValue == oldMaximum && bar->maximum() > oldMaximum;
    if (keepEnd) bar->setValue(bar->maximum());
    if (anchorRow >= 0) {
        bar->setValue(static_cast<int>(wantedValue()));
    } else if (bar->value() != oldValue) {
        // The list shrank under a view at its end, or grew under one that keeps its end: what
        // stands above the rows that changed moves as a whole, so its pixels move with it and
        // positionLive() moves only the rest (moving each row on its own would paint the whole
        // viewport again).
        shiftContents(oldValue - bar->value());
    }
    positionLive();
    if (_tabOrderStale) orderTabStops();

    captureAnchor();
    _inLayout = false;
    if (following && !keepEnd && bar->maximum() > oldMaximum) _follower->scheduleScrollToEnd();
    _laidOutOnce = _laidOutOnce || _width > 0;
    Q_EMIT laidOut();
}

void VirtualListView::updateRange() {
    QScrollBar* bar = verticalScrollBar();
    const int screen = viewport()->height();
    if (bar->pageStep() != screen) bar->setPageStep(screen);
    bar->setRange(0, static_cast<int>(qMin<qint64>(scrollLimit(), INT_MAX)));
}

qint64 VirtualListView::scrollLimit() const {
    const qint64 exact = qMax<qint64>(0, contentHeight() - viewport()->height());
    return _growthStep > 0 ? (exact + _growthStep - 1) / _growthStep * _growthStep : exact;
}

void VirtualListView::positionLive() {
    const qint64 value = verticalScrollBar()->value() - leadingGap();
    if (_ghostCount > 0) {
        for (int r = 0; r < rowCount(); ++r) {
            if (!_rows[r].ghost) continue;
            if (QWidget* ghost = _ghosts.value(_rows[r].key).ghost)
                ghost->setVisible(r >= _first && r <= _last);
        }
    }
    for (int r = _first; r <= _last && r < rowCount(); ++r) {
        const int top = static_cast<int>(rowTop(r) - value);
        if (_rows[r].ghost) {
            if (QWidget* ghost = _ghosts.value(_rows[r].key).ghost)
                ghost->setGeometry(0, top, _width, rowHeight(r));
            continue;
        }
        const auto it = _widgets.live().constFind(_rows[r].key);
        if (it == _widgets.live().constEnd()) continue;
        if (_growing.contains(_rows[r].key)) {
            // Full size, clipped to the part grown in so far.
            const QRect place(0, top, _width, fullHeightOf(r));
            if (it->widget->geometry() != place) it->widget->setGeometry(place);
            it->widget->setMask(QRect(0, 0, _width, rowHeight(r)));
            continue;
        }
        const QRect place(0, top, _width, rowHeight(r));
        if (it->widget->geometry() != place) it->widget->setGeometry(place);
    }
}

QList<QWidget*> VirtualListView::tabStops() const {
    QList<QWidget*> stops;
    for (int r = _first; r <= _last && r < rowCount(); ++r) {
        if (_rows[r].ghost) continue;
        if (QWidget* row = _widgets.liveWidget(_rows[r].key)) stops.append(tabStopsOf(row));
    }
    return stops;
}

QWidget* VirtualListView::firstTabStopInView() const {
    for (QWidget* stop : tabStops()) {
        if (!stop->isVisibleTo(viewport()) || !stop->isEnabled()) continue;
        const QRect place(stop->mapTo(viewport(), QPoint()), stop->size());
        if (place.bottom() >= 0) return stop;
    }
    return nullptr;
}

void VirtualListView::orderTabStops() {
    _tabOrderStale = false;
    // Pooled widgets come back for other rows: without this, Tab would jump about the list and
    // into rows out of view.
    putInTabOrderAfter(this, tabStops());
}

void VirtualListView::showFocused(QWidget* focused) {
    if (_inLayout || !viewport()->isVisible()) return;
    const int height = viewport()->height();
    // The control's whole row, when it fits: a button shown without the line it acts on says
    // little.
    QWidget* row = focused;
    while (row->parentWidget() != viewport()) row = row->parentWidget();
    QWidget* shown = row->height() <= height ? row : focused;
    const QRect place(shown->mapTo(viewport(), QPoint()), shown->size());
    int by = 0;
    if (place.height() <= height) {
        if (place.top() < 0) by = place.top();
        if (place.bottom() >= height) by = place.bottom() - height + 1;
    } else if (!place.intersects(viewport()->rect())) {
        // Taller than the view: moved only when none of it shows, to its top.
        by = place.top();
    }
    if (by != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + by);
}

void VirtualListView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The list shows no focus of its own: Tab goes on into its rows, Backtab from them past it.
    if (event->reason() == Qt::TabFocusReason) {
        if (QWidget* stop = firstTabStopInView()) stop->setFocus(Qt::TabFocusReason);
    } else if (event->reason() == Qt::BacktabFocusReason && firstTabStopInView()) {
        focusPreviousChild();
    }
}

bool VirtualListView::focusNextPrevChild(bool next) {
    // From the list itself (a row that held the focus left the window): into the rows in view.
    if (next && hasFocus()) {
        if (QWidget* stop = firstTabStopInView()) {
            stop->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

}  // namespace framework
