#include "framework/platform/data_grid/data_grid.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/platform/data_grid/data_grid_model.h"

namespace framework {

namespace {

constexpr int kDefaultRowHeight = 48;
constexpr int kDefaultHeaderHeight = 44;

int frozenCount(const QList<DataGridColumn>& columns, DataGridFrozen side) {
    return int(std::count_if(columns.begin(), columns.end(),
                             [side](const DataGridColumn& c) { return c.frozen == side; }));
}

}  // namespace

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent),
      _model(new DataGridModel(this)),
      _proxy(new QSortFilterProxyModel(this)),
      _view(new QTableView(this)),
      _leading(new QTableView(_view)),
      _trailing(new QTableView(_view)) {
    _proxy->setSourceModel(_model);
    _proxy->setSortLocaleAware(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_view);

    configureView(_view);
    _view->setModel(_proxy);
    _view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    _view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* header = _view->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    for (QTableView* overlay : {_leading, _trailing}) {
        configureView(overlay);
        overlay->setModel(_proxy);
        QItemSelectionModel* own = overlay->selectionModel();
        overlay->setSelectionModel(_view->selectionModel());
        delete own;
        overlay->setFocusPolicy(Qt::NoFocus);
        overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        overlay->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        overlay->horizontalHeader()->setSectionsMovable(false);
        overlay->hide();
        connect(_view->verticalScrollBar(), &QScrollBar::valueChanged, overlay->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(overlay->verticalScrollBar(), &QScrollBar::valueChanged, _view->verticalScrollBar(),
                &QScrollBar::setValue);
        // A frozen column resized by its own edge resizes the main view's column too.
        connect(overlay->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int logical, int, int size) {
                    if (!_adjusting) _view->setColumnWidth(logical, size);
                });
    }
    _view->viewport()->stackUnder(_leading);
    _view->viewport()->stackUnder(_trailing);

    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (_adjusting || logical >= _baseWidths.size()) return;
        const int minimum = _model->columns()[logical].minWidth;
        if (size < minimum) {
            _view->setColumnWidth(logical, minimum);
            return;
        }
        _baseWidths[logical] = size;
        fitWidths();
    });
    connect(header, &QHeaderView::sectionMoved, this, &DataGrid::onSectionMoved);
    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::onHeaderClicked);
    connect(header, &QHeaderView::geometriesChanged, this, &DataGrid::updateOverlays);
    connect(_view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &DataGrid::updateOverlays);
    for (QTableView* v : {_view, _leading, _trailing}) {
        // Activation is a double click or Return and Enter on the current row.
        connect(v, &QTableView::activated, this,
                [this](const QModelIndex& index) { Q_EMIT rowActivated(rowOf(index)); });
        connect(v, &QTableView::clicked, this, [this](const QModelIndex& index) {
            const int column = _proxy->mapToSource(index).column();
            if (column < 0) return;
            Q_EMIT cellClicked(rowOf(index), _model->columns()[column].key);
        });
    }
    _view->viewport()->installEventFilter(this);
    setRowHeight(kDefaultRowHeight);
    setHeaderHeight(kDefaultHeaderHeight);
}

DataGrid::~DataGrid() {
    // The views die in QWidget's destructor, after this one has run; what they signal or filter
    // while dying must not reach the grid.
    _view->viewport()->removeEventFilter(this);
    for (QTableView* v : {_view, _leading, _trailing}) {
        v->disconnect(this);
        v->horizontalHeader()->disconnect(this);
        v->horizontalScrollBar()->disconnect(this);
    }
}

