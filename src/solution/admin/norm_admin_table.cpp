#include "solution/admin/norm_admin_table.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <cmath>

#include "framework/theme/app_theme.h"
#include "solution/admin/norm_admin_formats.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_labels.h"
#include "solution/ui/solution_palette.h"

namespace solution {

namespace {

constexpr int kStatusColumn = 9;
constexpr int kFixedWidth = 526;  // id 150, version 88, sex 84, sample 100, status 104

// Every cell: its row's tint, a thin line below it, then its text, or in the status column the
// pill of the label in its colour on a light tint of it. No focus frame of the cell: the table
// rings the whole current row while it holds the focus.
class NormCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto& tokens = framework::AppTheme::tokens();
        painter->save();
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QColor>())
            painter->fillRect(option.rect, background.value<QColor>());
        painter->setPen(solutionTint(tokens.scheme.outlineVariant, 0.6));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        QFont font = option.font;
        const QVariant cellFont = index.data(Qt::FontRole);
        if (cellFont.canConvert<QFont>()) font = cellFont.value<QFont>();
        if (index.column() == kStatusColumn) {
            const auto look = normformat::lifecycle(
                NormLifecycleStatus(index.data(NormAdminTableModel::lifecycleRole).toInt()));
            font.setPixelSize(12);
            font.setWeight(QFont::DemiBold);
            const int textWidth = QFontMetrics(font).horizontalAdvance(look.label);
            const QRectF pill(option.rect.left() + 8, option.rect.center().y() - 11, textWidth + 20,
                              22);
            painter->setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(pill, 11, 11);
            painter->fillPath(path, solutionTint(look.color, 0.14));
            painter->setPen(look.color);
            painter->setFont(font);
            painter->drawText(pill, Qt::AlignCenter, look.label);
        } else {
            painter->setFont(font);
            painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
            const QRect text = option.rect.adjusted(10, 0, -10, 0);
            const auto alignment =
                Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter;
            painter->drawText(text, int(alignment),
                              QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight,
                                                            text.width()));
        }
        painter->restore();
    }
};

}  // namespace

NormAdminTableModel::NormAdminTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void NormAdminTableModel::setRows(QList<NormAdminRecord> rows, std::optional<int> selected) {
    const bool sameRows = rows == _rows;
    if (sameRows) {
        if (selected == _selected) return;
        _selected = selected;
        if (!_rows.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(_rows.size()) - 1, kColumns - 1));
        return;
    }
    beginResetModel();
    _rows = std::move(rows);
    _selected = selected;
    _hover.reset();
    endResetModel();
}

void NormAdminTableModel::setHover(std::optional<int> row) {
    if (row == _hover) return;
    const std::optional<int> before = std::exchange(_hover, row);
    for (const std::optional<int>& changed : {before, row}) {
        if (changed && *changed >= 0 && *changed < _rows.size())
            Q_EMIT dataChanged(index(*changed, 0), index(*changed, kColumns - 1),
                               {Qt::BackgroundRole});
    }
}

int NormAdminTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

int NormAdminTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant NormAdminTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _rows.size()) return {};
    const NormAdminRecord& norm = _rows.at(index.row());
    const bool selected = _selected && *_selected == index.row();
    const QColor accent = SolutionPalette{}.primary;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            switch (index.column()) {
                case 0:
                    return normformat::display(std::optional<QString>(norm.normId));
                case 1:
                    return normformat::display(std::optional<QString>(norm.toolId));
                case 2:
                    return normformat::display(std::optional<QString>(norm.metricId));
                case 3:
                    return normformat::display(std::optional<QString>(norm.version));
                case 4:
                    return normformat::display(norm.ageBand);
                case 5:
                    return normformat::display(norm.grade);
                case 6:
                    return labels::sex(norm.sex);
                case 7:
                    return normformat::display(norm.sampleSize);
                case 8:
                    return normformat::validity(norm.validFrom, norm.validTo);
                case kStatusColumn:
                    return normformat::lifecycle(norm.lifecycleStatus).label;
            }
            return {};
        case lifecycleRole:
            return int(norm.lifecycleStatus);
        case Qt::TextAlignmentRole:
            return int(index.column() == 7 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        case Qt::ForegroundRole:
            if (index.column() == 0 && selected) return accent;
            return framework::AppTheme::tokens().scheme.onSurface;
        case Qt::FontRole:
            if (index.column() == 0 && selected) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::BackgroundRole:
            if (selected) return solutionTint(accent, 0.10);
            if (_hover && *_hover == index.row()) return solutionTint(accent, 0.05);
            if (index.row() % 2 == 1)
                return solutionTint(framework::AppTheme::tokens().scheme.onSurface, 0.025);
            return {};
    }
    return {};
}

