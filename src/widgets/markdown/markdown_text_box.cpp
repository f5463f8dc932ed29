#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRegion>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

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
    enum class Kind { Badge, Image, Formula, Placeholder, Link } kind;
    qsizetype position = 0;
    QSizeF size;
    qreal ascent = 0;  // above the baseline
    qreal lead = 0;    // empty space before the drawing (a display formula's inset)
    QString text;      // badge number, formula source
    TextStyle style;
    QString url;
    std::shared_ptr<const MarkdownObject> object;
    std::shared_ptr<const MarkdownLinkObject> link;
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
    static std::atomic<quint64> next = 0;
    return ++next;
}

// One text layout of a box: the box's characters from `offset` on, as they were when it was
// laid out. Its first `shown` lines are the box's; any later ones stand where nothing paints.
// A first line with an `indent` goes on in the row of the line before it, after its text.
struct TextPiece {
    qsizetype offset = 0;
    std::unique_ptr<QTextLayout> layout;
    int shown = 0;
    qreal indent = 0;
    bool rows = false;  // whole rows from a row's start: the settled lines of several pieces
    qreal natural = 0;  // the widest of its shown lines, from the box's left, once placed
};

// A line of a box: its piece, its number there and the box's row it stands in.
struct PieceLine {
    int piece = 0;
    int line = 0;
    int row = 0;
};

// Where the lines of a piece that the box no longer shows stand: below every shown line, as
// QTextLayout::draw takes its lines to go down when it leaves out those beyond a clip, and
// beyond the farthest line it draws without one.
constexpr qreal unshownLineY = 1e7;

class TextBox final : public MarkdownBox, public MarkdownTextLines {
public:
    // Tells this box from any earlier one at the same address, and from its own earlier lines.
    quint64 serial = nextSerial();
    // What the box was made of: an equal paragraph takes the box over.
    QList<MarkdownLineItem> items;
    TextStyle breakStyle;
    QList<RunMetrics> runs;
    qreal width = -1;  // of the lines; -1: none yet
    QString characters;
    // Runs in the layout's font and the text colour have no format range: the pen draws them.
    QList<QTextLayout::FormatRange> formats;
    QColor textColor;
    // The text laid out: one layout, or the settled lines of a paragraph that grew and the rest.
    std::vector<TextPiece> pieces;
    std::vector<PieceLine> lines;
    QList<InlineObject> objects;
    QList<LinkRange> links;
    QList<Metrics> rowBoxes;  // per row: ascent and descent, from the top of the row
    QList<qreal> rowTops;
    QList<int> rowLines;  // per row: its first line
    qreal natural = 0;
    // Laid out in windows of a bounded length (layoutWindows): the text holds a long run.
    bool windowed = false;
    // The first character that runs right to left or sets a direction (the size: none).
    qsizetype notLeftToRight = 0;

    bool leftToRight() const { return notLeftToRight == characters.size(); }

