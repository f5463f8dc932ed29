#pragma once

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QVariantHash>

#include "framework/platform/end_follower.h"
#include "framework/platform/fenwick_tree.h"
#include "framework/platform/widget_recycler.h"

class QModelIndex;

namespace framework {

class VirtualListDelegate;

// A vertical list of variable-height items over a model, for lists that grow long (chat
// messages, records, logs). The model answers three roles per row: KeyRole (a stable, unique
// text), RevisionRole (changes whenever the row's content does) and KindRole (which widget
// shows it). Heights are cached by (key, revision, width) and summed in a Fenwick tree; rows
// not measured yet carry the delegate's estimate until they come within one screen of the
// viewport. Only rows in the viewport ± one screen have live widgets, taken from per-kind
// pools and handed back reset. View state is kept per key and survives recycling, moves and
// inserts. When a row above the viewport changes height, the first visible row stays where it
// is, unless the list follows its end (follower(); off until the owner turns it on), in which
// case growth schedules a scroll to the end. A width change re-measures the live rows and scales
// the others' heights by the width ratio. Model changes are laid out on the next event-loop turn,
// or at once by relayout(). With setAnimatesRows(true), rows inserted after the view's first layout
// grow in (their height factor 0 → 1 over kRowAnimationMs, ease-out-quad; the live widget keeps its
// full height and is clipped) and a removed row that is live leaves a ghost, a picture of it that
// shrinks and fades over kRowAnimationMs (ease-in-quad) before its space closes; a row removed
// while it grows shrinks from where it got to. Ghosts are no model rows: rowCount() and the row
// accessors count them, model rows map around them. The live rows' controls follow the list in
// the window's Tab order, row by row; Tab into the list goes to the first control in view (the
// list keeps the focus, for the arrow keys, only when its rows have none), and a control that
// takes the focus from the keyboard or the program is scrolled into view. A row that leaves the
// window while it holds the focus gives it to the list. UI thread only; model and delegate must
// outlive the view or be set again.
class VirtualListView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum Role { KeyRole = Qt::UserRole + 0x400, RevisionRole, KindRole };

    explicit VirtualListView(QWidget* parent = nullptr);
    ~VirtualListView() override;

    void setDelegate(VirtualListDelegate* delegate);
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return _model; }
    // Empty space below the last item (room for an overlay).
    void setBottomInset(int pixels);
    // Above 0: the scroll range grows in steps of this many pixels, the content's end getting up
    // to a step of blank below it, so a row growing at the end of a list that follows it moves
    // the viewport's pixels once per step instead of once per line. 0 (the default) gives the
    // exact range; going back to 0 under a view at its end moves the rows down onto the end.
    // While there is a step the follower jumps to the end instead of animating there.
    void setGrowthStep(int pixels);
    // The step for a list whose last row streams: a few lines.
    static constexpr int kStreamGrowthStep = 96;
    int growthStep() const { return _growthStep; }
    // Rows shorter in all than the viewport stand at its bottom (a conversation grows upwards),
    // and a list at its end while following keeps its end in place as rows grow, in the same
    // layout, instead of scheduling the follower's scroll.
    void setAlignedToBottom(bool on);
    static constexpr int kRowAnimationMs = 300;
    void setAnimatesRows(bool on) { _animatesRows = on; }
    bool animatesRows() const { return _animatesRows; }
    // Rows growing in or ghosts shrinking out.
    bool isAnimating() const { return !_growing.isEmpty() || _ghostCount > 0; }
    int ghostCount() const { return _ghostCount; }
    // The height factor of a row growing in (1 for any other key).
    double heightFactor(const QString& key) const;
    // The view row of a key (ghosts not included), -1 when no row has it.
    int rowOfKey(const QString& key) const;
    int bottomInset() const { return _bottomInset; }
    EndFollower& follower() { return *_follower; }
    // A widget laid over the list (a jump button, a typing indicator) that stays where it is
    // while the list scrolls: it becomes a child of the viewport, above every row, so the
    // viewport's pixels can be moved under it (Qt paints a scrolled area again in full when a
    // sibling lies over it). It leaves when the caller gives it another parent. The caller
    // places it in viewport coordinates and shows it; a fixed size keeps its own layout
    // changes from asking the list to measure its rows again.
    void addOverlay(QWidget* overlay);

    // Lays out now what model changes or a resize left pending.
    void relayout();
    // Scrolls so the row's top is at the viewport's top (as far as the range allows).
    void scrollToRow(int row);

    int rowCount() const { return static_cast<int>(_rows.size()); }
    qint64 contentHeight() const { return _heights.total() + _bottomInset; }
    qint64 rowTop(int row) const { return _heights.prefix(row); }
    int rowHeight(int row) const { return _heights.value(row); }
    bool isMeasured(int row) const { return _rows[row].measured; }
    // The row under a content offset, -1 for an empty list.
    int rowAtOffset(qint64 offset) const { return _heights.indexAt(offset); }
    // The live widget of a key, or null when the row is outside the live window.
    QWidget* liveWidget(const QString& key) const;
    int liveCount() const { return static_cast<int>(_widgets.live().size()); }
    int pooledCount(int kind) const { return _widgets.pooledCount(kind); }
    // The view state kept for a key; the live widget's current state is written back when it
    // is released, or by saveViewState().
    QVariantHash viewState(const QString& key) const { return _widgets.states().value(key); }
    void saveViewState();

