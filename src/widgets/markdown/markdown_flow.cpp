#include "widgets/markdown/markdown_flow.h"

#include <QPainter>
#include <algorithm>

namespace widgets {

namespace {

using Kind = InlineSpan::Kind;

bool isObject(const InlineSpan& span) {
    return span.kind == Kind::SourceTag || span.kind == Kind::Image || span.kind == Kind::Formula;
}

struct LineCutter {
    QList<MarkdownLine> lines{MarkdownLine{}};

    void add(const InlineSpan& span, const QString& url, const QString& title) {
        if (span.kind == Kind::Text) {
            qsizetype from = 0;
            while (from <= span.text.size()) {
                const qsizetype end = span.text.indexOf(u'\n', from);
                // Most runs hold no line break: they are taken whole, shared, not copied.
                const QString part =
                    from == 0 && end < 0
                        ? span.text
                        : span.text.sliced(from, (end < 0 ? span.text.size() : end) - from);
                if (!part.isEmpty()) {
                    MarkdownLineItem item{
                        .text = part, .style = span.style, .url = url, .title = title};
                    lines.last().items.append(std::move(item));
                }
                if (end < 0) break;
                lines.last().breakStyle = span.style;
                lines.append(MarkdownLine{});
                from = end + 1;
            }
            for (const InlineSpan& child : span.children) add(child, url, title);
        } else if (span.kind == Kind::Link) {
            for (const InlineSpan& child : span.children)
                add(child, span.details().url, span.details().title);
        } else {
            MarkdownLineItem item{.kind = isObject(span) ? MarkdownLineItem::Kind::Object
                                                         : MarkdownLineItem::Kind::Block,
                                  .style = span.style,
                                  .url = url,
                                  .title = title,
                                  .span = span};
            lines.last().items.append(std::move(item));
        }
    }
};

bool blank(const MarkdownLineItem& item) {
    return item.kind == MarkdownLineItem::Kind::Text && item.text.trimmed().isEmpty();
}

}  // namespace

int MarkdownTextLines::lineFor(qsizetype position) const {
    const int count = lineCount();
    if (count > 0 && position == text().size()) return count - 1;
    for (int i = 0; i < count; ++i)
        if (lineAt(i).end() > position) return i;
    return -1;
}

int MarkdownTextLines::lineAtX(int index, qreal x) const {
    const int row = lineAt(index).row;
    int first = index;
    while (first > 0 && lineAt(first - 1).row == row) --first;
    int at = first;
    for (int i = first + 1; i < lineCount() && lineAt(i).row == row; ++i)
        if (lineAt(i).line.x() <= x) at = i;
    return at;
}

void MarkdownFlow::append(std::unique_ptr<MarkdownBox> box) {
    box->rect.moveTop(height);
    height += box->rect.height();
    boxes.push_back(std::move(box));
}

void MarkdownFlow::paint(QPainter& painter, QPointF topLeft, const MarkdownPaintContext& c) const {
    for (const auto& box : boxes) {
        const QRectF at = box->rect.translated(topLeft);
        if (!c.clip.isEmpty() && (at.bottom() < c.clip.top() || at.top() > c.clip.bottom()))
            continue;
        box->paint(painter, at.topLeft(), c);
    }
}

MarkdownHit MarkdownFlow::hit(QPointF point) const {
    // Boxes are sorted by their top; find the one under the point.
    auto it = std::upper_bound(boxes.begin(), boxes.end(), point.y(),
                               [](qreal y, const auto& box) { return y < box->rect.top(); });
    if (it == boxes.begin()) return {};
    const MarkdownBox& box = **std::prev(it);
    if (!box.rect.contains(point)) return {};
    return box.hit(point - box.rect.topLeft());
}

qreal MarkdownFlow::firstLineMiddle() const {
    return boxes.empty() ? 0 : boxes.front()->rect.top() + boxes.front()->firstLineMiddle();
}

qreal MarkdownFlow::firstBaseline() const {
    return boxes.empty() ? 0 : boxes.front()->rect.top() + boxes.front()->firstBaseline();
}

qreal MarkdownFlow::naturalWidth() const {
    qreal widest = 0;
    for (const auto& box : boxes) widest = std::max(widest, box->rect.left() + box->naturalWidth());
    return widest;
}

qreal MarkdownFlow::inkWidth() const {
    qreal widest = 0;
    for (const auto& box : boxes) widest = std::max(widest, box->rect.left() + box->inkWidth());
    return widest;
}

void MarkdownFlow::codeScrollLimits(QHash<int, qreal>& limits) const {
    for (const auto& box : boxes) box->codeScrollLimits(limits);
}

void MarkdownFlow::selectables(QPointF topLeft, std::vector<MarkdownSelectable>& out) const {
    for (const auto& box : boxes) box->selectables(topLeft + box->rect.topLeft(), out);
}

qreal MarkdownFlow::unchangedTop() const {
    for (const auto& box : boxes) {
        if (box->replaced.topLeft() != box->rect.topLeft() ||
            box->replaced.width() != box->rect.width())
            return box->rect.top();
        if (box->unchangedTop < box->rect.height() || box->replaced.height() != box->rect.height())
            return box->rect.top() + std::min(box->unchangedTop, box->rect.height());
    }
    return height;
}

std::optional<MarkdownChangedArea> MarkdownFlow::changedArea() const {
    std::optional<MarkdownChangedArea> area;
    for (const auto& box : boxes) {
        // A box that grew moves what stands below it: only the last one may.
        const bool grew = box->replaced.topLeft() == box->rect.topLeft() &&
                          box->replaced.width() == box->rect.width() &&
                          box->replaced.height() < box->rect.height() &&
                          !box->changedArea.isEmpty() && box == boxes.back();
        if (box->replaced != box->rect && !grew) return std::nullopt;
        if (!box->changedArea.isEmpty()) {
            if (area) return std::nullopt;
            area = MarkdownChangedArea{box->changedArea.translated(box->rect.topLeft()), grew};
        } else if (box->unchangedTop < box->rect.height()) {
            return std::nullopt;
        }
    }
    return area;
}

void MarkdownFlow::takeTextBoxes(std::vector<std::unique_ptr<MarkdownBox>>& out) {
    for (auto& box : boxes) {
        if (box->isText()) {
            out.push_back(std::move(box));
            continue;
        }
        const size_t nested = out.size();
        box->takeTextBoxes(out);
        // A box taking one of these over at the same rect in this flow stands elsewhere.
        for (size_t i = nested; i < out.size(); ++i) out[i]->rect.setWidth(0);
    }
}

void MarkdownFlow::takeGrowingBlocks(std::vector<std::unique_ptr<MarkdownBox>>& out) {
    for (auto& box : boxes)
        if (box->isGrowingBlock()) out.push_back(std::move(box));
    std::erase(boxes, nullptr);
}

QList<MarkdownLine> markdownLines(const QList<InlineSpan>& spans) {
    if (spans.isEmpty()) return {};
    LineCutter cutter;
    for (const InlineSpan& span : spans) cutter.add(span, {}, {});
    return cutter.lines;
}

void layoutMarkdownLine(const MarkdownLine& line, qreal width, MarkdownLayoutContext& context,
                        MarkdownFlow& flow) {
    const bool holdsBlock = std::any_of(line.items.cbegin(), line.items.cend(), [](const auto& i) {
        return i.kind == MarkdownLineItem::Kind::Block;
    });
    // Most lines are one run: their items go to the text box as they are, uncopied.
    if (!holdsBlock) {
        flow.append(layoutMarkdownText(line.items, line.breakStyle, width, context));
        return;
    }
    // A block stands on its own; the white space around it on its line shows nothing.
    QList<MarkdownLineItem> run;
    const auto flush = [&] {
        if (!std::all_of(run.cbegin(), run.cend(), blank))
            flow.append(layoutMarkdownText(run, line.breakStyle, width, context));
        run.clear();
    };
    for (const MarkdownLineItem& item : line.items) {
        if (item.kind != MarkdownLineItem::Kind::Block) {
            run.append(item);
            continue;
        }
        flush();
        const qreal inset = std::min<qreal>(item.span.inset, width);
        std::unique_ptr<MarkdownBox> box = layoutMarkdownBlock(item.span, width - inset, context);
        box->rect.moveLeft(inset);
        flow.append(std::move(box));
    }
    flush();
}

MarkdownFlow layoutMarkdownSpans(const QList<InlineSpan>& spans, qreal width,
                                 MarkdownLayoutContext& context) {
    MarkdownFlow flow;
    for (const MarkdownLine& line : markdownLines(spans))
        layoutMarkdownLine(line, width, context, flow);
    return flow;
}

}  // namespace widgets