    bool isText() const override { return true; }
    const QString& text() const override { return characters; }
    int lineCount() const override { return int(lines.size()); }
    Line lineAt(int index) const override {
        const PieceLine& at = lines[size_t(index)];
        const TextPiece& piece = pieces[size_t(at.piece)];
        return {piece.layout->lineAt(at.line), piece.offset, at.row};
    }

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
        const QPen pen = painter.pen();
        painter.setPen(textColor);
        for (size_t p = 0; p < pieces.size(); ++p) {
            const TextPiece& piece = pieces[p];
            if (piece.shown == 0) continue;
            const QTextLine lastShown = piece.layout->lineAt(piece.shown - 1);
            const qsizetype end = piece.offset + lastShown.textStart() + lastShown.textLength();
            QList<QTextLayout::FormatRange> local;
            for (const QTextLayout::FormatRange& r : hover) {
                const qsizetype from = std::max<qsizetype>(r.start, piece.offset);
                const qsizetype to = std::min<qsizetype>(r.start + r.length, end);
                if (from < to) local.append({int(from - piece.offset), int(to - from), r.format});
            }
            const bool goesOn =
                p + 1 < pieces.size() && pieces[p + 1].shown > 0 && pieces[p + 1].indent > 0;
            // Lines outside the clip are left out.
            if (local.isEmpty() || !goesOn) {
                piece.layout->draw(&painter, topLeft, local, c.clip);
                continue;
            }
            // A selection running on past a line's end paints beyond it, where the line that
            // goes on in its row paints its own.
            const QTextLine next = pieces[p + 1].layout->lineAt(0);
            const QPointF at = topLeft + QPointF(next.x(), next.y());
            const QRect around =
                QRectF(topLeft, rect.size()).toAlignedRect().adjusted(-64, -64, 64, 64);
            const QRect after(QPoint(qRound(at.x()), qRound(at.y())),
                              QPoint(around.right(), qRound(at.y() + next.height()) - 1));
            painter.save();
            painter.setClipRegion(QRegion(around).subtracted(after), Qt::IntersectClip);
            piece.layout->draw(&painter, topLeft, local, c.clip);
            painter.restore();
        }
        painter.setPen(pen);
        for (const InlineObject& o : objects) {
            const int at = lineFor(o.position);
            if (at < 0) continue;
            const Line line = lineAt(at);
            const qreal x = line.x(o.position) + o.lead;
            const qreal baseline = line.line.y() + line.line.ascent();
            const QRectF r(topLeft + QPointF(x, baseline - o.ascent), o.size);
            if (!c.clip.isEmpty() && !r.intersects(c.clip)) continue;
            if (o.kind == InlineObject::Kind::Link)
                o.link->paint(painter, r,
                              c.hoveredLinkOwner == this && linkAt(o.position) >= 0 &&
                                  linkAt(o.position) == c.hoveredLink);
            else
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
            case InlineObject::Kind::Link:
                break;
            case InlineObject::Kind::Placeholder: {
                // Its font and pen stay its own: what paints after it (a badge takes the
                // painter's font) looks the same however much of the text a clip leaves out.
                painter.save();
                const StyleFont& f = styleFont(o.style);
                painter.setFont(f.font);
                painter.setPen(o.style.color.isValid() ? o.style.color : c.theme.bodyTextColor);
                painter.drawText(QPointF(r.left(), r.top() + o.ascent), o.text);
                painter.restore();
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
        else if (state.status == MarkdownImageState::Status::Failed ||
                 state.status == MarkdownImageState::Status::Refused)
            paintImageError(painter, r);
        else
            paintImageLoading(painter, r, state.progress);
    }

    int linkAt(qsizetype position) const {
        for (int i = 0; i < links.size(); ++i)
            if (position >= links[i].start && position < links[i].end) return i;
        return -1;
    }

    // The first line of the row at `y`.
    int lineAtY(qreal y) const {
        for (int i = 0; i < rowLines.size(); ++i)
            if (y < rowTops[i] + rowBoxes[i].ascent + rowBoxes[i].descent) return rowLines[i];
        return rowLines.last();
    }

    MarkdownHit hit(QPointF p) const override {
        if (links.isEmpty() || lineCount() == 0) return {};
        const Line line = lineAt(lineAtX(lineAtY(p.y()), p.x()));
        if (p.x() < 0 || p.x() > line.right()) return {};
        const int i = linkAt(line.position(p.x(), QTextLine::CursorOnCharacter));
        if (i < 0) return {};
        return {MarkdownHit::Kind::Link, this, i, links[i].url, links[i].title, {}};
    }

    qreal firstLineMiddle() const override {
        if (rowBoxes.isEmpty()) return rect.height() / 2;
        return (rowBoxes[0].ascent + rowBoxes[0].descent) / 2;
    }
    qreal firstBaseline() const override {
        return rowBoxes.isEmpty() ? rect.height() : rowBoxes[0].ascent;
    }
    qreal naturalWidth() const override { return natural; }
    // A row's height beyond the widest line, as a glyph's ink reaches back before its pen
    // position (continuedArea): italics and accents may reach as far past the advance.
    qreal inkWidth() const override {
        qreal tallest = 0;
        for (const Metrics& m : rowBoxes) tallest = std::max(tallest, m.ascent + m.descent);
        return std::min(rect.width(), natural + tallest);
    }

    // Runs of text cut at the formulas, which take part on their own.
    void selectables(QPointF topLeft, std::vector<MarkdownSelectable>& out) const override {
        qsizetype from = 0;
        bool continues = false;
        const auto run = [&](qsizetype to) {
            if (to <= from) return;
            QList<qsizetype> drawn;
            for (const InlineObject& o : objects)
                if (o.position >= from && o.position < to) drawn.append(o.position);
            out.push_back({this, serial, this, from, to, {}, topLeft, {}, continues, drawn});
            continues = true;
        };
        for (const InlineObject& o : objects) {
            if (o.kind != InlineObject::Kind::Formula && o.kind != InlineObject::Kind::Placeholder)
                continue;
            run(o.position);
            const int at = lineFor(o.position);
            if (at < 0) continue;
            const Line line = lineAt(at);
            const qreal x = line.x(o.position) + o.lead;
            const QRectF r(topLeft + QPointF(x, line.line.y() + line.line.ascent() - o.ascent),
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
        run(characters.size());
    }
};

// What makes a run's character format: its font, whether that is the layout's, and its colours
// (the text colour resolved).
struct FormatKey {
    const StyleFont* font = nullptr;
    bool layoutFont = false;
    QColor color, background, decorationColor;
    bool operator==(const FormatKey&) const = default;
};

size_t qHash(const FormatKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.font, k.layoutFont, k.color.rgba(), k.background.isValid(),
                      k.background.rgba(), k.decorationColor.isValid(), k.decorationColor.rgba());
}

// Made once per font and colours: equal formats share their data, which every text layout then
// hashes and compares cheaply. A run in the layout's own font leaves the font out of its format:
// the layout then shapes it with that font as it is, whose engines are already resolved, instead
// of making and resolving the font again for every run of every layout.
QTextCharFormat charFormat(const TextStyle& style, const QColor& fallbackColor,
                           const StyleFont& layoutFont) {
    thread_local QHash<FormatKey, QTextCharFormat> formats;
    const StyleFont& font = styleFont(style);
    const QColor color = style.color.isValid() ? style.color : fallbackColor;
    const FormatKey key{&font, &font == &layoutFont, color, style.background,
                        style.underline ? style.decorationColor : QColor()};
    const auto found = formats.constFind(key);
    if (found != formats.constEnd()) return *found;
    if (formats.size() > 4096) formats.clear();
    QTextCharFormat f = key.layoutFont ? QTextCharFormat() : font.format;
    f.setForeground(color);
    if (style.background.isValid()) f.setBackground(style.background);
    if (style.underline) {
        f.setFontUnderline(true);
        f.setUnderlineColor(style.decorationColor.isValid() ? style.decorationColor : color);
    }
    formats.insert(key, f);
    return f;
}

// The font a box's text layouts are given: its first run's, as most runs of a paragraph or a cell
// are in the font it starts with, and a streamed paragraph keeps it while it grows.
const StyleFont& layoutFont(const QList<MarkdownLineItem>& items, const TextStyle& breakStyle) {
    for (const MarkdownLineItem& item : items)
        if (item.kind == MarkdownLineItem::Kind::Text) return styleFont(item.style);
    return styleFont(breakStyle);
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
    if (span.kind == InlineSpan::Kind::Link) {
        o.link = context.linkObject
                     ? context.linkObject(span, span.details().url, span.details().title)
                     : nullptr;
        if (o.link) {
            ++context.suppliedObjects;
            o.kind = InlineObject::Kind::Link;
            o.size = o.link->size();
            o.ascent = o.link->baseline();
            return o;
        }
        // No object: the label's plain text.
        for (const InlineSpan& child : span.children) o.text += child.text;
        o.kind = InlineObject::Kind::Placeholder;
        o.size = {f.advance(o.text), text.ascent + text.descent};
        o.ascent = text.ascent;
        return o;
    }
    if (span.kind == InlineSpan::Kind::Image) {
        o.kind = InlineObject::Kind::Image;
        o.url = span.details().url;
        context.images.insert(span.details().url);
        const MarkdownImageState state =
            context.image ? context.image(span.details().url) : MarkdownImageState{};
        // A picture the fetch policy turned away stands as its alternative text.
        if (state.status == MarkdownImageState::Status::Refused &&
            !span.details().title.isEmpty()) {
            o.kind = InlineObject::Kind::Placeholder;
            o.text = span.details().title;
            o.size = {f.advance(o.text), text.ascent + text.descent};
            o.ascent = text.ascent;
            return o;
        }
        o.size = imageBoxSize(span.details().width, span.details().height, width,
                              state.status == MarkdownImageState::Status::Ready
                                  ? std::optional<QSizeF>(state.image.size())
                                  : std::nullopt);
        o.ascent = o.size.height();
        return o;
    }
    // A formula: the renderer's object when it has one, else its source as text.
    o.text = span.text;
    o.lead = span.inlineFormula ? 0 : span.inset;
    if (!context.objects && context.objectsElsewhere) ++context.suppliedObjects;
    if (context.objects) {
        ++context.suppliedObjects;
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
        o.size = {f.advance(span.text), text.ascent + text.descent};
        o.ascent = text.ascent;
    }
    o.size.rwidth() += o.lead;
    return o;
}

bool sameObjects(const QList<InlineObject>& a, const QList<InlineObject>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.kind == y.kind && x.position == y.position && x.size == y.size &&
               x.ascent == y.ascent && x.lead == y.lead && x.object == y.object && x.link == y.link;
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

// Whether a run in `style` draws as the box's own text: in the layout's font and the text colour,
// with no background or underline.
bool plainRun(const TextStyle& style, const QColor& fallback, const StyleFont& layoutFont) {
    return &styleFont(style) == &layoutFont && !style.background.isValid() && !style.underline &&
           (!style.color.isValid() || style.color == fallback);
}

// The box's characters and the formats of its runs that are not plain: a layout with fewer
// ranges indexes, itemises and resolves fonts for fewer.
void buildText(TextBox& box, const QColor& fallback) {
    const StyleFont& font = layoutFont(box.items, box.breakStyle);
    QString text;
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(box.items.size());
    qsizetype object = 0;
    for (const MarkdownLineItem& item : box.items) {
        const qsizetype start = text.size();
        if (item.kind == MarkdownLineItem::Kind::Text) {
            text += item.text;
            if (!plainRun(item.style, fallback, font))
                formats.append(
                    {int(start), int(item.text.size()), charFormat(item.style, fallback, font)});
        } else {
            const InlineObject& o = box.objects[object++];
            text += objectChar;
            // The object's character: invisible, as wide as the object.
            TextStyle spaceStyle = item.style;
            spaceStyle.underline = false;
            spaceStyle.background = QColor();
            QTextCharFormat f = charFormat(spaceStyle, fallback, font);
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            f.setFontLetterSpacing(o.size.width() -
                                   styleFont(spaceStyle).metrics.horizontalAdvance(objectChar));
            f.setForeground(Qt::transparent);
            // One space needs no shaping, and shaping it alone cost as much as a run of words.
            f.setFontStyleStrategy(QFont::PreferNoShaping);
            formats.append({int(start), 1, f});
        }
    }
    box.characters = std::move(text);
    box.formats = std::move(formats);
    box.textColor = fallback;
}

// The box's characters from `from` to `to` as a text layout of their own, not yet broken into
// lines.
TextPiece textPiece(const TextBox& box, qsizetype from, qsizetype to) {
    TextPiece piece{from, std::make_unique<QTextLayout>()};
    QTextLayout& layout = *piece.layout;
    const bool whole = from == 0 && to == box.characters.size();
    layout.setText(whole ? box.characters : box.characters.sliced(from, to - from));
    layout.setFont(layoutFont(box.items, box.breakStyle).font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    if (whole) {
        layout.setFormats(box.formats);
    } else {
        QList<QTextLayout::FormatRange> formats;
        for (const QTextLayout::FormatRange& r : box.formats) {
            const qsizetype start = std::max<qsizetype>(r.start, from);
            const qsizetype end = std::min<qsizetype>(r.start + r.length, to);
            if (start < end) formats.append({int(start - from), int(end - start), r.format});
        }
        layout.setFormats(formats);
    }
    layout.setCacheEnabled(true);
    return piece;
}

// Breaks what is left of a piece's text into lines at `width` and ends its layout, every line
// shown.
void breakRest(TextPiece& piece, qreal width) {
    QTextLayout& layout = *piece.layout;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max<qreal>(width, 1));
    }
    layout.endLayout();
    piece.shown = layout.lineCount();
}

// The box's characters from `from` to `to`, shaped and broken into lines at `width`.
TextPiece layoutPiece(const TextBox& box, qsizetype from, qsizetype to, qreal width) {
    TextPiece piece = textPiece(box, from, to);
    piece.layout->beginLayout();
    breakRest(piece, width);
    return piece;
}

// Stacks the rows of the pieces' lines from piece `from` on, each as high as the tallest run or
// object on it; a piece's indented first line goes on in the row before. The box's rows already
// hold the pieces before `from`, which end a row.
void placeLines(TextBox& box, qreal width, size_t from = 0) {
    qreal y = 0;
    box.natural = 0;
    if (from > 0) {
        // Summed as the rows are stacked, so that the rows below stand where a whole placing
        // puts them.
        y = box.rowTops.last() + (box.rowBoxes.last().ascent + box.rowBoxes.last().descent);
        for (size_t p = 0; p < from; ++p)
            box.natural = std::max(box.natural, box.pieces[p].natural);
    } else {
        box.lines.clear();
        box.rowBoxes.clear();
        box.rowTops.clear();
        box.rowLines.clear();
    }
    if (box.characters.isEmpty()) {
        const Metrics m = lineMetrics(box.breakStyle);
        box.rowBoxes.append(m);
        box.rowTops.append(0);
        y = m.ascent + m.descent;
    }
    qsizetype f = 0;
    const QList<RunMetrics>& runs = box.runs;
    // Places the lines from `first` on as one row.
    const auto placeRow = [&](size_t first) {
        const qsizetype from = box.lineAt(int(first)).start();
        const qsizetype to = box.lineAt(int(box.lines.size() - 1)).end();
        Metrics m;
        for (qsizetype k = f; k < runs.size() && runs[k].start < to; ++k) {
            if (runs[k].end <= from) {
                f = k + 1;
                continue;
            }
            m.ascent = std::max(m.ascent, runs[k].metrics.ascent);
            m.descent = std::max(m.descent, runs[k].metrics.descent);
        }
        for (size_t i = first; i < box.lines.size(); ++i) {
            TextPiece& piece = box.pieces[size_t(box.lines[i].piece)];
            QTextLine line = piece.layout->lineAt(box.lines[i].line);
            const qreal x = box.lines[i].line == 0 ? piece.indent : 0;
            line.setPosition(QPointF(x, y + m.ascent - line.ascent()));
            piece.natural = std::max(piece.natural, x + line.naturalTextWidth());
            box.natural = std::max(box.natural, piece.natural);
        }
        box.rowLines.append(int(first));
        box.rowBoxes.append(m);
        box.rowTops.append(y);
        y += m.ascent + m.descent;
    };
    size_t rowStart = box.lines.size();
    for (size_t p = from; p < box.pieces.size(); ++p) {
        box.pieces[p].natural = 0;
        QTextLayout& layout = *box.pieces[p].layout;
        for (int i = box.pieces[p].shown; i < layout.lineCount(); ++i)
            layout.lineAt(i).setPosition(QPointF(0, unshownLineY));
        for (int i = 0; i < box.pieces[p].shown; ++i) {
            const bool goesOn = i == 0 && box.pieces[p].indent > 0;
            if (!goesOn && rowStart < box.lines.size()) {
                placeRow(rowStart);
                rowStart = box.lines.size();
            }
            box.lines.push_back({int(p), i, int(box.rowLines.size())});
        }
    }
    if (rowStart < box.lines.size()) placeRow(rowStart);
    box.width = width;
    box.rect = QRectF(0, 0, width, y);
}

bool isIdeograph(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0xF900 && u <= 0xFAFF);
}

// A line's end is found by looking ahead to the end of the word it breaks in, so a run of
// characters with no break between them costs time quadratic in its length in one layout.
// Text holding a run longer than this is laid out in windows of a bounded length instead.
constexpr qsizetype kLongRun = 1000;
constexpr qsizetype kWindow = 2000;

bool holdsLongRun(QStringView text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() || isIdeograph(c) ? 0 : run + 1;
        if (run > kLongRun) return true;
    }
    return false;
}

