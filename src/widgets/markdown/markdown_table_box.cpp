#include "widgets/markdown/markdown_table_box.h"

#include <QPainter>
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

// What a shown row was laid out from, so that a later layout of the grown table keeps it.
struct TableRow {
    QStringList source;  // the row's cells as written
    // Its cells hold text alone: no object, image or link, which change as they load or as
    // the link builder does, so equal cells at the same width lay out the same.
    bool plain = true;
    qreal height = 0;  // grid lines left out
    size_t firstCell = 0;
    size_t cellCount = 0;
};

class TableBox final : public MarkdownBox {
public:
    QList<qreal> rowTops;  // one more than rows: the bottom
    QList<QColor> rowFills;
    QList<qreal> columnLefts;  // one more than columns: the right edge
    std::vector<Cell> cells;   // row by row
    std::vector<TableRow> rows;
    QList<TableAlignment> alignments;
    QColor background, border, grid;

    bool isGrowingBlock() const override { return true; }

    void paint(QPainter& painter, QPointF topLeft, const MarkdownPaintContext& c) const override {
        const QRectF r(topLeft, rect.size());
        // A pixel more each way: an aliased rectangle rounds to whole pixels.
        const QRectF reach = c.clip.adjusted(-1, -1, 1, 1);
        const auto shown = [&](const QRectF& area) {
            return c.clip.isEmpty() || area.intersects(reach);
        };
        // The row fills reach the rounded corners: they are drawn in the panel's shape, which a
        // strip that shows none of them needs no clip to.
        bool filled = false;
        for (int i = 0; i + 1 < rowTops.size() && !filled; ++i)
            filled = rowFills[i].alpha() > 0 && shown(rowArea(r, i));
        painter.save();
        if (filled) {
            beginRoundedPanel(painter, r, tableRadius, background, c.clip);
            for (int i = 0; i + 1 < rowTops.size(); ++i) {
                if (rowFills[i].alpha() > 0 && shown(rowArea(r, i)))
                    painter.fillRect(rowArea(r, i), rowFills[i]);
            }
        } else {
            fillRoundedPanel(painter, r, tableRadius, background, c.clip);
        }
        painter.restore();
        // The grid and the cells near the edge are drawn in the shape as the painter clips it
        // without antialiasing. A cell inside it paints the same without that clip, which each
        // of its lines of text would otherwise rasterise again, twice.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.save();
        bool clipped = false;
        const auto clipToShape = [&](bool shape) {
            if (shape == clipped) return;
            clipped = shape;
            if (shape) {
                clipToRoundedPanel(painter, r, tableRadius, c.clip);
            } else {
                painter.restore();
                painter.save();
            }
        };
        clipToShape(true);
        for (int i = 1; i + 1 < rowTops.size(); ++i) {
            const QRectF line(r.left(), r.top() + rowTops[i], r.width(), 1);
            if (shown(line)) painter.fillRect(line, grid);
        }
        for (int i = 1; i + 1 < columnLefts.size(); ++i)
            painter.fillRect(QRectF(r.left() + columnLefts[i], r.top(), 1, r.height()), grid);
        for (const Cell& cell : cells) {
            const QRectF extent = paintedExtent(cell).translated(topLeft);
            if (!shown(extent)) continue;
            clipToShape(!insideRoundedPanel(r, tableRadius, extent));
            cell.flow.paint(painter, topLeft + cell.at, c);
        }
        painter.restore();
        // The border within the host's clip, not the panel's.
        strokeRoundedPanel(painter, r, tableRadius, border, c.clip);
        painter.restore();
    }

    QRectF rowArea(const QRectF& r, int i) const {
        return QRectF(r.left(), r.top() + rowTops[i], r.width(), rowTops[i + 1] - rowTops[i]);
    }

