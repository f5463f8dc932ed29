#include "client/features/export/widgets/preview_data_dialog.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "client/data/export/export_utils.h"
#include "client/data/stores/export_row_cells.h"
#include "framework/platform/in_window_modal.h"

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
    return parent.isValid() ? 0 : int(_columns.size()) + 1;
}

QVariant PreviewTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::BackgroundRole) {
        // The first, third, … rows are tinted.
        return index.row() % 2 == 0 ? QVariant(QColor(0xF5, 0xF7, 0xFA)) : QVariant();
    }
    if (role == Qt::FontRole && index.column() == 0) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole) return {};
    if (index.column() == 0) return QString::number(index.row() + 1);
    const auto& values = _rows[index.row()];
    const framework::Json* cell = values.find(_columns[index.column() - 1].key);
    return cell ? exportCellText(*cell) : QString();
}

QVariant PreviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("序号") : _columns.value(section - 1).displayName;
}

PreviewDataDialog::PreviewDataDialog(PreviewData preview, QWidget* window)
    : QWidget(window),
      _preview(std::move(preview)),
      _panel(new QWidget(this)),
      _sheets(new QTabBar(_panel)),
      _table(new QTableView(_panel)),
      _model(new PreviewTableModel(this)),
      _empty(new QLabel(QStringLiteral("暂无预览数据"), _panel)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    _panel->setObjectName(QStringLiteral("previewPanel"));
    _panel->setStyleSheet(
        QStringLiteral("#previewPanel { background: white; border-radius: 8px; }"));
    auto* layout = new QVBoxLayout(_panel);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(QStringLiteral("▦"), _panel);
    icon->setStyleSheet(QStringLiteral("font-size: 22px; color: #1976D2;"));
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("数据预览"), _panel);
    title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    titles->addWidget(title);
    titles->addWidget(new QLabel(QStringLiteral("共 %1 个被试，预览前 %2 个")
                                     .arg(_preview.totalSubjects)
                                     .arg(_preview.previewCount),
                                 _panel));
    auto* close = new QPushButton(QStringLiteral("✕"), _panel);
    close->setFlat(true);
    close->setToolTip(QStringLiteral("关闭"));
    head->addWidget(icon);
    head->addLayout(titles, 1);
    head->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(head);
    layout->addWidget(_sheets);
    layout->addWidget(_table, 1);
    layout->addWidget(_empty, 1, Qt::AlignCenter);

    _table->setModel(_model);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setWordWrap(true);
    _table->setTextElideMode(Qt::ElideRight);
    _table->verticalHeader()->hide();
    // Fixed sizes: nothing is measured from the contents, however wide the table.
    QHeaderView* header = _table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultSectionSize(kColumnWidth);
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setSectionsMovable(true);
    const int twoLines = 2 * fontMetrics().lineSpacing() + 12;
    header->setFixedHeight(twoLines);
    _table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    _table->verticalHeader()->setDefaultSectionSize(twoLines);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    const bool multiSheet = _preview.scheme == models::ExportScheme::multiSheet &&
                            _preview.multiSheetPreview.has_value();
    if (multiSheet) {
        for (const auto& sheet : _preview.multiSheetPreview->tables)
            _sheets->addTab(ExportUtils::sanitizeSheetName(sheet.subjectNickname));
        _sheets->setUsesScrollButtons(true);
        _sheets->setExpanding(false);
        connect(_sheets, &QTabBar::currentChanged, this, &PreviewDataDialog::showTable);
    }
    _sheets->setVisible(multiSheet);
    showTable(0);
    window->installEventFilter(this);
    setGeometry(window->rect());
    placePanel();
    show();
    raise();
    setFocus();
}

void PreviewDataDialog::placePanel() {
    const QSize size(qRound(width() * 0.85), qRound(height() * 0.8));
    _panel->setGeometry(
        QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void PreviewDataDialog::showTable(int index) {
    const auto valuesOf = [](const auto& rows) {
        QList<models::ExportValues> out;
        for (const auto& row : rows) out.append(row.values);
        return out;
    };
    bool shown = true;
    switch (_preview.scheme) {
        case models::ExportScheme::wideSnapshot:
            shown = _preview.snapshotPreview.has_value();
            if (shown) {
                _model->setTable(_preview.snapshotPreview->columns,
                                 valuesOf(_preview.snapshotPreview->rows));
            }
            break;
        case models::ExportScheme::timeSeries:
            shown = _preview.timeSeriesPreview.has_value();
            if (shown) {
                const auto& table = _preview.timeSeriesPreview->table;
                _model->setTable(table.columns, valuesOf(table.rows));
            }
            break;
        case models::ExportScheme::multiSheet:
            shown = _preview.multiSheetPreview && index >= 0 &&
                    index < _preview.multiSheetPreview->tables.size();
            if (shown) {
                const auto& table = _preview.multiSheetPreview->tables[index];
                _model->setTable(table.columns, valuesOf(table.rows));
            }
            break;
    }
    _table->setVisible(shown);
    _empty->setVisible(!shown);
    _table->horizontalHeader()->resizeSection(0, kNumberWidth);
}

bool PreviewDataDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placePanel();
    }
    return QWidget::eventFilter(watched, event);
}

bool PreviewDataDialog::event(QEvent* event) {
    // The window's back shortcuts would leave the page beneath while the preview stays over
    // the next one; Escape reaches keyPressEvent instead.
    if (event->type() == QEvent::ShortcutOverride &&
        framework::isWindowBackKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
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