// Lays out the characters from `from`, the start of a row, to the end as pieces of at most
// about kWindow characters. A window's lines but its last break as in one layout of the whole
// (a line ends at or before where it overflows, and each one starts a row of its own), so the
// next window starts at that last line, which the window does not show; the final window shows
// every line. Each window looks ahead at most its own length, so the time is linear.
void layoutWindows(TextBox& box, qsizetype from, qreal width) {
    const qsizetype size = box.characters.size();
    while (from < size) {
        qsizetype length = kWindow;
        TextPiece piece = layoutPiece(box, from, std::min(size, from + length), width);
        // A line wider than the window: a longer one, so that it holds a line and more.
        while (from + length < size && piece.layout->lineCount() < 2) {
            length *= 2;
            piece = layoutPiece(box, from, std::min(size, from + length), width);
        }
        if (from + length >= size) {
            box.pieces.push_back(std::move(piece));
            return;
        }
        const int last = piece.layout->lineCount() - 1;
        piece.shown = last;
        const qsizetype next = from + piece.layout->lineAt(last).textStart();
        box.pieces.push_back(std::move(piece));
        from = next;
    }
}

// The whole text as one layout at `width`, or as windows (above) when it holds a long run. An
// empty box (a blank line) stands for its line break alone: no layout, no line of text to show.
void layoutWhole(TextBox& box, qreal width) {
    box.pieces.clear();
    if (box.windowed)
        layoutWindows(box, 0, width);
    else if (!box.characters.isEmpty())
        box.pieces.push_back(layoutPiece(box, 0, box.characters.size(), width));
    placeLines(box, width);
}

