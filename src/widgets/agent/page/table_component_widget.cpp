#include "widgets/agent/page/table_component_widget.h"

#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLine>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/constants/app_colors.h"
#include "framework/theme/text_style.h"

namespace widgets {

namespace {

constexpr double kCellPadding = 8;
constexpr double kRule = 0.6;

}  // namespace

// One cell text laid out at the column's text width, with the height of its lines.
struct LaidOutCell {
    QTextLayout text;
    double height = 0;
};

// Every cell laid out at one column width; the row tops end with the total height.
struct TableComponentWidget::Layout {
    int width = -1;
    // Row-major. Cells of equal text in the header or in the body share one laid-out text: a
    // layout depends only on the text, the font and the width, and tables repeat their values.
    std::vector<std::shared_ptr<const LaidOutCell>> cells;
    QList<double> tops;
};

namespace {

std::shared_ptr<const LaidOutCell> layOutCell(const QString& text, const QFont& font,
                                              double width) {
    auto cell = std::make_shared<LaidOutCell>();
    cell->text.setText(text);
    cell->text.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    cell->text.setTextOption(option);
    cell->text.setCacheEnabled(true);
    cell->text.beginLayout();
    for (QTextLine line = cell->text.createLine(); line.isValid(); line = cell->text.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, cell->height));
        cell->height += line.height();
    }
    cell->text.endLayout();
    return cell;
}

}  // namespace

TableComponentWidget::TableComponentWidget(models::TableComponent table, double cardWidth,
                                           QWidget* parent)
    : QWidget(parent), _table(std::move(table)), _cardWidth(cardWidth) {
    const qsizetype columns = _table.tableHeaders.size();
    if (columns > 0) {
        _cells.append(QStringList(_table.tableHeaders));
        for (const auto& row : std::as_const(_table.tableRows)) {
            QStringList cells = row.mid(0, columns);
            while (cells.size() < columns) cells.append(QString());
            _cells.append(cells);
        }
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

TableComponentWidget::~TableComponentWidget() = default;

QString TableComponentWidget::cellText(int row, int column) const {
    return _cells.value(row).value(column);
}

double TableComponentWidget::availableWidth(int offered) const {
    if (offered > 0) return offered;
    if (_cardWidth > 0) return _cardWidth;
    return 300;
}

double TableComponentWidget::columnWidth(int width) const {
    const qsizetype columns = _table.tableHeaders.size();
    return columns ? availableWidth(width) / double(columns) : 0;
}

const TableComponentWidget::Layout& TableComponentWidget::layoutFor(int width) const {
    if (_layout && _layout->width == width) return *_layout;
    auto layout = std::make_unique<Layout>();
    layout->width = width;
    const double column = columnWidth(width);
    const double textWidth = std::max(1.0, column - 2 * kCellPadding);
    QFont body = framework::TextStyle{.size = 13, .weight = 400}.font(font());
    QFont header = framework::TextStyle{.size = 13, .weight = 600}.font(font());
    // Cell texts need no kerning or ligatures; plain advances are several times cheaper to lay out.
    body.setStyleStrategy(QFont::PreferNoShaping);
    header.setStyleStrategy(QFont::PreferNoShaping);
    QHash<QString, std::shared_ptr<const LaidOutCell>> headerTexts;
    QHash<QString, std::shared_ptr<const LaidOutCell>> bodyTexts;
    layout->cells.reserve(size_t(_cells.size() * _table.tableHeaders.size()));
    double y = kRule;
    for (qsizetype r = 0; r < _cells.size(); ++r) {
        auto& laidOut = r == 0 ? headerTexts : bodyTexts;
        double rowHeight = 0;
        for (const QString& text : _cells[r]) {
            std::shared_ptr<const LaidOutCell>& cell = laidOut[text];
            if (!cell) cell = layOutCell(text, r == 0 ? header : body, textWidth);
            rowHeight = std::max(rowHeight, cell->height);
            layout->cells.push_back(cell);
        }
        if (rowHeight == 0) rowHeight = QFontMetricsF(body).height();
        layout->tops.append(y);
        y += rowHeight + 2 * kCellPadding + kRule;
    }
    layout->tops.append(y);
    _layout = std::move(layout);
    return *_layout;
}

const QList<double>& TableComponentWidget::rowTops(int width) const {
    return layoutFor(int(availableWidth(width))).tops;
}

int TableComponentWidget::heightForWidth(int width) const {
    if (_cells.isEmpty()) return 0;
    return int(std::ceil(rowTops(width).back()));
}

QSize TableComponentWidget::sizeHint() const {
    const int w = int(availableWidth(width()));
    return {w, heightForWidth(w)};
}

void TableComponentWidget::paintEvent(QPaintEvent* event) {
    if (_cells.isEmpty()) return;
    const int w = int(availableWidth(width()));
    const Layout& layout = layoutFor(w);
    const double column = columnWidth(w);
    const qsizetype columns = _table.tableHeaders.size();
    QPainter p(this);
    const QRectF dirty = event->rect();
    // The first row that reaches into the painted area.
    const auto first =
        std::upper_bound(layout.tops.begin(), layout.tops.end(), dirty.top()) - layout.tops.begin();
    const QColor headerFill = [] {
        QColor c = framework::AppColors::mainColor();
        c.setAlpha(80);
        return c;
    }();
    const QColor ink(0, 0, 0, 222);
    for (qsizetype r = std::max<qsizetype>(0, first - 1); r < _cells.size(); ++r) {
        const double top = layout.tops[r];
        const double bottom = layout.tops[r + 1];
        if (top > dirty.bottom()) break;
        const QColor fill =
            r == 0 ? headerFill : (r % 2 == 1 ? QColor(Qt::white) : QColor(0xF9, 0xF9, 0xF9));
        p.fillRect(QRectF(0, top, column * columns, bottom - top), fill);
        p.setPen(ink);
        for (qsizetype c = 0; c < columns; ++c) {
            layout.cells[size_t(r * columns + c)]->text.draw(
                &p, QPointF(c * column + kCellPadding, top + kCellPadding));
        }
    }
    QPen rule(QColor(0xEE, 0xEE, 0xEE), kRule);
    p.setPen(rule);
    const double total = layout.tops.back();
    for (qsizetype r = std::max<qsizetype>(0, first - 1); r < layout.tops.size(); ++r) {
        const double y = layout.tops[r] - kRule / 2;
        if (y > dirty.bottom() + 1) break;
        p.drawLine(QPointF(0, y), QPointF(column * columns, y));
    }
    for (qsizetype c = 0; c <= columns; ++c) {
        const double x = std::min(c * column, column * columns - kRule / 2);
        p.drawLine(QPointF(x, std::max(0.0, dirty.top())),
                   QPointF(x, std::min(total, dirty.bottom() + 1.0)));
    }
}

}  // namespace widgets