void DataGrid::configureView(QTableView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setFrameShape(QFrame::NoFrame);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->setSortingEnabled(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setMinimumSectionSize(1);
}

void DataGrid::setContent(QList<DataGridColumn> columns, QList<DataGridRow> rows) {
    if (!columns.isEmpty() && columns == _model->columns()) {
        // Another page under the same columns: widths and moves stay, the sort goes.
        _sortColumn = -1;
        _proxy->sort(-1);
        _view->horizontalHeader()->setSortIndicatorShown(false);
        _model->setRows(std::move(rows));
        return;
    }
    const int oldCount = int(_model->columns().size());
    for (QTableView* v : {_view, _leading, _trailing}) {
        for (int i = 0; i < oldCount; ++i) v->setItemDelegateForColumn(i, nullptr);
    }
    _adjusting = true;
    _sortColumn = -1;
    _proxy->sort(-1);
    _model->setContent(std::move(columns), std::move(rows));
    QHeaderView* header = _view->horizontalHeader();
    for (int i = 0; i < _model->columnCount(); ++i) {
        const int visual = header->visualIndex(i);
        if (visual != i) header->moveSection(visual, i);
    }
    header->setSortIndicatorShown(false);
    _adjusting = false;
    applyColumns();
}

void DataGrid::setColumnDelegate(const QString& key, QAbstractItemDelegate* delegate) {
    delegate->setParent(this);
    if (QAbstractItemDelegate* old = _delegates.value(key); old && old != delegate) {
        old->deleteLater();
    }
    _delegates.insert(key, delegate);
    const int column = _model->columnOf(key);
    if (column < 0) return;
    for (QTableView* v : {_view, _leading, _trailing})
        v->setItemDelegateForColumn(column, delegate);
}

void DataGrid::setRowHeight(int height) {
    for (QTableView* v : {_view, _leading, _trailing}) {
        v->verticalHeader()->setMinimumSectionSize(1);
        v->verticalHeader()->setDefaultSectionSize(height);
    }
}

void DataGrid::setHeaderHeight(int height) {
    for (QTableView* v : {_view, _leading, _trailing})
        v->horizontalHeader()->setFixedHeight(height);
    updateOverlays();
}

const QList<DataGridColumn>& DataGrid::columns() const { return _model->columns(); }

int DataGrid::rowCount() const { return _proxy->rowCount(); }

int DataGrid::contentRow(int shownRow) const { return rowOf(_proxy->index(shownRow, 0)); }

QStringList DataGrid::visualKeys() const {
    QStringList keys;
    const QHeaderView* header = _view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        keys.append(_model->columns()[header->logicalIndex(visual)].key);
    }
    return keys;
}

int DataGrid::columnWidth(const QString& key) const {
    const int column = _model->columnOf(key);
    return column < 0 ? -1 : _view->columnWidth(column);
}

bool DataGrid::sortBy(const QString& key, Qt::SortOrder order) {
    const int column = _model->columnOf(key);
    if (column < 0) return false;
    const DataGridColumn& c = _model->columns()[column];
    if (!c.sortable || c.frozen != DataGridFrozen::None) return false;
    _sortColumn = column;
    _sortOrder = order;
    _proxy->sort(column, order);
    _view->horizontalHeader()->setSortIndicatorShown(true);
    _view->horizontalHeader()->setSortIndicator(column, order);
    return true;
}

bool DataGrid::moveColumn(const QString& key, int visualIndex) {
    const int column = _model->columnOf(key);
    if (column < 0 || !canMove(column, visualIndex)) return false;
    QHeaderView* header = _view->horizontalHeader();
    header->moveSection(header->visualIndex(column), visualIndex);
    return true;
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitWidths();
    updateOverlays();
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _view->viewport() && event->type() == QEvent::Resize) {
        fitWidths();
        updateOverlays();
    }
    return QWidget::eventFilter(watched, event);
}

void DataGrid::applyColumns() {
    const QList<DataGridColumn>& columns = _model->columns();
    _baseWidths.clear();
    _adjusting = true;
    for (int i = 0; i < columns.size(); ++i) {
        const DataGridColumn& c = columns[i];
        _baseWidths.append(std::max(c.width, c.minWidth));
        const auto mode = c.resizable ? QHeaderView::Interactive : QHeaderView::Fixed;
        for (QTableView* v : {_view, _leading, _trailing}) {
            v->horizontalHeader()->setSectionResizeMode(i, mode);
        }
        _leading->setColumnHidden(i, c.frozen != DataGridFrozen::Start);
        _trailing->setColumnHidden(i, c.frozen != DataGridFrozen::End);
        if (QAbstractItemDelegate* d = _delegates.value(c.key)) {
            for (QTableView* v : {_view, _leading, _trailing}) v->setItemDelegateForColumn(i, d);
        }
    }
    _adjusting = false;
    fitWidths();
    updateOverlays();
}