// Whether the box is one line that `width` holds as well: its lines at that width are the same.
// The margin, a line's height, covers the ink of a last glyph beyond its advance.
bool fitsOneLine(const TextBox& box, qreal width) {
    if (box.lineCount() != 1 || box.rowBoxes.size() != 1) return false;
    const QTextLine line = box.lineAt(0).line;
    const qreal margin = box.rowBoxes[0].ascent + box.rowBoxes[0].descent;
    return line.horizontalAdvance() + margin < std::max<qreal>(width, 1);
}

bool isAsciiWordCharacter(QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }

// The first character from `from` on that does not run left to right or take its neighbours'
// direction (the size: none). The lines of a part of a text without one lay out as they do inside
// the whole.
qsizetype firstNotLeftToRight(const QString& text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        // Below the Hebrew block every character qualifies.
        if (text[i].unicode() < 0x0590) continue;
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        switch (QChar::direction(c)) {
            case QChar::DirL:
            case QChar::DirEN:
            case QChar::DirES:
            case QChar::DirET:
            case QChar::DirCS:
            case QChar::DirNSM:
            case QChar::DirBN:
            case QChar::DirB:
            case QChar::DirS:
            case QChar::DirWS:
            case QChar::DirON:
                break;
            default:
                return QChar::requiresSurrogates(c) ? i - 1 : i;
        }
    }
    return text.size();
}

// How many characters of `a` and `b` are equal with equal formats (plain between the ranges).
qsizetype commonPrefix(const TextBox& a, const TextBox& b) {
    qsizetype same = 0;
    const qsizetype shorter = std::min(a.characters.size(), b.characters.size());
    // Block by block first: a paragraph that grew compares its whole settled text.
    constexpr qsizetype block = 256;
    while (same + block <= shorter &&
           std::memcmp(a.characters.constData() + same, b.characters.constData() + same,
                       block * sizeof(QChar)) == 0)
        same += block;
    while (same < shorter && a.characters[same] == b.characters[same]) ++same;
    for (qsizetype i = 0; i < a.formats.size() || i < b.formats.size(); ++i) {
        if (i >= a.formats.size() || i >= b.formats.size()) {
            const auto& more = i < a.formats.size() ? a.formats[i] : b.formats[i];
            return std::min<qsizetype>(same, more.start);
        }
        const QTextLayout::FormatRange& x = a.formats[i];
        const QTextLayout::FormatRange& y = b.formats[i];
        const qsizetype start = std::min(x.start, y.start);
        if (start >= same) break;
        if (x == y) continue;
        if (x.start != y.start || x.format != y.format) return start;
        return std::min<qsizetype>(same, x.start + std::min(x.length, y.length));
    }
    return same;
}

// Whether the text before a space that ends in `c` shapes and breaks on its own as it does with
// a letter after the space: an ASCII letter or digit, ASCII punctuation that ends a phrase, or an
// inline object's character.
bool breaksAfterSpace(QChar c) {
    return isAsciiWordCharacter(c) || c == objectChar || QStringView(u",.:;!?)]").contains(c);
}

// Where the text may be cut into layouts of their own that shape and break as the whole does:
// after a space between an ASCII letter, digit or phrase-ending mark and an ASCII letter, or
// between two ideographs. No rule of line breaking or shaping looks across such a place, and the
// text after it starts with a letter of its own script (digits and punctuation take the script
// before them, which the layout after the cut would not see).
bool safeBreak(const QString& text, qsizetype at) {
    if (at < 1 || at >= text.size()) return false;
    if (isIdeograph(text[at - 1]) && isIdeograph(text[at])) return true;
    return at >= 2 && text[at - 1] == u' ' && isAsciiWordCharacter(text[at]) &&
           text[at].isLetter() && breaksAfterSpace(text[at - 2]);
}