    // Where a cell's flow paints, in the table: as wide as its widest line and as tall as the
    // flow, with room for ink that reaches beyond them.
    static QRectF paintedExtent(const Cell& cell) {
        constexpr qreal ink = 6;
        return QRectF(cell.at, QSizeF(cell.flow.naturalWidth(), cell.flow.height))
            .adjusted(-ink, -ink, ink, ink);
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

// Whether generated cell spans hold text alone.
bool plainSpans(const QList<InlineSpan>& spans) {
    return std::all_of(spans.cbegin(), spans.cend(), [](const InlineSpan& s) {
        return s.kind == InlineSpan::Kind::Text && plainSpans(s.children);
    });
}

// The earlier layout's row `shown` when it is row `source` of `span` as it was then, at the same
// width and alignments, and holds text alone: its cells can stand as they are.
const TableRow* keptRow(const TableBox& before, const InlineSpan& span, qreal width,
                        qsizetype source, size_t shown) {
    if (before.rect.width() != width || before.alignments != span.details().alignments ||
        shown >= before.rows.size())
        return nullptr;
    const TableRow& row = before.rows[shown];
    return row.plain && row.source == span.details().rows[source] ? &row : nullptr;
}

// The rows of the earlier layout that stay in a layout of `span` at `width`, by shown row (null:
// laid out again); the text boxes of the others go to `earlier`, for the cells laid out again.
std::vector<const TableRow*> keptRows(TableBox& before, const InlineSpan& span, qreal width,
                                      MarkdownReusableText& earlier) {
    std::vector<const TableRow*> kept;
    for (qsizetype row = 0; row < span.details().rows.size(); ++row)
        if (row != 1) kept.push_back(keptRow(before, span, width, row, kept.size()));
    for (size_t shown = 0; shown < before.rows.size(); ++shown) {
        if (shown < kept.size() && kept[shown]) continue;
        const TableRow& row = before.rows[shown];
        for (size_t i = row.firstCell; i < row.firstCell + row.cellCount; ++i)
            before.cells[i].flow.takeTextBoxes(earlier.boxes);
    }
    return kept;
}

// The cells of an earlier row moved into `box` with their row's top at `top`.
TableRow moveRow(TableBox& box, TableBox& before, const TableRow& row, qreal top) {
    TableRow moved = row;
    moved.firstCell = box.cells.size();
    for (size_t i = row.firstCell; i < row.firstCell + row.cellCount; ++i) {
        Cell& cell = before.cells[i];
        cell.at.setY(top + 1 + cellInsetY);
        box.cells.push_back(std::move(cell));
    }
    return moved;
}

// Row `source` of `span` laid out into `box` with its top at `top`.
TableRow layoutRow(TableBox& box, const InlineSpan& span, qsizetype source, qreal top,
                   qreal columnWidth, MarkdownLayoutContext& context) {
    const GptMarkdownThemeData& t = context.theme;
    const framework::TextStyle& style = source == 0 ? t.tableHeaderStyle : t.tableCellStyle;
    TableRow row{span.details().rows[source], true, 0, box.cells.size(), 0};
    for (qsizetype col = 0; col < span.details().alignments.size(); ++col) {
        const QString text = span.details().rows[source].value(col).trimmed();
        if (emptyCell(text)) continue;
        const qreal available = std::max<qreal>(columnWidth - 2 * cellInsetX, 1);
        Cell cell;
        const QList<InlineSpan> spans = context.inlineSpans(text, style);
        row.plain = row.plain && plainSpans(spans);
        cell.flow = layoutMarkdownSpans(spans, available, context);
        const qreal spare = std::max<qreal>(available - cell.flow.naturalWidth(), 0);
        const TableAlignment align = span.details().alignments[col];
        const qreal shift = align == TableAlignment::Right    ? spare
                            : align == TableAlignment::Center ? spare / 2
                                                              : 0;
        cell.at = QPointF(box.columnLefts[col] + 1 + cellInsetX + shift, top + 1 + cellInsetY);
        row.height = std::max(row.height, cell.flow.height + 2 * cellInsetY);
        box.cells.push_back(std::move(cell));
        ++row.cellCount;
    }
    return row;
}

// How far down `box` paints as the table it took over did at `height`, with the earlier rows
// `kept` (by shown row; null: laid out again): down to the first row laid out again, and above
// the bottom corners and border, old and new.
qreal unchangedHeight(const TableBox& box, const std::vector<const TableRow*>& kept, qreal height) {
    size_t same = 0;
    while (same < kept.size() && same < box.rows.size() && kept[same]) ++same;
    if (same == box.rows.size() && height == box.rect.height()) return height;
    const qreal corners = std::min(height, box.rect.height()) - tableRadius - 2;
    return std::max<qreal>(std::min(box.rowTops[qsizetype(same)], corners), 0);
}

}  // namespace

std::unique_ptr<MarkdownBox> layoutTable(const InlineSpan& span, qreal width,
                                         MarkdownLayoutContext& context) {
    const GptMarkdownThemeData& t = context.theme;
    // The same table before it grew: the rows that stay keep their cells, and the cells laid out
    // again take over the text boxes of the others.
    std::unique_ptr<TableBox> before =
        context.reusable ? context.reusable->takeBlock<TableBox>() : nullptr;
    MarkdownReusableText earlier;
    const std::vector<const TableRow*> kept =
        before ? keptRows(*before, span, width, earlier) : std::vector<const TableRow*>();
    MarkdownReusableText* const outer = context.reusable;
    if (before) context.reusable = &earlier;

    auto box = std::make_unique<TableBox>();
    box->background = t.tableBackgroundColor;
    box->border = t.tableBorderColor;
    box->grid = t.tableGridColor;
    box->alignments = span.details().alignments;
    const qsizetype columns = span.details().alignments.size();
    // Grid lines of 1 around and between the cells; the outer border is drawn over the outer
    // ones.
    const qreal columnWidth =
        std::max<qreal>((width - (columns + 1)) / std::max<qsizetype>(columns, 1), 1);
    for (qsizetype i = 0; i <= columns; ++i) box->columnLefts.append(i * (columnWidth + 1));
    box->cells.reserve(size_t(std::max<qsizetype>(span.details().rows.size() - 1, 0) * columns));
    qreal y = 0;
    for (qsizetype row = 0; row < span.details().rows.size(); ++row) {
        if (row == 1) continue;  // the alignment line
        const size_t shown = box->rows.size();
        box->rowTops.append(y);
        box->rowFills.append(row == 0       ? t.tableHeaderBackgroundColor
                             : row % 2 == 0 ? t.tableStripeColor
                                            : QColor(Qt::transparent));
        const TableRow* was = shown < kept.size() ? kept[shown] : nullptr;
        box->rows.push_back(was ? moveRow(*box, *before, *was, y)
                                : layoutRow(*box, span, row, y, columnWidth, context));
        y += 1 + box->rows.back().height;
    }
    context.reusable = outer;
    y += 1;
    box->rowTops.append(y);
    box->rect = QRectF(0, 0, width, y);
    if (before && before->rect.width() == width && before->alignments == box->alignments) {
        box->replaced = before->rect;
        box->unchangedTop = unchangedHeight(*box, kept, before->rect.height());
    }
    return box;
}

}  // namespace widgets
