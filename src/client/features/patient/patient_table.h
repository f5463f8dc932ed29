#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "framework/platform/data_grid/data_grid_column.h"

class QStackedLayout;

namespace framework {
class DataGrid;
class Empty;
}  // namespace framework

namespace client {

// The read-only patient grid of the hospital lists: the patient columns' painters (name, sex,
// care level, AI count, "详情") by key, the main-colour header, rows 48 and the header 44 high.
// An empty page shows "暂无患者数据". Its "详情" tag and a double click on a row both open the
// row's entry, also after sorting. UI thread.
class PatientTable : public QWidget {
    Q_OBJECT
public:
    using OpenRow = std::function<void(int row)>;

    // A column of the patient grids: `fixed` columns keep their width and cannot be resized.
    static framework::DataGridColumn column(QString key, QString title, int width, int minWidth,
                                            bool fixed, Qt::Alignment align);

    explicit PatientTable(OpenRow open, QWidget* parent = nullptr);

    void setContent(QList<framework::DataGridColumn> columns, QList<framework::DataGridRow> rows);
    framework::DataGrid* grid() const { return _grid; }
    framework::Empty* emptyView() const { return _empty; }
    bool showsGrid() const;

private:
    OpenRow _open;
    QStackedLayout* _stack;
    framework::Empty* _empty;
    framework::DataGrid* _grid;
};

}  // namespace client