// Whether the character at `at` draws more than its glyph (an underline, a background): a space
// that ends a line draws neither, so the text is not cut after one that does.
bool decorated(const TextBox& box, qsizetype at) {
    for (const QTextLayout::FormatRange& r : box.formats) {
        if (at < r.start || at >= r.start + r.length) continue;
        const QTextCharFormat& f = r.format;
        return f.fontUnderline() || f.fontStrikeOut() || f.fontOverline() ||
               f.background().style() != Qt::NoBrush;
    }
    return false;
}

// Where a row that one layout of the whole starts may start a layout of its own, shaped alike:
// after a space at a letter, or between two ideographs.
bool rowCut(const QString& text, qsizetype at) {
    if (at <= 0) return at == 0;
    if (at >= text.size()) return false;
    if (isIdeograph(text[at - 1]) && isIdeograph(text[at])) return true;
    return text[at - 1] == u' ' && text[at].isLetter();
}

// Where the first run of white space a line may end after ends (the size: none). A text layout
// ends a line after white space even where the rules of line breaking keep the space with what
// follows (before a "!" or a closing bracket).
qsizetype afterFirstSpaces(const QString& text) {
    const auto breakable = [&](qsizetype i) {
        return text[i].isSpace() && text[i].decompositionTag() != QChar::NoBreak;
    };
    for (qsizetype i = 1; i < text.size(); ++i)
        if (breakable(i - 1) && !breakable(i)) return i;
    return text.size();
}

// Breaks a piece into lines: the first in what is left of a row after `indent` when its first
// word goes there as in one layout of the whole paragraph, which takes a word when it fits and
// cuts one only at a row's start; else every line from a row's start. Returns the indent taken,
// or nothing when the word fits too narrowly to tell (ink beyond the advance counts, and
// `margin` covers it).
std::optional<qreal> breakContinuation(TextPiece& piece, qreal indent, qreal width, qreal margin) {
    QTextLayout& layout = *piece.layout;
    const QString& text = layout.text();
    std::optional<qreal> taken = 0;
    layout.beginLayout();
    QTextLine first = layout.createLine();
    const qreal room = width - indent;
    if (room > 0) {
        first.setLineWidth(room);
        const qsizetype end = first.textStart() + first.textLength();
        // A line that holds a place where the text may be cut holds more than its first word: a
        // line may break there. Only a line without one needs the first boundary found.
        qsizetype word = 1;
        while (word < end && !safeBreak(text, word)) ++word;
        if (word >= end) {
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
            word = breaks.toNextBoundary();
            if (word < 0) word = text.size();
            word = std::min(word, afterFirstSpaces(text));
        }
        if (end > word) {
            taken = indent;
        } else if (end == word) {
            qsizetype ink = word;
            while (ink > 0 && text[ink - 1].isSpace()) --ink;
            const qreal advance = first.cursorToX(int(ink));
            if (advance + margin <= room)
                taken = indent;
            else if (advance <= room)
                taken.reset();
        }
    }
    if (taken == 0) first.setLineWidth(std::max<qreal>(width, 1));
    breakRest(piece, width);
    piece.indent = taken.value_or(0);
    return taken;
}

// Cuts line `index` of the box to end at `at`, the text after it going on in another piece.
// Returns false, changing nothing, when it does not end there.
bool cutLine(TextBox& box, int index, qsizetype at) {
    const TextBox::Line line = box.lineAt(index);
    if (line.end() == at) return true;
    QTextLine cut = line.line;
    const qreal width = cut.width();
    // The ink of the glyph before the space at the cut may reach past the space (italics): any
    // width short of the next word's last glyph holds the text up to the cut and no more.
    qsizetype next = at;
    while (next + 1 < line.end() && !box.characters[next + 1].isSpace()) ++next;
    const qreal nextWord = line.x(next) - cut.x() - 1.0 / 64;
    cut.setLineWidth(line.x(at) - cut.x());
    if (line.start() + cut.textLength() == at) return true;
    if (next > at) {
        cut.setLineWidth(nextWord);
        if (line.start() + cut.textLength() == at) return true;
    }
    cut.setLineWidth(width);
    return false;
}

bool sameHeight(const QTextLine& a, const QTextLine& b) {
    return a.ascent() == b.ascent() && a.descent() == b.descent();
}

// Moves the layouts of the box's lines up to line `last` to `to`; the last one shows no more.
void keepLines(TextBox& to, TextBox& from, int last, bool cut) {
    const PieceLine at = from.lines[size_t(last)];
    to.pieces.clear();
    for (int p = 0; p <= at.piece; ++p) to.pieces.push_back(std::move(from.pieces[size_t(p)]));
    TextPiece& kept = to.pieces.back();
    if (cut || kept.shown != at.line + 1) kept.rows = false;
    kept.shown = at.line + 1;
}

// Lays out pieces [from, end) of the box, whole rows from a row's start up to `to`, as one piece
// of rows, when it starts where the text may be cut and its lines start where the rows did. The
// piece takes the text after them too, unshown, so that its last row ends as in the whole.
bool joinPieces(TextBox& box, int from, int end, qsizetype to, qreal width) {
    const qsizetype start = box.pieces[size_t(from)].offset;
    if (box.pieces[size_t(from)].indent > 0 || !rowCut(box.characters, start)) return false;
    TextPiece joined = layoutPiece(box, start, box.characters.size(), width);
    const QTextLayout& layout = *joined.layout;
    int k = 0;
    for (size_t line = 0; line < box.lines.size() && box.lines[line].piece < end; ++line) {
        if (box.lines[line].piece < from || box.rowLines[box.lines[line].row] != int(line))
            continue;
        if (k >= layout.lineCount() ||
            start + layout.lineAt(k).textStart() != box.lineAt(int(line)).start())
            return false;
        ++k;
    }
    if (k >= layout.lineCount() || start + layout.lineAt(k).textStart() != to) return false;
    joined.shown = k;
    joined.rows = true;
    box.pieces.erase(box.pieces.begin() + from, box.pieces.begin() + end);
    box.pieces.insert(box.pieces.begin() + from, std::move(joined));
    placeLines(box, width);
    return true;
}

// A piece of rows takes in the piece of rows after it only while the two hold at most this many
// characters: a join shapes them again, so a longer paragraph keeps more layouts rather than
// reshaping its whole settled text in one streamed piece.
constexpr qsizetype kJoinedRows = 1000;