void DataGrid::fitWidths() {
    const QList<DataGridColumn>& columns = _model->columns();
    if (columns.isEmpty() || _baseWidths.size() != columns.size()) return;
    int total = 0;
    int fillers = 0;
    for (int i = 0; i < columns.size(); ++i) {
        total += _baseWidths[i];
        if (columns[i].fill) ++fillers;
    }
    const int spare = std::max(0, _view->viewport()->width() - total);
    const int share = fillers > 0 ? spare / fillers : 0;
    int remainder = fillers > 0 ? spare - share * fillers : 0;
    _adjusting = true;
    for (int i = int(columns.size()) - 1; i >= 0; --i) {
        int width = _baseWidths[i];
        if (columns[i].fill) {
            width += share + std::exchange(remainder, 0);
        }
        for (QTableView* v : {_view, _leading, _trailing}) v->setColumnWidth(i, width);
    }
    _adjusting = false;
}

void DataGrid::updateOverlays() {
    const QList<DataGridColumn>& columns = _model->columns();
    int leadingWidth = 0;
    int trailingWidth = 0;
    int contentWidth = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const int width = _view->columnWidth(i);
        contentWidth += width;
        if (columns[i].frozen == DataGridFrozen::Start) leadingWidth += width;
        if (columns[i].frozen == DataGridFrozen::End) trailingWidth += width;
    }
    const int frame = _view->frameWidth();
    const int top = frame;
    const int height = _view->horizontalHeader()->height() + _view->viewport()->height();
    const int viewportWidth = _view->viewport()->width();
    _leading->setVisible(leadingWidth > 0);
    _leading->setGeometry(frame, top, std::min(leadingWidth, viewportWidth), height);
    _trailing->setVisible(trailingWidth > 0);
    const int right = frame + std::min(viewportWidth, contentWidth);
    _trailing->setGeometry(std::max(frame, right - trailingWidth), top, trailingWidth, height);
    _leading->verticalScrollBar()->setValue(_view->verticalScrollBar()->value());
    _trailing->verticalScrollBar()->setValue(_view->verticalScrollBar()->value());
    // Above the main viewport, which its scrolling can raise over them: scrolled sideways, the
    // frozen columns showed their headers over the scrolled cells.
    _leading->raise();
    _trailing->raise();
}

bool DataGrid::canMove(int logical, int newVisual) const {
    const QList<DataGridColumn>& columns = _model->columns();
    if (logical < 0 || logical >= columns.size()) return false;
    const DataGridColumn& c = columns[logical];
    if (!c.movable || c.frozen != DataGridFrozen::None) return false;
    const int first = frozenCount(columns, DataGridFrozen::Start);
    const int last = int(columns.size()) - 1 - frozenCount(columns, DataGridFrozen::End);
    return newVisual >= first && newVisual <= last;
}

void DataGrid::onSectionMoved(int logical, int oldVisual, int newVisual) {
    if (_adjusting || canMove(logical, newVisual)) return;
    _adjusting = true;
    _view->horizontalHeader()->moveSection(newVisual, oldVisual);
    _adjusting = false;
}

void DataGrid::onHeaderClicked(int logical) {
    if (logical < 0 || logical >= _model->columns().size()) return;
    const Qt::SortOrder order = logical == _sortColumn && _sortOrder == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    sortBy(_model->columns()[logical].key, order);
}

int DataGrid::rowOf(const QModelIndex& index) const {
    return index.isValid() ? _proxy->mapToSource(index).row() : -1;
}

}  // namespace framework
