#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "framework/platform/data_grid/data_grid_column.h"

class QAbstractItemDelegate;
class QModelIndex;
class QSortFilterProxyModel;
class QTableView;

namespace framework {

class DataGridModel;

// A read-only data grid for pages of records: a QTableView over a DataGridModel, with the
// columns frozen at the start and at the end drawn by two overlay views that share its model and
// selection, so they stay in place while the rest scrolls sideways and scroll along vertically.
// Columns are fixed or resizable and may be movable; a header click on a sortable column sorts
// the rows the grid holds (through a proxy, so the model keeps its order). When the columns are
// narrower than the grid the fill columns share the spare width. Rows are selected whole; a
// double click anywhere activates a row. Every signal names the row by its index in the content
// given, also after sorting. UI thread.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Replaces columns and rows; new columns undo the sort, resized widths and column moves.
    // Rows under the same columns (another page) keep the widths and moves; the sort goes.
    void setContent(QList<DataGridColumn> columns, QList<DataGridRow> rows);
    // Paints the cells of the column with `key` (in the main and the overlay views); the grid
    // takes ownership. A key set before its column exists applies once it does.
    void setColumnDelegate(const QString& key, QAbstractItemDelegate* delegate);
    void setRowHeight(int height);
    void setHeaderHeight(int height);

    const QList<DataGridColumn>& columns() const;
    int rowCount() const;
    // The content row shown at `shownRow` (0 is the top row as sorted).
    int contentRow(int shownRow) const;
    // The columns' keys from left to right as the user arranged them.
    QStringList visualKeys() const;
    int columnWidth(const QString& key) const;
    // Sorts by the column like a header click would; refused (false) for a column that is not
    // sortable or frozen.
    bool sortBy(const QString& key, Qt::SortOrder order);
    // Moves a column to a visual position like a header drag would; refused (false) where the
    // drag would be.
    bool moveColumn(const QString& key, int visualIndex);

    QTableView* view() const { return _view; }
    QTableView* leadingView() const { return _leading; }
    QTableView* trailingView() const { return _trailing; }

Q_SIGNALS:
    void rowActivated(int contentRow);
    void cellClicked(int contentRow, const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configureView(QTableView* view);
    void applyColumns();
    void fitWidths();
    void updateOverlays();
    void onSectionMoved(int logical, int oldVisual, int newVisual);
    void onHeaderClicked(int logical);
    bool canMove(int logical, int newVisual) const;
    int rowOf(const QModelIndex& index) const;

    DataGridModel* _model;
    QSortFilterProxyModel* _proxy;
    QTableView* _view;
    QTableView* _leading;
    QTableView* _trailing;
    QHash<QString, QAbstractItemDelegate*> _delegates;
    // The widths the columns were given or resized to, before the spare width is shared.
    QList<int> _baseWidths;
    int _sortColumn = -1;
    Qt::SortOrder _sortOrder = Qt::AscendingOrder;
    bool _adjusting = false;
};

}  // namespace framework