// The rows before the last piece's first row no longer change: spread over pieces of a few lines
// each, they become one piece of rows, and two pieces of rows become one when the later is no
// shorter and both are short. A paragraph keeps a few layouts, and each character is shaped again
// a few times.
void joinSettledRows(TextBox& box, qreal width) {
    const int last = int(box.pieces.size()) - 1;
    size_t open = box.lines.size();
    while (open > 0 && box.lines[open - 1].piece == last) --open;
    if (open == box.lines.size()) return;
    open = size_t(box.rowLines[box.lines[open].row]);
    if (open == 0) return;
    // Pieces before `end` lie in those rows; the piece at `end` starts a row.
    const int end = box.lines[open].piece;
    const qsizetype to = box.pieces[size_t(end)].offset;
    if (box.pieces[size_t(end)].indent > 0 || !rowCut(box.characters, to)) return;
    int first = 0;
    while (first < end && box.pieces[size_t(first)].rows) ++first;
    if (end - first < 2) return;
    while (first > 0 && !rowCut(box.characters, box.pieces[size_t(first)].offset)) --first;
    if (!joinPieces(box, first, end, to, width)) return;
    while (first > 0 && box.pieces[size_t(first - 1)].rows &&
           box.pieces[size_t(first - 1)].shown <= box.pieces[size_t(first)].shown &&
           to - box.pieces[size_t(first - 1)].offset <= kJoinedRows &&
           joinPieces(box, first - 1, first + 1, to, width))
        --first;
}

// The last place at or before `from` where the text may be cut after a line of `before` that was
// shaped past it (the advance of the space before the cut may depend on the character after
// it), and that line in `at`; 0 when there is none.
qsizetype settledCut(const TextBox& box, const TextBox& before, qsizetype from, int& at) {
    for (; from > 0; --from) {
        if (!safeBreak(box.characters, from) || decorated(box, from - 1)) continue;
        at = before.lineFor(from - 1);
        if (at < 0) continue;
        const TextPiece& piece = before.pieces[size_t(before.lines[size_t(at)].piece)];
        if (piece.offset + piece.layout->text().size() > from) return from;
    }
    return 0;
}

// A paragraph that changed after `same` characters (one streaming in) keeps its earlier lines
// and lays out only the rest, from the last place before the change, less `context` characters,
// where the text may be cut: a line break rule or shaping looks no further. The rest goes on in
// the row of the text before it, as far as that row takes it. Returns false, changing nothing,
// when nothing can stay.
bool layoutFromSettledLines(TextBox& box, TextBox& before, qsizetype same, qreal width) {
    constexpr qsizetype context = 1;
    if (before.width != width || before.lineCount() == 0 || !box.leftToRight()) return false;
    const QString& text = box.characters;
    int at = -1;
    qsizetype from = settledCut(box, before, same - context, at);
    if (from <= 0) return false;
    TextBox::Line settled = before.lineAt(at);
    const Metrics& row = before.rowBoxes[settled.row];
    TextPiece rest = textPiece(box, from, text.size());
    std::optional<qreal> taken =
        breakContinuation(rest, settled.x(from), width, row.ascent + row.descent);
    if (!taken) {
        // The first word ends too near the row's end to tell: from the cut before it, that word
        // is not the first, and the piece's own line breaking decides as the whole's does.
        int earlierAt = -1;
        const qsizetype earlier = settledCut(box, before, from - 1, earlierAt);
        if (earlier > 0 && before.lineAt(earlierAt).row == settled.row) {
            from = earlier;
            at = earlierAt;
            settled = before.lineAt(at);
            rest = textPiece(box, from, text.size());
            taken = breakContinuation(rest, settled.x(from), width, row.ascent + row.descent);
        }
    }
    const int rowFirst = before.rowLines[settled.row];
    const qreal settledWidth = settled.line.width();
    if (taken && cutLine(before, at, from)) {
        const QTextLine cut = before.lineAt(at).line;
        if (sameHeight(cut, before.lineAt(rowFirst).line) &&
            (*taken == 0 || sameHeight(cut, rest.layout->lineAt(0)))) {
            keepLines(box, before, at, settled.end() != from);
            box.pieces.push_back(std::move(rest));
            placeLines(box, width);
            joinSettledRows(box, width);
            return true;
        }
        if (settled.end() != from) QTextLine(settled.line).setLineWidth(settledWidth);
    }
    // The rest from the start of its row instead.
    const qsizetype rowStart = before.lineAt(rowFirst).start();
    if (rowFirst == 0 || !rowCut(text, rowStart)) return false;
    keepLines(box, before, rowFirst - 1, false);
    box.pieces.push_back(layoutPiece(box, rowStart, text.size(), width));
    placeLines(box, width);
    joinSettledRows(box, width);
    return true;
}

// A windowed paragraph that changed after some characters (one streaming in) keeps the windows
// of its earlier layout that end before the change, with a character to spare (the break after
// a window's last character depends on the next), and lays out windows from there. Returns the
// number of pieces kept, or -1, changing nothing, when none can stay.
int layoutFromSettledWindows(TextBox& box, TextBox& before, qsizetype same, qreal width) {
    if (!before.windowed || before.width != width || before.pieces.empty()) return -1;
    // The last window of the earlier layout showed every line: it is laid out again. The windows'
    // ends grow with their offsets, so the first one reaching the change is found by halving: a
    // streamed long line keeps thousands of windows.
    const auto reaching = std::partition_point(
        before.pieces.begin(), before.pieces.end() - 1, [same](const TextPiece& piece) {
            return piece.offset + piece.layout->text().size() < same;
        });
    size_t kept = size_t(reaching - before.pieces.begin());
    // Unless it is long and unchanged: then it keeps its lines but the last, as a window does,
    // and the text is laid out again from that line on, not from the window's start.
    TextPiece& last = before.pieces[kept];
    const int lastLines = last.layout->lineCount();
    const bool closesLast = kept + 1 == before.pieces.size() && last.shown == lastLines &&
                            lastLines >= 3 && last.layout->text().size() >= kWindow / 4 &&
                            last.offset + last.layout->text().size() <= same;
    if (closesLast) {
        last.shown = lastLines - 1;
        last.layout->lineAt(last.shown).setPosition(QPointF(0, unshownLineY));
        last.natural = 0;
        for (int i = 0; i < last.shown; ++i)
            last.natural = std::max(last.natural, last.layout->lineAt(i).naturalTextWidth());
        ++kept;
    }
    if (kept == 0) return -1;
    const qsizetype from = closesLast ? last.offset + last.layout->lineAt(last.shown).textStart()
                                      : before.pieces[kept].offset;
    // The earlier box is dropped after this: its pieces, lines and rows are taken, not copied.
    box.pieces = std::move(before.pieces);
    box.pieces.resize(kept);
    // Each line of a window is a row of its own: the rows of the lines kept stay where they stood.
    auto firstNew = std::partition_point(before.lines.begin(), before.lines.end(),
                                         [&](const PieceLine& l) { return l.piece < int(kept); });
    if (closesLast) --firstNew;
    const qsizetype keptLines = firstNew - before.lines.begin();
    const qsizetype keptRows =
        firstNew == before.lines.end() ? before.rowLines.size() : firstNew->row;
    box.lines = std::move(before.lines);
    box.lines.resize(size_t(keptLines));
    box.rowBoxes = std::move(before.rowBoxes);
    box.rowBoxes.resize(keptRows);
    box.rowTops = std::move(before.rowTops);
    box.rowTops.resize(keptRows);
    box.rowLines = std::move(before.rowLines);
    box.rowLines.resize(keptRows);
    layoutWindows(box, from, width);
    placeLines(box, width, keptLines > 0 ? kept : 0);
    return int(kept);
}