Q_SIGNALS:
    // After every layout pass.
    void laidOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Row {
        QString key;
        quint64 revision = 0;
        int kind = 0;
        bool measured = false;
        bool ghost = false;
    };
    // A row animating: the linear progress of its animation and, for a ghost, its picture.
    struct Animated {
        QVariantAnimation* animation = nullptr;
        double factor = 1;
        int fullHeight = 0;
        QWidget* ghost = nullptr;
    };
    struct CachedHeight {
        quint64 revision = 0;
        int width = 0;
        int height = 0;
    };

    Row readRow(int row, int* height) const;
    // Between model rows and view rows, which hold the ghosts too.
    int modelRowOf(int viewRow) const;
    int viewRowOf(int modelRow) const;
    int viewInsertPosition(int modelRow) const;
    QModelIndex indexOf(int viewRow) const { return _model->index(modelRowOf(viewRow), 0); }
    void startGrowing(const QString& key);
    void startGhost(int viewRow);
    void stepAnimation(const QString& key, double linear);
    void finishAnimation(const QString& key);
    void dropAnimations();
    int fullHeightOf(int viewRow) const;
    // The blank above the first row of a short list aligned to the bottom.
    int leadingGap() const;
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsRemoved(const QModelIndex& parent, int first, int last);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onModelReset();
    void scheduleLayout();
    void doLayout();
    QWidget* ensureLive(int row);
    void release(const QString& key);
    void releaseAll();
    int measure(int row, QWidget* widget);
    void applyWidthChange(int oldWidth, int newWidth);
    void captureAnchor();
    // Moves the viewport's pixels and live widgets by dy, the overlays staying where they are;
    // nothing while the viewport is hidden.
    void shiftContents(int dy);
    // The scroll bar's maximum: the content below the viewport, rounded up to the growth step.
    qint64 scrollLimit() const;
    void updateRange();
    void positionLive();
    // The live rows' Tab stops, in row order.
    QList<QWidget*> tabStops() const;
    // The first shown and enabled Tab stop that is not above the viewport, or null.
    QWidget* firstTabStopInView() const;
    // Puts the live rows' Tab stops right after the list in the window's Tab order.
    void orderTabStops();
    // Scrolls the least that shows a focused control's row whole, or the control when the row is
    // taller than the viewport (its top, when the control is taller too).
    void showFocused(QWidget* focused);
    // The overlays still over the list, lowest first.
    QList<QWidget*> overlays();

    QPointer<QAbstractItemModel> _model;
    VirtualListDelegate* _delegate = nullptr;
    EndFollower* _follower = nullptr;
    QList<Row> _rows;
    FenwickTree _heights;
    QHash<QString, CachedHeight> _cache;
    WidgetRecycler _widgets;
    // The hidden parent of pooled widgets: the viewport's own children all move with every
    // scroll (one move event each), so the pools wait outside it.
    QWidget* _poolHolder = nullptr;
    QList<QMetaObject::Connection> _modelConnections;
    QList<QPointer<QWidget>> _overlays;
    int _width = 0;
    int _bottomInset = 0;
    int _growthStep = 0;
    bool _animatesRows = false;
    bool _alignedToBottom = false;
    bool _laidOutOnce = false;
    // A widget became live since the Tab order was last put in row order.
    bool _tabOrderStale = false;
    int _ghostCount = 0;
    quint64 _ghostSerial = 0;
    QHash<QString, Animated> _growing;  // by row key
    QHash<QString, Animated> _ghosts;   // by ghost key
    bool _layoutPending = false;
    bool _inLayout = false;
    // The row the anchor keeps in place, with its top minus the scroll value.
    QString _anchorKey;
    int _anchorRow = 0;
    qint64 _anchorDelta = 0;
    // The live window's rows, as the last layout left them.
    int _first = 0;
    int _last = -1;
};

}  // namespace framework
