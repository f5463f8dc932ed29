#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QTableView>
#include <functional>
#include <optional>

#include "solution/admin/norm_admin_records.h"

namespace solution {

// The rows of one page of norms in ten columns: id, tool, metric, version, age, grade, sex,
// sample size, validity and status. The selected row's id is bold in the accent colour; the
// selected, hovered and odd rows are tinted. UI thread.
class NormAdminTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 10;
    enum Role { lifecycleRole = Qt::UserRole + 1 };

    explicit NormAdminTableModel(QObject* parent = nullptr);

    // `selected` is the index of the selected row, if any.
    void setRows(QList<NormAdminRecord> rows, std::optional<int> selected);
    void setHover(std::optional<int> row);
    const NormAdminRecord& row(int index) const { return _rows.at(index); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<NormAdminRecord> _rows;
    std::optional<int> _selected;
    std::optional<int> _hover;
};

// The norm table: at least 1174 wide (it scrolls sideways below that), five fixed columns and
// the rest shared by tool, metric, age, grade (one part each) and validity (1.4 parts). A click
// or Enter on any cell runs `onOpen` with its row. The arrows move the current row, which is
// ringed while the table holds the focus; Tab leaves the table.
class NormAdminTable : public QTableView {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 1174;

    NormAdminTable(NormAdminTableModel* model, std::function<void(int)> onOpen,
                   QWidget* parent = nullptr);

    // The widths the columns take for a table `width` wide.
    static QList<int> columnWidths(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOutColumns();

    NormAdminTableModel* _model;
    std::function<void(int)> _onOpen;
};

}  // namespace solution
