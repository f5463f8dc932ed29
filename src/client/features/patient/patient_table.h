#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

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
    // "姓名", frozen at the start, and "操作", frozen at the end; neither sorts nor moves.
    static framework::DataGridColumn nameColumn();
    static framework::DataGridColumn actionColumn();
    static QString textOrDash(const std::optional<QString>& text);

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

// A patient grid of one page of entries; opening a row opens its entry.
template <class Entry>
class PatientEntryTable : public PatientTable {
public:
    using Open = std::function<void(const Entry&)>;

    explicit PatientEntryTable(Open open, QWidget* parent = nullptr)
        : PatientTable(
              [this, open = std::move(open)](int row) {
                  if (row < _entries.size()) open(_entries[row]);
              },
              parent) {}

    const QList<Entry>& entries() const { return _entries; }

protected:
    template <class RowOf>
    void showEntries(QList<Entry> entries, QList<framework::DataGridColumn> columns, RowOf rowOf) {
        _entries = std::move(entries);
        QList<framework::DataGridRow> rows;
        rows.reserve(_entries.size());
        for (const Entry& entry : _entries) rows.append(rowOf(entry));
        setContent(std::move(columns), std::move(rows));
    }

private:
    QList<Entry> _entries;
};

}  // namespace client
