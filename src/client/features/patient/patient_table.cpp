#include "client/features/patient/patient_table.h"

#include <QHeaderView>
#include <QPalette>
#include <QStackedLayout>
#include <QTableView>

#include "client/features/patient/patient_grid_delegates.h"
#include "framework/platform/data_grid/data_grid.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

namespace {

// On the headers only: a style sheet on the views would send every cell's painting through the
// style sheet engine.
const QString kHeaderStyle = QStringLiteral(
    "QHeaderView::section { background: #438AFF; color: white; font-size: 13pt; font-weight: "
    "600; border: none; border-right: 1px solid rgba(255,255,255,60); padding: 0 4px; }");

}  // namespace

framework::DataGridColumn PatientTable::column(QString key, QString title, int width, int minWidth,
                                               bool fixed, Qt::Alignment align) {
    framework::DataGridColumn c;
    c.key = std::move(key);
    c.title = std::move(title);
    c.width = width;
    c.minWidth = minWidth;
    c.resizable = !fixed;
    c.fill = !fixed;
    c.movable = true;
    c.sortable = true;
    c.alignment = align | Qt::AlignVCenter;
    return c;
}

framework::DataGridColumn PatientTable::nameColumn() {
    auto name = column(QStringLiteral("patientName"), QStringLiteral("姓名"), 140, 100, false,
                       Qt::AlignLeft);
    name.frozen = framework::DataGridFrozen::Start;
    name.sortable = false;
    name.movable = false;
    return name;
}

framework::DataGridColumn PatientTable::actionColumn() {
    auto action =
        column(QStringLiteral("action"), QStringLiteral("操作"), 80, 70, false, Qt::AlignLeft);
    action.frozen = framework::DataGridFrozen::End;
    action.sortable = false;
    action.movable = false;
    return action;
}

QString PatientTable::textOrDash(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("-");
}

PatientTable::PatientTable(OpenRow open, QWidget* parent)
    : QWidget(parent),
      _open(std::move(open)),
      _stack(new QStackedLayout(this)),
      _empty(new framework::Empty(QStringLiteral("暂无患者数据"), {false, 0}, this)),
      _grid(new framework::DataGrid(this)) {
    _stack->addWidget(_empty);
    _stack->addWidget(_grid);
    for (QTableView* view : {_grid->view(), _grid->leadingView(), _grid->trailingView()}) {
        view->horizontalHeader()->setStyleSheet(kHeaderStyle);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, Qt::white);
        view->setPalette(palette);
    }
    _grid->setRowHeight(48);
    _grid->setHeaderHeight(44);
    _grid->setColumnDelegate(QStringLiteral("patientName"), new PatientNameDelegate);
    _grid->setColumnDelegate(QStringLiteral("sexName"), new SexBadgeDelegate);
    _grid->setColumnDelegate(QStringLiteral("careLevel"), new CareLevelDelegate);
    _grid->setColumnDelegate(QStringLiteral("aiCount"), new PillDelegate);
    _grid->setColumnDelegate(QStringLiteral("action"), new DetailActionDelegate);
    connect(_grid, &framework::DataGrid::rowActivated, this, [this](int row) {
        if (row >= 0 && _open) _open(row);
    });
    connect(_grid, &framework::DataGrid::cellClicked, this, [this](int row, const QString& key) {
        if (row >= 0 && key == QLatin1String("action") && _open) _open(row);
    });
}

void PatientTable::setContent(QList<framework::DataGridColumn> columns,
                              QList<framework::DataGridRow> rows) {
    const bool empty = rows.isEmpty();
    _grid->setContent(std::move(columns), std::move(rows));
    _stack->setCurrentWidget(empty ? static_cast<QWidget*>(_empty) : _grid);
}

bool PatientTable::showsGrid() const { return _stack->currentWidget() == _grid; }

}  // namespace client
