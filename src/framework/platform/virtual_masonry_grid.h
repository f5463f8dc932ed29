#pragma once

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariantHash>

#include "framework/platform/widget_recycler.h"

namespace framework {

class VirtualListDelegate;

// The virtualised form of MasonryGrid, for card grids that grow: the same columns (the fewest
// that keep a column no wider than `maxColumnWidth`, `spacing` apart) and the same placing (each
// next item at the foot of the shortest column, the leftmost of equals), over a model that
// answers VirtualListView's KeyRole, RevisionRole and KindRole, shown through a
// VirtualListDelegate. Heights are cached by (key, revision, column width); each column keeps its
// items' tops as prefix sums, so the items in view are found by a binary search per column.
// Items not measured yet carry the delegate's estimate. Only items within a quarter screen of the
// viewport have live widgets, taken from per-kind pools and handed back reset; the item holding
// the keyboard focus stays live. Filtering is a change of the model: the widgets of items that
// stay are kept, and a changed revision binds and measures that item alone. Tab and Backtab go
// through the items in model order, scrolling each into view; Tab into the grid focuses the
// first item. A live widget whose size hint changes (an expansion) is measured again. The first
// visible item keeps its place when items above it change height. Model changes are laid out on the
// next event-loop turn, or at once by relayout(). UI thread only; model and delegate must outlive
// the grid or be set again.
class VirtualMasonryGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    VirtualMasonryGrid(int maxColumnWidth, int spacing, QWidget* parent = nullptr);
    ~VirtualMasonryGrid() override;

    void setDelegate(VirtualListDelegate* delegate);
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return _model; }

    // Lays out now what model changes or a resize left pending.
    void relayout();
    // Scrolls as little as shows the whole item (its top when it is taller than the viewport).
    void scrollToItem(int item);

    int itemCount() const { return static_cast<int>(_items.size()); }
    int columnCount() const { return _columns; }
    int columnWidth() const { return _columnWidth; }
    // The item's place in content coordinates.
    QRect itemRect(int item) const;
    qint64 contentHeight() const;
    bool isMeasured(int item) const { return _items[item].measured; }
    // The item of a key, -1 when none has it.
    int itemOfKey(const QString& key) const { return _index.value(key, -1); }
    // The live widget of a key, or null when the item is outside the live window.
    QWidget* liveWidget(const QString& key) const;
    // The live widgets in model order.
    QList<QWidget*> liveWidgets() const;
    int liveCount() const { return static_cast<int>(_widgets.live().size()); }
    int pooledCount(int kind) const { return _widgets.pooledCount(kind); }
    // The item whose live widget is or holds `widget`, -1 when none.
    int itemOfWidget(const QWidget* widget) const;

Q_SIGNALS:
    // After every layout pass.
    void laidOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QString key;
        quint64 revision = 0;
        int kind = 0;
        int height = 0;
        bool measured = false;
        int column = 0;
        qint64 top = 0;
    };
    struct CachedHeight {
        quint64 revision = 0;
        int width = 0;
        int height = 0;
    };

    Item readItem(int row) const;
    // The known height of a key at the column width, or the delegate's estimate.
    int heightOf(const Item& item, int row) const;
    void resync();
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void scheduleLayout();
    void doLayout();
    void updateColumns();
    void place();
    // The items whose places meet content offsets [from, to], in model order.
    QList<int> itemsBetween(qint64 from, qint64 to) const;
    QWidget* ensureLive(int item);
    void release(const QString& key);
    void releaseAll();
    void captureAnchor();
    void updateRange();
    void positionLive();
    QWidget* focusedLive() const;
    // The live widget's Tab stops in its focus-chain order.
    static QList<QWidget*> tabStops(QWidget* card);
    // Focuses the first (or last) Tab stop of the items from `item` on in the given direction.
    bool focusItemFrom(int item, bool forward);
    // Focuses the next Tab stop after (or before) the grid; false when there is none.
    bool leaveGrid(bool forward);

    QPointer<QAbstractItemModel> _model;
    VirtualListDelegate* _delegate = nullptr;
    QList<Item> _items;
    QHash<QString, int> _index;
    QList<QList<int>> _columnItems;  // per column, its items top to bottom
    QList<qint64> _columnHeights;
    QHash<QString, CachedHeight> _cache;
    WidgetRecycler _widgets;
    QList<QMetaObject::Connection> _modelConnections;
    int _maxColumnWidth;
    int _spacing;
    int _columns = 1;
    int _columnWidth = 0;
    bool _layoutPending = false;
    bool _inLayout = false;
    // The item the anchor keeps in place, with its top minus the scroll value.
    QString _anchorKey;
    qint64 _anchorDelta = 0;
};

}  // namespace framework
