#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "client/features/subject/psy_report/psy_report_table.h"

namespace client::psy_report {

// The parameter table as a read-only model: one column per grid column, one row per parameter.
class PsyReportTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit PsyReportTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setTable(PsyReportTable table);
    const PsyReportTable& table() const { return _table; }
    int frozenCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    PsyReportTable _table;
};

// The grid: a table view whose frozen columns (parameter, unit, reference) stay in place in an
// overlay view while the value columns scroll sideways. Rows and header are 45 high. Read-only.
class PsyReportGrid : public QTableView {
    Q_OBJECT

public:
    explicit PsyReportGrid(QWidget* parent = nullptr);

    void setTable(PsyReportTable table);
    const PsyReportTableModel& model() const { return _model; }
    QTableView* frozenView() const { return _frozen; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColumns();
    void placeFrozen();

    PsyReportTableModel _model;
    QTableView* _frozen;
};

}  // namespace client::psy_report
