#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "framework/theme/app_theme.h"
#include "widgets/markdown/markdown_flow.h"
#include "widgets/markdown/markdown_object_renderer.h"
#include "widgets/markdown/markdown_render_boxes.h"
#include "widgets/markdown/markdown_style_fonts.h"

namespace widgets {

using framework::TextStyle;

namespace {

// Inline objects take the place of one no-break space whose advance is stretched to their width.
constexpr QChar objectChar = QChar(0x00A0);

struct InlineObject {
    enum class Kind { Badge, Image, Formula, Placeholder } kind;
    qsizetype position = 0;
    QSizeF size;
    qreal ascent = 0;  // above the baseline
    qreal lead = 0;    // empty space before the drawing (a display formula's inset)
    QString text;      // badge number, formula source
    TextStyle style;
    QString url;
    std::shared_ptr<const MarkdownObject> object;
};

struct LinkRange {
    qsizetype start = 0;
    qsizetype end = 0;
    QString url;
    QString title;
};

struct Metrics {
    qreal ascent = 0;
    qreal descent = 0;
};

// A run's share of its line: its font's ascent and descent, scaled to the style's line height.
Metrics lineMetrics(const TextStyle& style) {
    const StyleFont& f = styleFont(style);
    const qreal natural = f.ascent + f.descent;
    if (style.height <= 0 || natural <= 0) return {f.ascent, f.descent};
    const qreal total = styleLineHeight(style);
    return {f.ascent * total / natural, total - f.ascent * total / natural};
}

// A run of the text in one style, or an inline object's character: what its lines take.
struct RunMetrics {
    qsizetype start = 0;
    qsizetype end = 0;
    Metrics metrics;
};

quint64 nextSerial() {
    static quint64 next = 0;
    return ++next;
}

class TextBox final : public MarkdownBox {
public:
    // Tells this box from any earlier one at the same address, and from its own earlier lines.
    quint64 serial = nextSerial();
    // What the box was made of: an equal paragraph takes the box over.
    QList<MarkdownLineItem> items;
    TextStyle breakStyle;
    QList<RunMetrics> runs;
    qreal width = -1;  // of the lines; -1: none yet
    QTextLayout layout;
    QList<InlineObject> objects;
    QList<LinkRange> links;
    QList<Metrics> lineBoxes;  // per line: ascent and descent, from the top of the line
    QList<qreal> lineTops;
    qreal natural = 0;

    bool isText() const override { return true; }

    void paint(QPainter& painter, QPointF topLeft, const MarkdownPaintContext& c) const override {
        QList<QTextLayout::FormatRange> hover;
        if (c.hoveredLinkOwner == this && c.hoveredLink >= 0 && c.hoveredLink < links.size()) {
            const LinkRange& l = links[c.hoveredLink];
            QTextCharFormat f;
            f.setForeground(c.theme.linkHoverTextColor);
            f.setUnderlineColor(c.theme.linkHoverTextColor);
            f.setFontUnderline(true);
            hover.append({int(l.start), int(l.end - l.start), f});
        }
        if (c.selected) {
            QTextCharFormat f;
            f.setBackground(c.selectionColor);
            for (const auto& [from, to] : c.selected(this))
                hover.append({int(from), int(to - from), f});
        }
        layout.draw(&painter, topLeft, hover);
        for (const InlineObject& o : objects) {
            const QTextLine line = layout.lineForTextPosition(int(o.position));
            if (!line.isValid()) continue;
            const qreal x = line.cursorToX(int(o.position)) + o.lead;
            const qreal baseline = line.y() + line.ascent();
            const QRectF r(topLeft + QPointF(x, baseline - o.ascent), o.size);
            paintObject(painter, o, r, c);
        }
    }

    void paintObject(QPainter& painter, const InlineObject& o, const QRectF& r,
                     const MarkdownPaintContext& c) const {
        switch (o.kind) {
            case InlineObject::Kind::Badge:
                paintSourceBadge(painter, r, o.text);
                break;
            case InlineObject::Kind::Image:
                paintImageBox(painter, r, o.url);
                break;
            case InlineObject::Kind::Formula:
                o.object->paint(painter, r);
                break;
            case InlineObject::Kind::Placeholder: {
                const StyleFont& f = styleFont(o.style);
                painter.setFont(f.font);
                painter.setPen(o.style.color.isValid() ? o.style.color : c.theme.bodyTextColor);
                painter.drawText(QPointF(r.left(), r.top() + o.ascent), o.text);
                break;
            }
        }
    }