// Where ink of a row's lines may reach up to: the top of its highest line, whose ascent is its
// fonts' (2 pixels more for a glyph's antialiased edge). A line above that ends higher is not
// drawn in a strip from there, as its glyphs need not be.
qreal rowInkTop(const TextBox& box, int row) {
    constexpr qreal edge = 2;
    const int end = row + 1 < box.rowLines.size() ? box.rowLines[row + 1] : box.lineCount();
    qreal top = box.rowTops[row];
    for (int i = box.rowLines[row]; i < end; ++i) top = std::min(top, box.lineAt(i).line.y());
    return std::max<qreal>(top - edge, 0);
}

// How far down a box laid out from its settled lines paints as it did: above where the ink of
// the row its first new piece (by default its last) goes on in may reach, or of the row before
// the one it starts (that row's last line may have been cut short).
qreal unchangedRows(const TextBox& box, int firstNew = -1) {
    const int last = firstNew >= 0 ? firstNew : int(box.pieces.size()) - 1;
    const auto first = std::find_if(box.lines.begin(), box.lines.end(),
                                    [last](const PieceLine& line) { return line.piece >= last; });
    if (first == box.lines.end()) return 0;
    const bool goesOn = first->line == 0 && box.pieces[size_t(first->piece)].indent > 0;
    if (goesOn) return rowInkTop(box, first->row);
    return first->row == 0 ? 0 : rowInkTop(box, first->row - 1);
}

// The last row of a box before it grew: where it stood and how tall it was.
struct LastRow {
    qsizetype rows = 0;
    qreal top = 0;
    Metrics metrics;
};

LastRow lastRow(const TextBox& box) {
    if (box.rowTops.isEmpty() || box.rowBoxes.size() != box.rowTops.size()) return {};
    return {box.rowTops.size(), box.rowTops.last(), box.rowBoxes.last()};
}

// Where a box laid out from its settled lines paints otherwise when its new piece goes on in the
// last row, which stays where and as tall as it was: from unchangedTop down, right of a row's
// height before the pen position the piece starts at (ink may reach back from a glyph), down to
// the box's bottom, or, when the piece went on into new rows, to where their ink may reach up
// (all below that paints otherwise too). Empty when the piece starts a row, or the row moved or
// changed its height.
QRectF continuedArea(const TextBox& box, const LastRow& before, const QRectF& replaced) {
    const TextPiece& rest = box.pieces.back();
    const int restPiece = int(box.pieces.size()) - 1;
    const auto first = std::find_if(box.lines.begin(), box.lines.end(), [&](const PieceLine& l) {
        return l.piece == restPiece && l.line == 0;
    });
    const qsizetype row = before.rows - 1;
    const bool grew = box.rowTops.size() > before.rows;
    if (rest.indent <= 0 || first == box.lines.end() || first->row != row || row < 0 ||
        box.rowTops.size() < before.rows || box.rowBoxes.size() < before.rows ||
        box.rowTops[row] != before.top || box.rowBoxes[row].ascent != before.metrics.ascent ||
        box.rowBoxes[row].descent != before.metrics.descent ||
        (grew ? box.rect.topLeft() != replaced.topLeft() || box.rect.width() != replaced.width()
              : box.rect.size() != replaced.size() || box.lines.back().row != row ||
                    box.lines.back().piece != restPiece || box.lines.back().line != 0))
        return {};
    const Metrics& metrics = box.rowBoxes[row];
    const qreal left = std::max<qreal>(rest.indent - (metrics.ascent + metrics.descent), 0);
    const qreal bottom = grew ? rowInkTop(box, int(before.rows)) : box.rect.height();
    if (left == 0 || bottom <= box.unchangedTop) return {};
    return QRectF(left, box.unchangedTop, box.rect.width() - left, bottom - box.unchangedTop);
}

}  // namespace

