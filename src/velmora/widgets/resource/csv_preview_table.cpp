#include "velmora/widgets/resource/csv_preview_table.h"

#include <QAbstractTableModel>
#include <QCoroFuture>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <memory>

#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"

namespace velmora {

namespace {

QFont textFont(const QFont& base, bool header) {
    QFont font = base;
    font.setPixelSize(12);
    if (header) font.setWeight(QFont::DemiBold);
    return font;
}

// The header row above the shown rows, every row as wide as the widest.
class CsvPreviewModel : public QAbstractTableModel {
public:
    CsvPreviewModel(std::shared_ptr<const CsvPreviewData> data, QFont base, QObject* parent)
        : QAbstractTableModel(parent),
          _data(std::move(data)),
          _columns(_data->columnCount()),
          _font(textFont(base, false)),
          _headerFont(textFont(base, true)) {
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
        _headerBackground = scheme.surfaceContainerHighest.isValid()
                                ? scheme.surfaceContainerHighest
                                : scheme.surface;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(_data->rows.size()) + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : _columns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const bool header = index.row() == 0;
        switch (role) {
            case Qt::DisplayRole:
            case Qt::ToolTipRole: {
                const QStringList& row = header ? _data->headers : _data->rows[index.row() - 1];
                const QString cell = index.column() < row.size() ? row[index.column()] : QString();
                if (header || index.column() >= _data->headers.size()) {
                    return role == Qt::DisplayRole ? QVariant(cell) : QVariant();
                }
                // A time shown as a date keeps its stored number in the tooltip.
                const QString shown =
                    CsvPreviewData::shownCell(_data->headers[index.column()], cell);
                if (role == Qt::DisplayRole) return shown;
                return shown == cell ? QVariant() : QVariant(cell);
            }
            case Qt::FontRole:
                return header ? _headerFont : _font;
            case Qt::BackgroundRole:
                return header ? QVariant(_headerBackground) : QVariant();
            default:
                return {};
        }
    }

private:
    std::shared_ptr<const CsvPreviewData> _data;
    int _columns;
    QFont _font;
    QFont _headerFont;
    QColor _headerBackground;
};

// Cells are plain text inset 6 on every side; the header row on its own background.
class CsvCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.isValid()) painter->fillRect(option.rect, background.value<QColor>());
        painter->save();
        painter->setFont(index.data(Qt::FontRole).value<QFont>());
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(kInset, kInset, -kInset, -kInset),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const QFontMetrics metrics(index.data(Qt::FontRole).value<QFont>());
        return metrics.size(0, index.data().toString()) + QSize(2 * kInset, 2 * kInset);
    }

private:
    static constexpr int kInset = 6;
};

QLabel* messageLabel(const QString& text, const QString& name, const QColor& color,
                     QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label's own margin: a style sheet on an ancestor resets its contents margins.
    label->setMargin(16);
    label->setFont(textFont(label->font(), false));
    if (color.isValid()) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    }
    return label;
}

}  // namespace

CsvPreviewTable::CsvPreviewTable(QString content, int maxRows, QWidget* parent)
    : QWidget(parent), _content(std::move(content)), _maxRows(maxRows) {
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    parse();
}

void CsvPreviewTable::setContent(const QString& content) {
    if (content == _content) return;
    _content = content;
    parse();
}

CsvPreviewTable::Outcome CsvPreviewTable::parseOutcome(const QString& content, int maxRows) {
    try {
        return {CsvPreviewData::parse(content, maxRows), std::nullopt};
    } catch (const std::exception& failure) {
        return {std::nullopt, QStringLiteral("无法解析 CSV：") + QString::fromUtf8(failure.what())};
    }
}

void CsvPreviewTable::parse() {
    const quint64 generation = ++_generation;
    if (_content.size() <= kAsyncChars) {
        apply(parseOutcome(_content, _maxRows));
        return;
    }
    _data.reset();
    _error.reset();
    QFuture<Outcome> parsing =
        QtConcurrent::run(&CsvPreviewTable::parseOutcome, _content, _maxRows);
    framework::bindTo(
        this,
        [](QFuture<Outcome> future) -> QCoro::Task<Outcome> {
            co_return co_await future;
        }(std::move(parsing)),
        [this, generation](Outcome outcome) {
            if (generation == _generation) apply(std::move(outcome));
        },
        QStringLiteral("CSV preview parse"));
}

void CsvPreviewTable::apply(Outcome outcome) {
    _data = std::move(outcome.data);
    _error = std::move(outcome.error);
    QWidget* body = buildBody();
    if (_body) {
        delete _layout->replaceWidget(_body, body);  // the old item is ours to free
        delete _body;
    } else {
        _layout->addWidget(body);
    }
    _body = body;
    Q_EMIT parsed();
}

QWidget* CsvPreviewTable::buildBody() {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    if (_error) return messageLabel(*_error, QStringLiteral("csvPreviewError"), scheme.error, this);
    if (_data->isEmpty()) {
        return messageLabel(QStringLiteral("(空文件)"), QStringLiteral("csvPreviewEmpty"), QColor(),
                            this);
    }
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const qsizetype shown = _data->rows.size();
    QString summary = QStringLiteral("共 %1 行").arg(_data->totalRows);
    if (_data->totalRows > shown) summary += QStringLiteral("，预览前 %1 行").arg(shown);
    auto* summaryLabel = new QLabel(summary, body);
    summaryLabel->setObjectName(QStringLiteral("csvPreviewSummary"));
    summaryLabel->setContentsMargins(12, 8, 12, 4);
    summaryLabel->setFont(textFont(summaryLabel->font(), false));
    summaryLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name(QColor::HexArgb)));
    column->addWidget(summaryLabel);

    // The view scrolls both ways itself and paints only the cells in sight.
    auto* table = new QTableView(body);
    table->setObjectName(QStringLiteral("csvPreviewTable"));
    table->setModel(
        new CsvPreviewModel(std::make_shared<const CsvPreviewData>(*_data), table->font(), table));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setFrameShape(QFrame::NoFrame);
    table->setItemDelegate(new CsvCellDelegate(table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setWordWrap(false);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setStyleSheet(
        QStringLiteral("QTableView { gridline-color: %1; background: transparent; }")
            .arg(framework::AppTheme::tokens().divider.name(QColor::HexArgb)));
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    column->addWidget(table, 1);
    return body;
}

}  // namespace velmora