    // Images paint from the state they had when laid out; a state change lays the box out again.
    std::function<MarkdownImageState(const QString&)> imageState;

    void paintImageBox(QPainter& painter, const QRectF& r, const QString& url) const {
        const MarkdownImageState state = imageState ? imageState(url) : MarkdownImageState{};
        if (state.status == MarkdownImageState::Status::Ready)
            painter.drawImage(r, state.image);
        else if (state.status == MarkdownImageState::Status::Failed)
            paintImageError(painter, r);
        else
            paintImageLoading(painter, r, state.progress);
    }

    int lineAt(qreal y) const {
        for (int i = 0; i < layout.lineCount(); ++i)
            if (y < lineTops[i] + lineBoxes[i].ascent + lineBoxes[i].descent) return i;
        return layout.lineCount() - 1;
    }

    MarkdownHit hit(QPointF p) const override {
        if (links.isEmpty() || layout.lineCount() == 0) return {};
        const QTextLine line = layout.lineAt(lineAt(p.y()));
        if (p.x() < 0 || p.x() > line.naturalTextWidth()) return {};
        const int cursor = line.xToCursor(p.x(), QTextLine::CursorOnCharacter);
        for (int i = 0; i < links.size(); ++i) {
            const LinkRange& l = links[i];
            if (cursor >= l.start && cursor < l.end)
                return {MarkdownHit::Kind::Link, this, i, l.url, l.title, {}};
        }
        return {};
    }

    qreal firstLineMiddle() const override {
        if (lineBoxes.isEmpty()) return rect.height() / 2;
        return (lineBoxes[0].ascent + lineBoxes[0].descent) / 2;
    }
    qreal firstBaseline() const override {
        return lineBoxes.isEmpty() ? rect.height() : lineBoxes[0].ascent;
    }
    qreal naturalWidth() const override { return natural; }

