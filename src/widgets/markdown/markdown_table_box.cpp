#include "widgets/markdown/markdown_table_box.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "widgets/markdown/markdown_render_boxes.h"

namespace widgets {

namespace {

constexpr qreal tableRadius = 18;
constexpr qreal cellInsetX = 14;
constexpr qreal cellInsetY = 12;

struct Cell {
    MarkdownFlow flow;
    QPointF at;  // the flow's top left in the table
};

class TableBox final : public MarkdownBox {
public:
    QList<qreal> rowTops;  // one more than rows: the bottom
    QList<QColor> rowFills;
    QList<qreal> columnLefts;  // one more than columns: the right edge
    std::vector<Cell> cells;
    QColor background, border, grid;

    void paint(QPainter& painter, QPointF topLeft, const MarkdownPaintContext& c) const override {
        const QRectF r(topLeft, rect.size());
        painter.save();
        const QPainterPath shape = beginRoundedPanel(painter, r, tableRadius, background, c.clip);
        for (int i = 0; i + 1 < rowTops.size(); ++i) {
            if (rowFills[i].alpha() > 0)
                painter.fillRect(
                    QRectF(r.left(), r.top() + rowTops[i], r.width(), rowTops[i + 1] - rowTops[i]),
                    rowFills[i]);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (int i = 1; i + 1 < rowTops.size(); ++i)
            painter.fillRect(QRectF(r.left(), r.top() + rowTops[i], r.width(), 1), grid);
        for (int i = 1; i + 1 < columnLefts.size(); ++i)
            painter.fillRect(QRectF(r.left() + columnLefts[i], r.top(), 1, r.height()), grid);
        for (const Cell& cell : cells) cell.flow.paint(painter, topLeft + cell.at, c);
        // The border within the host's clip, not the panel's.
        painter.restore();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
        painter.restore();
    }

    void selectables(QPointF topLeft, std::vector<MarkdownSelectable>& out) const override {
        for (const Cell& cell : cells) cell.flow.selectables(topLeft + cell.at, out);
    }

    void takeTextBoxes(std::vector<std::unique_ptr<MarkdownBox>>& out) override {
        for (Cell& cell : cells) cell.flow.takeTextBoxes(out);
    }

    MarkdownHit hit(QPointF p) const override {
        for (const Cell& cell : cells) {
            const QPointF local = p - cell.at;
            if (local.x() >= 0 && local.y() >= 0 && local.y() < cell.flow.height) {
                const MarkdownHit h = cell.flow.hit(local);
                if (h.kind != MarkdownHit::Kind::None) return h;
            }
        }
        return {};
    }
};

// Nothing, or an alignment mark: two or more dashes between optional colons.
bool emptyCell(const QString& trimmed) {
    const qsizetype from = trimmed.startsWith(u':') ? 1 : 0;
    const qsizetype to = trimmed.size() - (trimmed.size() > from && trimmed.endsWith(u':') ? 1 : 0);
    if (trimmed.isEmpty()) return true;
    if (to - from < 2) return false;
    return std::all_of(trimmed.begin() + from, trimmed.begin() + to,
                       [](QChar c) { return c == u'-'; });
}

}  // namespace

std::unique_ptr<MarkdownBox> layoutTable(const InlineSpan& span, qreal width,
                                         MarkdownLayoutContext& context) {
    const GptMarkdownThemeData& t = context.theme;
    auto box = std::make_unique<TableBox>();
    box->background = t.tableBackgroundColor;
    box->border = t.tableBorderColor;
    box->grid = t.tableGridColor;
    const qsizetype columns = span.alignments.size();
    // Grid lines of 1 around and between the cells; the outer border is drawn over the outer
    // ones.
    const qreal columnWidth =
        std::max<qreal>((width - (columns + 1)) / std::max<qsizetype>(columns, 1), 1);
    for (qsizetype i = 0; i <= columns; ++i) box->columnLefts.append(i * (columnWidth + 1));
    box->cells.reserve(size_t(std::max<qsizetype>(span.rows.size() - 1, 0) * columns));
    qreal y = 0;
    for (qsizetype row = 0; row < span.rows.size(); ++row) {
        if (row == 1) continue;  // the alignment line
        box->rowTops.append(y);
        box->rowFills.append(row == 0       ? t.tableHeaderBackgroundColor
                             : row % 2 == 0 ? t.tableStripeColor
                                            : QColor(Qt::transparent));
        const framework::TextStyle& style = row == 0 ? t.tableHeaderStyle : t.tableCellStyle;
        qreal rowHeight = 0;
        for (qsizetype col = 0; col < columns; ++col) {
            const QString text = span.rows[row].value(col).trimmed();
            if (emptyCell(text)) continue;
            const qreal available = std::max<qreal>(columnWidth - 2 * cellInsetX, 1);
            Cell cell;
            cell.flow = layoutMarkdownSpans(context.inlineSpans(text, style), available, context);
            const qreal spare = std::max<qreal>(available - cell.flow.naturalWidth(), 0);
            const TableAlignment align = span.alignments[col];
            const qreal shift = align == TableAlignment::Right    ? spare
                                : align == TableAlignment::Center ? spare / 2
                                                                  : 0;
            cell.at = QPointF(box->columnLefts[col] + 1 + cellInsetX + shift, y + 1 + cellInsetY);
            rowHeight = std::max(rowHeight, cell.flow.height + 2 * cellInsetY);
            box->cells.push_back(std::move(cell));
        }
        y += 1 + rowHeight;
    }
    y += 1;
    box->rowTops.append(y);
    box->rect = QRectF(0, 0, width, y);
    return box;
}

}  // namespace widgets