QVariant NormAdminTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    static const char* const kTitles[kColumns] = {"常模 ID", "工具", "指标",   "版本",   "年龄",
                                                  "年级",    "性别", "样本量", "有效期", "状态"};
    if (role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return QString::fromUtf8(kTitles[section]);
    if (role == Qt::ForegroundRole) return framework::AppTheme::tokens().scheme.onSurfaceVariant;
    if (role == Qt::FontRole) {
        QFont font;
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        return font;
    }
    return {};
}

NormAdminTable::NormAdminTable(NormAdminTableModel* model, std::function<void(int)> onOpen,
                               QWidget* parent)
    : QTableView(parent), _model(model), _onOpen(std::move(onOpen)) {
    setObjectName(QStringLiteral("solution-norm-table"));
    setModel(model);
    setItemDelegate(new NormCellDelegate(this));
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setCursor(Qt::PointingHandCursor);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(44);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Tab leaves the table: the arrows move between its rows.
    setTabKeyNavigation(false);
    const auto& tokens = framework::AppTheme::tokens();
    setStyleSheet(QStringLiteral("QTableView#solution-norm-table { border: 1px solid %1; "
                                 "border-radius: 12px; background: %2; }"
                                 "QHeaderView::section { background: %3; border: none; "
                                 "border-bottom: 1px solid %1; padding: 0 10px; height: 38px; }")
                      .arg(tokens.scheme.outlineVariant.name(), tokens.cardColor.name(),
                           tokens.scheme.surfaceContainerLow.name()));
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && _onOpen) _onOpen(index.row());
    });
    layOutColumns();
}

QList<int> NormAdminTable::columnWidths(int width) {
    const int table = std::max(width, kMinimumWidth);
    const double part = double(table - kFixedWidth) / 5.4;
    const int flexible = int(std::floor(part));
    const int validity = table - kFixedWidth - 4 * flexible;
    return {150, flexible, flexible, 88, flexible, flexible, 84, 100, validity, 104};
}

void NormAdminTable::layOutColumns() {
    const QList<int> widths = columnWidths(viewport()->width());
    for (int column = 0; column < widths.size(); ++column) setColumnWidth(column, widths[column]);
}

void NormAdminTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    layOutColumns();
}

void NormAdminTable::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    _model->setHover(index.isValid() ? std::optional<int>(index.row()) : std::nullopt);
}

void NormAdminTable::leaveEvent(QEvent* event) {
    QTableView::leaveEvent(event);
    _model->setHover(std::nullopt);
}

void NormAdminTable::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!hasFocus() || !currentIndex().isValid()) return;
    const int row = currentIndex().row();
    const QRect first = visualRect(model()->index(row, 0));
    const QRect last = visualRect(model()->index(row, model()->columnCount() - 1));
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(framework::AppTheme::tokens().focusRing, 2));
    painter.drawRoundedRect(QRectF(first.united(last)).adjusted(1, 1, -1, -1), 4, 4);
}

// The ring spans the row, so the whole view is drawn again when it moves, comes or goes.
void NormAdminTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update();
}

void NormAdminTable::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void NormAdminTable::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void NormAdminTable::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid() && _onOpen) {
        _onOpen(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace solution