    // Runs of text cut at the formulas, which take part on their own.
    void selectables(QPointF topLeft, std::vector<MarkdownSelectable>& out) const override {
        qsizetype from = 0;
        bool continues = false;
        const auto run = [&](qsizetype to) {
            if (to <= from) return;
            QList<qsizetype> drawn;
            for (const InlineObject& o : objects)
                if (o.position >= from && o.position < to) drawn.append(o.position);
            out.push_back({this, serial, &layout, from, to, {}, topLeft, {}, continues, drawn});
            continues = true;
        };
        for (const InlineObject& o : objects) {
            if (o.kind != InlineObject::Kind::Formula && o.kind != InlineObject::Kind::Placeholder)
                continue;
            run(o.position);
            const QTextLine line = layout.lineForTextPosition(int(o.position));
            const qreal x = line.cursorToX(int(o.position)) + o.lead;
            const QRectF r(topLeft + QPointF(x, line.y() + line.ascent() - o.ascent),
                           o.size - QSizeF(o.lead, 0));
            out.push_back({this,
                           serial,
                           nullptr,
                           o.position,
                           o.position + 1,
                           o.text,
                           topLeft,
                           r,
                           continues,
                           {}});
            continues = true;
            from = o.position + 1;
        }
        run(layout.text().size());
    }
};

QTextCharFormat charFormat(const TextStyle& style, const QColor& fallbackColor) {
    QTextCharFormat f = styleFont(style).format;
    const QColor color = style.color.isValid() ? style.color : fallbackColor;
    f.setForeground(color);
    if (style.background.isValid()) f.setBackground(style.background);
    if (style.underline) {
        f.setFontUnderline(true);
        f.setUnderlineColor(style.decorationColor.isValid() ? style.decorationColor : color);
    }
    return f;
}

// The size and baseline of an inline object, and how it is drawn.
InlineObject inlineObject(const MarkdownLineItem& item, qreal width,
                          MarkdownLayoutContext& context) {
    const InlineSpan& span = item.span;
    InlineObject o;
    o.style = span.style;
    const Metrics text = lineMetrics(span.style);
    const StyleFont& f = styleFont(span.style);
    if (span.kind == InlineSpan::Kind::SourceTag) {
        o.kind = InlineObject::Kind::Badge;
        o.text = span.text;
        o.size = {sourceBadgeSide, sourceBadgeSide};
        // Centred on the middle of the text's line.
        o.ascent = sourceBadgeSide / 2 + (f.ascent - f.descent) / 2;
        return o;
    }
    if (span.kind == InlineSpan::Kind::Image) {
        o.kind = InlineObject::Kind::Image;
        o.url = span.url;
        context.images.insert(span.url);
        const MarkdownImageState state =
            context.image ? context.image(span.url) : MarkdownImageState{};
        o.size = imageBoxSize(span.width, span.height, width,
                              state.status == MarkdownImageState::Status::Ready
                                  ? std::optional<QSizeF>(state.image.size())
                                  : std::nullopt);
        o.ascent = o.size.height();
        return o;
    }
    // A formula: the renderer's object when it has one, else its source as text.
    o.text = span.text;
    o.lead = span.inlineFormula ? 0 : span.inset;
    if (context.objects) {
        const MarkdownObjectRequest request{span.inlineFormula
                                                ? MarkdownObjectRequest::Kind::InlineFormula
                                                : MarkdownObjectRequest::Kind::DisplayFormula,
                                            span.text, span.style, context.theme};
        o.object = context.objects->object(request);
        if (!o.object) context.pendingObjects.insert(request.key());
    }
    if (o.object) {
        o.kind = InlineObject::Kind::Formula;
        o.size = o.object->size();
        o.ascent = o.object->baseline();
    } else {
        o.kind = InlineObject::Kind::Placeholder;
        o.size = {f.metrics.horizontalAdvance(span.text), text.ascent + text.descent};
        o.ascent = text.ascent;
    }
    o.size.rwidth() += o.lead;
    return o;
}

bool sameObjects(const QList<InlineObject>& a, const QList<InlineObject>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.kind == y.kind && x.position == y.position && x.size == y.size &&
               x.ascent == y.ascent && x.lead == y.lead && x.object == y.object;
    });
}

// A box of an earlier layout with the same paragraph, looked for a few boxes ahead of the last
// one taken.
std::unique_ptr<TextBox> reusableBox(MarkdownReusableText* reusable,
                                     const QList<MarkdownLineItem>& items,
                                     const TextStyle& breakStyle,
                                     const QList<InlineObject>& objects) {
    if (!reusable) return nullptr;
    constexpr size_t lookAhead = 4;
    std::vector<std::unique_ptr<MarkdownBox>>& boxes = reusable->boxes;
    for (size_t i = reusable->next; i < boxes.size() && i < reusable->next + lookAhead; ++i) {
        auto* box = static_cast<TextBox*>(boxes[i].get());
        if (!box || box->breakStyle != breakStyle || box->items != items ||
            !sameObjects(box->objects, objects))
            continue;
        reusable->next = i + 1;
        boxes[i].release();
        return std::unique_ptr<TextBox>(box);
    }
    return nullptr;
}

