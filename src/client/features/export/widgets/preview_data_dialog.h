#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QWidget>

#include "client/data/stores/export_preview.h"

class QLabel;
class QTableView;
class QTabBar;

namespace client {

// One preview table: "序号" (the row's number from 1), then the columns' display names over each
// row's cell by column key ("" where the row has none); the first, third, … rows tinted.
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

// "数据预览": an overlay over its parent window, its panel 85 % of the window's width and 80 % of
// its height, showing "共 n 个被试，预览前 m 个" and the table of the preview's scheme (one tab
// per sheet of a multi-sheet preview, named by the sheet-name rule; "暂无预览数据" when the
// scheme's part is absent). "序号" is 80 wide, every other column 120, headers and cells at most
// two lines. Esc or the close button closes it (it deletes itself); the window's back keys
// do not reach the window's shortcuts while it is open. UI thread.
class PreviewDataDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNumberWidth = 80;
    static constexpr int kColumnWidth = 120;

    PreviewDataDialog(PreviewData preview, QWidget* window);
    QTableView* table() const { return _table; }
    PreviewTableModel* model() const { return _model; }
    QTabBar* sheets() const { return _sheets; }
    QWidget* panel() const { return _panel; }
    QLabel* emptyLabel() const { return _empty; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showTable(int index);
    void placePanel();

    PreviewData _preview;
    QWidget* _panel;
    QTabBar* _sheets;
    QTableView* _table;
    PreviewTableModel* _model;
    QLabel* _empty;
};

}  // namespace client
