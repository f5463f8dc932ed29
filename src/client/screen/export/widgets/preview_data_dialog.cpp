#include "client/screen/export/widgets/preview_data_dialog.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "client/stores/export_row_cells.h"

namespace client {

void PreviewTableModel::setTable(QList<models::ExportColumn> columns,
                                 QList<models::ExportValues> rows) {
    beginResetModel();
    _columns = std::move(columns);
    _rows = std::move(rows);
    endResetModel();
}

int PreviewTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

int PreviewTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_columns.size());
}

QVariant PreviewTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const auto& values = _rows[index.row()];
    const auto it = values.constFind(_columns[index.column()].key);
    return it == values.constEnd() ? QString() : exportCellText(*it);
}

QVariant PreviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return _columns.value(section).displayName;
}

PreviewDataDialog::PreviewDataDialog(PreviewData preview, QWidget* window)
    : QWidget(window),
      _preview(std::move(preview)),
      _sheets(new QTabBar(this)),
      _table(new QTableView(this)),
      _model(new PreviewTableModel(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(60, 40, 60, 40);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("previewPanel"));
    panel->setStyleSheet(
        QStringLiteral("#previewPanel { background: white; border-radius: 8px; }"));
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    auto* title = new QLabel(QStringLiteral("数据预览"), panel);
    title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    auto* close = new QPushButton(QStringLiteral("关闭"), panel);
    auto* head = new QHBoxLayout;
    head->addWidget(title, 1);
    head->addWidget(close);
    layout->addLayout(head);
    layout->addWidget(new QLabel(QStringLiteral("共 %1 个被试，预览前 %2 个")
                                     .arg(_preview.totalSubjects)
                                     .arg(_preview.previewCount),
                                 panel));
    layout->addWidget(_sheets);
    layout->addWidget(_table, 1);
    _table->setModel(_model);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->horizontalHeader()->setSectionsMovable(true);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    if (_preview.multiSheetPreview) {
        for (const auto& sheet : _preview.multiSheetPreview->tables)
            _sheets->addTab(sheet.subjectNickname);
        connect(_sheets, &QTabBar::currentChanged, this, &PreviewDataDialog::showTable);
    }
    _sheets->setVisible(_preview.multiSheetPreview.has_value());
    showTable(0);
    window->installEventFilter(this);
    setGeometry(window->rect());
    show();
    raise();
    setFocus();
}

void PreviewDataDialog::showTable(int index) {
    const auto valuesOf = [](const auto& rows) {
        QList<models::ExportValues> out;
        for (const auto& row : rows) out.append(row.values);
        return out;
    };
    if (_preview.snapshotPreview) {
        _model->setTable(_preview.snapshotPreview->columns,
                         valuesOf(_preview.snapshotPreview->rows));
    } else if (_preview.timeSeriesPreview) {
        const auto& table = _preview.timeSeriesPreview->table;
        _model->setTable(table.columns, valuesOf(table.rows));
    } else if (_preview.multiSheetPreview && index >= 0 &&
               index < _preview.multiSheetPreview->tables.size()) {
        const auto& table = _preview.multiSheetPreview->tables[index];
        _model->setTable(table.columns, valuesOf(table.rows));
    }
}

bool PreviewDataDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void PreviewDataDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreviewDataDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

}  // namespace client
