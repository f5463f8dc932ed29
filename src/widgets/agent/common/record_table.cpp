#include "widgets/agent/common/record_table.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "framework/widgets/containers.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

namespace {

QWidget* rowBox(QWidget* content, int height, Qt::Alignment alignment, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedHeight(height);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, alignment);
    return box;
}

}  // namespace

RecordTableHeader::RecordTableHeader(const QList<RecordTableRow>& rows, double padding, int spacing,
                                     double radius, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, spacing);
    for (const auto& row : rows) {
        // The column is as wide as its widest one-line label; long labels may wrap.
        auto* label = cardLabel(row.label, cardStyle(14, Qt::white, 700));
        label->setWordWrap(row.labelLines > 1);
        if (row.labelLines > 1) label->setMaximumWidth(120);
        label->setAlignment(Qt::AlignCenter);
        _labels.append(label);
        layout->addWidget(rowBox(label, row.height, Qt::AlignVCenter, column));
    }
    framework::CommonContainerOptions box;
    box.color = framework::AppColors::actionColor();
    box.radius = radius;
    box.noBorder = true;
    box.padding = padding;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new framework::CommonContainer(column, 0, box));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

RecordTableColumn::RecordTableColumn(const QList<RecordTableRow>& rows, const QStringList& values,
                                     double width, int spacing, bool boldValues, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, spacing);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RecordTableRow& row = rows[i];
        const QString value = values.value(i);
        QLabel* label = nullptr;
        if (i == 0) {
            label = cardLabel(value, cardStyle(16, framework::AppColors::actionColor(), 700));
        } else {
            const auto style = cardStyle(14, Qt::black, boldValues ? 700 : 400);
            // Rows without a line limit are cut where their fixed height ends.
            const int lines = row.lines > 0 ? row.lines : (row.height >= 65 ? 3 : 2);
            label = elidedCardLabel(value, style, lines);
        }
        if (row.centred) label->setAlignment(Qt::AlignCenter);
        _values.append(label);
        layout->addWidget(rowBox(label, row.height, Qt::AlignVCenter, column));
    }
    framework::CommonContainerOptions box;
    box.margin = 0;
    box.radius = 0;
    box.padding = 8;
    box.noBorder = true;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new framework::CommonContainer(column, width, box));
    if (width > 0) setFixedWidth(qRound(width));
}

QString RecordTableColumn::shownText(int row) const {
    const QLabel* label = _values.value(row);
    return label ? label->text() : QString();
}

RecordTable::RecordTable(QWidget* header, QList<QWidget*> columns, QWidget* parent)
    : QWidget(parent), _header(header), _columns(std::move(columns)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const bool fills = _columns.size() == 1 && _columns.front()->minimumWidth() == 0;
    if (fills) {
        row->addWidget(_header, 0, Qt::AlignVCenter);
        row->addWidget(_columns.front(), 1, Qt::AlignVCenter);
        return;
    }
    auto* strip = new QWidget;
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->setSpacing(0);
    for (QWidget* column : std::as_const(_columns))
        stripRow->addWidget(column, 0, Qt::AlignVCenter);
    strip->adjustSize();
    _scroll = new QScrollArea;
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _scroll->setWidgetResizable(false);
    _scroll->setWidget(strip);
    _scroll->setFixedHeight(strip->sizeHint().height() +
                            _scroll->horizontalScrollBar()->sizeHint().height());
    _scroll->viewport()->setAutoFillBackground(false);
    // The scroll bar sits below the columns: centre the labels on the columns alone.
    const int offset = qMax(0, (strip->sizeHint().height() - _header->sizeHint().height()) / 2);
    auto* headerHost = new QWidget;
    auto* headerColumn = new QVBoxLayout(headerHost);
    headerColumn->setContentsMargins(0, offset, 0, 0);
    headerColumn->addWidget(_header);
    headerColumn->addStretch(1);
    row->addWidget(headerHost, 0, Qt::AlignTop);
    row->addWidget(_scroll, 1, Qt::AlignTop);
}

}  // namespace widgets
