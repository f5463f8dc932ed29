#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QWidget>

#include "client/stores/export_preview.h"

class QTableView;
class QTabBar;

namespace client {

// One preview table: the columns' display names over each row's cell by column key.
class PreviewTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PreviewTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setTable(QList<models::ExportColumn> columns, QList<models::ExportValues> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<models::ExportColumn> _columns;
    QList<models::ExportValues> _rows;
};

// "数据预览": an overlay over its parent window showing "共 n 个被试，预览前 m 个" and the
// preview's table (one tab per sheet of a multi-sheet preview). Esc or the close button closes
// it (it deletes itself). UI thread.
class PreviewDataDialog : public QWidget {
    Q_OBJECT
public:
    PreviewDataDialog(PreviewData preview, QWidget* window);
    QTableView* table() const { return _table; }
    PreviewTableModel* model() const { return _model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showTable(int index);

    PreviewData _preview;
    QTabBar* _sheets;
    QTableView* _table;
    PreviewTableModel* _model;
};

}  // namespace client
