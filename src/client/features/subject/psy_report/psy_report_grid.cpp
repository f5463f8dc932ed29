#include "client/features/subject/psy_report/psy_report_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace client::psy_report {

namespace {

constexpr int kRowHeight = 45;

}  // namespace

void PsyReportTableModel::setTable(PsyReportTable table) {
    beginResetModel();
    _table = std::move(table);
    endResetModel();
}

int PsyReportTableModel::frozenCount() const {
    return int(std::count_if(_table.columns.begin(), _table.columns.end(),
                             [](const PsyReportColumn& c) { return c.frozen; }));
}

int PsyReportTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || _table.columns.isEmpty() ? 0 : int(_table.rows.size());
}

int PsyReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_table.columns.size());
}

QVariant PsyReportTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _table.rows.size() ||
        index.column() >= _table.columns.size()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        return _table.rows[index.row()].value(_table.columns[index.column()].field);
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

QVariant PsyReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= _table.columns.size()) {
        return {};
    }
    return _table.columns[section].title;
}

PsyReportGrid::PsyReportGrid(QWidget* parent) : QTableView(parent), _frozen(new QTableView(this)) {
    for (QTableView* view : {static_cast<QTableView*>(this), _frozen}) {
        view->setModel(&_model);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::NoSelection);
        view->setFocusPolicy(Qt::NoFocus);
        view->verticalHeader()->hide();
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(kRowHeight);
        view->horizontalHeader()->setFixedHeight(kRowHeight);
        view->horizontalHeader()->setSectionsMovable(false);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    _frozen->setObjectName(QStringLiteral("frozenColumns"));
    _frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _frozen->setFrameShape(QFrame::NoFrame);
    viewport()->stackUnder(_frozen);
    connect(_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, _frozen->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (section < _model.frozenCount()) {
                    _frozen->setColumnWidth(section, size);
                    placeFrozen();
                }
            });
}

void PsyReportGrid::setTable(PsyReportTable table) {
    _model.setTable(std::move(table));
    applyColumns();
}

void PsyReportGrid::applyColumns() {
    const auto& columns = _model.table().columns;
    const int frozen = _model.frozenCount();
    for (int i = 0; i < columns.size(); ++i) {
        setColumnWidth(i, columns[i].width);
        _frozen->setColumnWidth(i, columns[i].width);
        _frozen->setColumnHidden(i, i >= frozen);
    }
    placeFrozen();
}

void PsyReportGrid::placeFrozen() {
    int width = 0;
    for (int i = 0; i < _model.frozenCount(); ++i) width += columnWidth(i);
    _frozen->setVisible(width > 0);
    _frozen->setGeometry(frameWidth(), frameWidth(), width,
                         viewport()->height() + horizontalHeader()->height());
}

void PsyReportGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeFrozen();
}

}  // namespace client::psy_report