// The box's text shaped once: its characters, formats and fonts.
void shape(TextBox& box, const QColor& fallback) {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    qsizetype object = 0;
    for (const MarkdownLineItem& item : box.items) {
        const qsizetype start = text.size();
        if (item.kind == MarkdownLineItem::Kind::Text) {
            text += item.text;
            formats.append({int(start), int(item.text.size()), charFormat(item.style, fallback)});
        } else {
            const InlineObject& o = box.objects[object++];
            text += objectChar;
            // The object's character: invisible, as wide as the object.
            TextStyle spaceStyle = item.style;
            spaceStyle.underline = false;
            spaceStyle.background = {};
            QTextCharFormat f = charFormat(spaceStyle, fallback);
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            f.setFontLetterSpacing(o.size.width() -
                                   styleFont(spaceStyle).metrics.horizontalAdvance(objectChar));
            f.setForeground(Qt::transparent);
            formats.append({int(start), 1, f});
        }
    }
    QTextLayout& layout = box.layout;
    layout.setText(text);
    layout.setFont(styleFont(box.breakStyle).font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.setCacheEnabled(true);
}

// The lines at `width`, each as high as the tallest run or object on it.
void breakLines(TextBox& box, qreal width) {
    QTextLayout& layout = box.layout;
    const bool empty = layout.text().isEmpty();
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max<qreal>(width, 1));
    }
    layout.endLayout();
    box.lineBoxes.clear();
    box.lineTops.clear();
    box.natural = 0;
    qreal y = 0;
    qsizetype f = 0;
    const QList<RunMetrics>& runs = box.runs;
    if (layout.lineCount() == 0 || empty) {
        const Metrics m = lineMetrics(box.breakStyle);
        box.lineBoxes.append(m);
        box.lineTops.append(0);
        y = m.ascent + m.descent;
    }
    for (int i = 0; i < layout.lineCount() && !empty; ++i) {
        QTextLine line = layout.lineAt(i);
        const qsizetype from = line.textStart();
        const qsizetype to = from + line.textLength();
        Metrics m;
        for (qsizetype k = f; k < runs.size() && runs[k].start < to; ++k) {
            if (runs[k].end <= from) {
                f = k + 1;
                continue;
            }
            m.ascent = std::max(m.ascent, runs[k].metrics.ascent);
            m.descent = std::max(m.descent, runs[k].metrics.descent);
        }
        line.setPosition(QPointF(0, y + m.ascent - line.ascent()));
        box.lineBoxes.append(m);
        box.lineTops.append(y);
        box.natural = std::max(box.natural, line.naturalTextWidth());
        y += m.ascent + m.descent;
    }
    box.width = width;
    box.rect = QRectF(0, 0, width, y);
}

// Whether the box is one line that `width` holds as well: its lines at that width are the same.
// The margin, a line's height, covers the ink of a last glyph beyond its advance.
bool fitsOneLine(const TextBox& box, qreal width) {
    if (box.layout.lineCount() != 1 || box.lineBoxes.size() != 1) return false;
    const QTextLine line = box.layout.lineAt(0);
    const qreal margin = box.lineBoxes[0].ascent + box.lineBoxes[0].descent;
    return line.horizontalAdvance() + margin < std::max<qreal>(width, 1);
}

}  // namespace

std::unique_ptr<MarkdownBox> layoutMarkdownText(const QList<MarkdownLineItem>& items,
                                                const TextStyle& breakStyle, qreal width,
                                                MarkdownLayoutContext& context) {
    QList<InlineObject> objects;
    QList<LinkRange> links;
    QList<RunMetrics> runs;
    qsizetype end = 0;
    for (const MarkdownLineItem& item : items) {
        const qsizetype start = end;
        if (item.kind == MarkdownLineItem::Kind::Text) {
            end += item.text.size();
            runs.append({start, end, lineMetrics(item.style)});
        } else {
            InlineObject o = inlineObject(item, width, context);
            o.position = start;
            end += 1;
            runs.append({start, end, {o.ascent, o.size.height() - o.ascent}});
            objects.append(std::move(o));
        }
        if (!item.url.isEmpty()) {
            if (!links.isEmpty() && links.last().end == start && links.last().url == item.url &&
                links.last().title == item.title)
                links.last().end = end;
            else
                links.append({start, end, item.url, item.title});
        }
    }
    std::unique_ptr<TextBox> box = reusableBox(context.reusable, items, breakStyle, objects);
    if (box) {
        // The same paragraph: new lines only at another width that they do not fit.
        box->serial = nextSerial();
        if (box->width != width && !fitsOneLine(*box, width)) breakLines(*box, width);
        box->width = width;
        box->rect = QRectF(0, 0, width, box->rect.height());
    } else {
        box = std::make_unique<TextBox>();
        box->items = items;
        box->breakStyle = breakStyle;
        box->objects = std::move(objects);
        shape(*box, context.theme.bodyTextColor);
        box->runs = std::move(runs);
        breakLines(*box, width);
    }
    box->imageState = context.image;
    box->links = std::move(links);
    return box;
}

}  // namespace widgets