namespace {

// What each run of text, and each object, takes of its line: a box taken over keeps its own.
QList<RunMetrics> runMetrics(const QList<MarkdownLineItem>& items,
                             const QList<InlineObject>& objects) {
    QList<RunMetrics> runs;
    runs.reserve(items.size());
    qsizetype end = 0;
    qsizetype object = 0;
    for (const MarkdownLineItem& item : items) {
        const qsizetype start = end;
        if (item.kind == MarkdownLineItem::Kind::Text) {
            end += item.text.size();
            runs.append({start, end, lineMetrics(item.style)});
        } else {
            const InlineObject& o = objects[object++];
            end += 1;
            runs.append({start, end, {o.ascent, o.size.height() - o.ascent}});
        }
    }
    return runs;
}

// With a link builder, each run of items inside one link becomes one object item whose span is
// the link: its label's runs as children, the link style, no text of its own.
QList<MarkdownLineItem> linksAsObjects(const QList<MarkdownLineItem>& items) {
    QList<MarkdownLineItem> out;
    for (const MarkdownLineItem& item : items) {
        if (item.url.isEmpty()) {
            out.append(item);
            continue;
        }
        MarkdownLineItem* last = out.isEmpty() ? nullptr : &out.last();
        if (!last || last->span.kind != InlineSpan::Kind::Link || last->url != item.url ||
            last->title != item.title) {
            MarkdownLineItem link{.kind = MarkdownLineItem::Kind::Object,
                                  .style = item.style,
                                  .url = item.url,
                                  .title = item.title};
            link.span = InlineSpan::placeholder(InlineSpan::Kind::Link, item.style);
            InlineSpan::Details& details = link.span.ownDetails();
            details.url = item.url;
            details.title = item.title;
            out.append(std::move(link));
            last = &out.last();
        }
        last->span.children.append(item.kind == MarkdownLineItem::Kind::Text
                                       ? InlineSpan::run(item.text, item.style)
                                       : item.span);
    }
    return out;
}

// Lays out `box` from what `before`, the same paragraph before it changed after `same`
// characters, settled; without an earlier box, or when nothing of it can stay, whole. Returns
// whether the layouts of `before` were taken.
bool layoutAfter(TextBox& box, TextBox* before, qsizetype same, qreal width) {
    const QRectF replaced = before ? before->rect : QRectF();
    const int keptWindows = before && box.windowed && before->breakStyle == box.breakStyle
                                ? layoutFromSettledWindows(box, *before, same, width)
                                : -1;
    if (keptWindows >= 0) {
        box.replaced = replaced;
        box.unchangedTop = unchangedRows(box, keptWindows);
        return true;
    }
    const LastRow rowBefore = before ? lastRow(*before) : LastRow{};
    if (before && !box.windowed && !before->windowed && before->breakStyle == box.breakStyle &&
        layoutFromSettledLines(box, *before, same, width)) {
        box.replaced = replaced;
        box.unchangedTop = unchangedRows(box);
        box.changedArea = continuedArea(box, rowBefore, replaced);
        return true;
    }
    layoutWhole(box, width);
    return false;
}

// Where the run of characters without a place to break that ends `text` starts, looking back at
// most one more than kLongRun characters.
qsizetype trailingRunStart(const QString& text) {
    qsizetype i = text.size();
    while (i > 0 && text.size() - i <= kLongRun && !text[i - 1].isSpace() &&
           !isIdeograph(text[i - 1]))
        --i;
    return i;
}

}  // namespace

std::unique_ptr<MarkdownBox> layoutMarkdownText(const QList<MarkdownLineItem>& given,
                                                const TextStyle& breakStyle, qreal width,
                                                MarkdownLayoutContext& context) {
    const QList<MarkdownLineItem> items = context.linkObject ? linksAsObjects(given) : given;
    QList<InlineObject> objects;
    QList<LinkRange> links;
    qsizetype end = 0;
    for (const MarkdownLineItem& item : items) {
        const qsizetype start = end;
        if (item.kind == MarkdownLineItem::Kind::Text) {
            end += item.text.size();
        } else {
            InlineObject o = inlineObject(item, width, context);
            o.position = start;
            end += 1;
            objects.append(std::move(o));
        }
        if (!item.url.isEmpty()) {
            if (context.linksElsewhere && !context.linkObject) ++context.suppliedObjects;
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
        box->replaced = box->rect;
        box->unchangedTop = box->width == width ? box->rect.height() : 0;
        box->changedArea = QRectF();
        if (box->width != width && !fitsOneLine(*box, width)) layoutWhole(*box, width);
        box->width = width;
        box->rect = QRectF(0, 0, width, box->rect.height());
    } else {
        box = std::make_unique<TextBox>();
        box->items = items;
        box->breakStyle = breakStyle;
        box->objects = std::move(objects);
        box->runs = runMetrics(items, box->objects);
        buildText(*box, context.theme.bodyTextColor);
        // The next box of the earlier layout, when it is this paragraph before it grew.
        MarkdownReusableText* reusable = context.reusable;
        TextBox* before = reusable && reusable->next < reusable->boxes.size()
                              ? static_cast<TextBox*>(reusable->boxes[reusable->next].get())
                              : nullptr;
        // What the earlier box established of the characters it shares with this one stays.
        const qsizetype same = before ? commonPrefix(*before, *box) : 0;
        box->notLeftToRight =
            before && before->notLeftToRight < same
                ? before->notLeftToRight
                : firstNotLeftToRight(box->characters, std::max<qsizetype>(same - 1, 0));
        box->windowed = holdsLongRun(box->characters) && box->leftToRight();
        if (layoutAfter(*box, before, same, width)) reusable->boxes[reusable->next++].reset();
    }
    box->imageState = context.image;
    box->links = std::move(links);
    return box;
}

bool growMarkdownText(std::unique_ptr<MarkdownBox>& box, QStringView added, qreal width) {
    if (!box || !box->isText() || added.isEmpty()) return false;
    auto& before = static_cast<TextBox&>(*box);
    if (before.width != width || before.characters.isEmpty() || before.items.isEmpty() ||
        before.items.last().kind != MarkdownLineItem::Kind::Text ||
        !before.items.last().url.isEmpty())
        return false;
    const qsizetype same = before.characters.size();
    const qsizetype lastRun = trailingRunStart(before.characters);
    // The new box takes the earlier one's text and runs and extends them in place: a paragraph
    // that grows is not copied for each piece. The earlier box keeps its layouts, which the new
    // one takes over from as from any earlier box of the same paragraph.
    auto grown = std::make_unique<TextBox>();
    grown->items = std::move(before.items);
    const qsizetype lastStart = same - grown->items.last().text.size();
    grown->items.last().text += added;
    grown->breakStyle = before.breakStyle;
    grown->runs = std::move(before.runs);
    grown->runs.last().end += added.size();
    grown->characters = std::move(before.characters);
    grown->characters += added;
    grown->formats = std::move(before.formats);
    // A last run that is not plain has the last format range.
    if (!grown->formats.isEmpty() && grown->formats.last().start == lastStart)
        grown->formats.last().length += int(added.size());
    grown->textColor = before.textColor;
    grown->objects = std::move(before.objects);
    grown->links = std::move(before.links);
    grown->imageState = std::move(before.imageState);
    // The earlier layouts read the characters they were made of: the same in the grown text.
    before.characters = QString::fromRawData(grown->characters.constData(), same);
    grown->notLeftToRight = before.notLeftToRight < same
                                ? before.notLeftToRight
                                : firstNotLeftToRight(grown->characters, same - 1);
    // A text without a long run gains one only from its last run on.
    grown->windowed =
        grown->leftToRight() &&
        (before.windowed || holdsLongRun(QStringView(grown->characters).sliced(lastRun)));
    layoutAfter(*grown, &before, same, width);
    box = std::move(grown);
    return true;
}

}  // namespace widgets
