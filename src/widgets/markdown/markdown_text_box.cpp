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
    static quint64 next = 0;
    return ++next;
}

// One text layout of a box: the box's characters from `offset` on, as they were when it was
// laid out. Its first `shown` lines are the box's; any later ones stand where nothing paints.
struct TextPiece {
    qsizetype offset = 0;
    std::unique_ptr<QTextLayout> layout;
    int shown = 0;
};

// Where the lines of a piece that the box no longer shows stand.
constexpr qreal unshownLineY = -100000;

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
    QList<QTextLayout::FormatRange> formats;
    // The text laid out: one layout, or the settled lines of a paragraph that grew and the rest.
    std::vector<TextPiece> pieces;
    std::vector<std::pair<int, int>> lines;  // per line: its piece and its number there
    QList<InlineObject> objects;
    QList<LinkRange> links;
    QList<Metrics> lineBoxes;  // per line: ascent and descent, from the top of the line
    QList<qreal> lineTops;
    qreal natural = 0;

    bool isText() const override { return true; }
    const QString& text() const override { return characters; }
    int lineCount() const override { return int(lines.size()); }
    Line lineAt(int index) const override {
        const TextPiece& piece = pieces[size_t(lines[size_t(index)].first)];
        return {piece.layout->lineAt(lines[size_t(index)].second), piece.offset};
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
        for (const TextPiece& piece : pieces) {
            if (piece.shown == 0) continue;
            const QTextLine lastShown = piece.layout->lineAt(piece.shown - 1);
            const qsizetype end = piece.offset + lastShown.textStart() + lastShown.textLength();
            QList<QTextLayout::FormatRange> local;
            for (const QTextLayout::FormatRange& r : hover) {
                const qsizetype from = std::max<qsizetype>(r.start, piece.offset);
                const qsizetype to = std::min<qsizetype>(r.start + r.length, end);
                if (from < to) local.append({int(from - piece.offset), int(to - from), r.format});
            }
            piece.layout->draw(&painter, topLeft, local);
        }
        for (const InlineObject& o : objects) {
            const int at = lineFor(o.position);
            if (at < 0) continue;
            const Line line = lineAt(at);
            const qreal x = line.x(o.position) + o.lead;
            const qreal baseline = line.line.y() + line.line.ascent();
            const QRectF r(topLeft + QPointF(x, baseline - o.ascent), o.size);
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

    int linkAt(qsizetype position) const {
        for (int i = 0; i < links.size(); ++i)
            if (position >= links[i].start && position < links[i].end) return i;
        return -1;
    }

    int lineAtY(qreal y) const {
        for (int i = 0; i < lineCount(); ++i)
            if (y < lineTops[i] + lineBoxes[i].ascent + lineBoxes[i].descent) return i;
        return lineCount() - 1;
    }

    MarkdownHit hit(QPointF p) const override {
        if (links.isEmpty() || lineCount() == 0) return {};
        const Line line = lineAt(lineAtY(p.y()));
        if (p.x() < 0 || p.x() > line.line.naturalTextWidth()) return {};
        const int i = linkAt(line.position(p.x(), QTextLine::CursorOnCharacter));
        if (i < 0) return {};
        return {MarkdownHit::Kind::Link, this, i, links[i].url, links[i].title, {}};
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
    static QHash<FormatKey, QTextCharFormat> formats;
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
        o.link = context.linkObject ? context.linkObject(span, span.url, span.title) : nullptr;
        if (o.link) {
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

// The box's characters and their formats.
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
            formats.append(
                {int(start), int(item.text.size()), charFormat(item.style, fallback, font)});
        } else {
            const InlineObject& o = box.objects[object++];
            text += objectChar;
            // The object's character: invisible, as wide as the object.
            TextStyle spaceStyle = item.style;
            spaceStyle.underline = false;
            spaceStyle.background = {};
            QTextCharFormat f = charFormat(spaceStyle, fallback, font);
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            f.setFontLetterSpacing(o.size.width() -
                                   styleFont(spaceStyle).metrics.horizontalAdvance(objectChar));
            f.setForeground(Qt::transparent);
            formats.append({int(start), 1, f});
        }
    }
    box.characters = std::move(text);
    box.formats = std::move(formats);
}

// The box's characters from `from` to `to`, shaped and broken into lines at `width`.
TextPiece layoutPiece(const TextBox& box, qsizetype from, qsizetype to, qreal width) {
    TextPiece piece{from, std::make_unique<QTextLayout>()};
    // An empty box (a blank line) stands for its line break alone: no line of text to show.
    if (box.characters.isEmpty()) return piece;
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
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max<qreal>(width, 1));
    }
    layout.endLayout();
    piece.shown = layout.lineCount();
    return piece;
}

// Stacks the lines of the pieces, each as high as the tallest run or object on it.
void placeLines(TextBox& box, qreal width) {
    box.lines.clear();
    box.lineBoxes.clear();
    box.lineTops.clear();
    box.natural = 0;
    qreal y = 0;
    if (box.characters.isEmpty()) {
        const Metrics m = lineMetrics(box.breakStyle);
        box.lineBoxes.append(m);
        box.lineTops.append(0);
        y = m.ascent + m.descent;
    }
    qsizetype f = 0;
    const QList<RunMetrics>& runs = box.runs;
    for (size_t p = 0; p < box.pieces.size() && !box.characters.isEmpty(); ++p) {
        QTextLayout& layout = *box.pieces[p].layout;
        for (int i = box.pieces[p].shown; i < layout.lineCount(); ++i)
            layout.lineAt(i).setPosition(QPointF(0, unshownLineY));
        for (int i = 0; i < box.pieces[p].shown; ++i) {
            QTextLine line = layout.lineAt(i);
            const qsizetype from = box.pieces[p].offset + line.textStart();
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
            box.lines.emplace_back(int(p), i);
            box.lineBoxes.append(m);
            box.lineTops.append(y);
            box.natural = std::max(box.natural, line.naturalTextWidth());
            y += m.ascent + m.descent;
        }
    }
    box.width = width;
    box.rect = QRectF(0, 0, width, y);
}

// The whole text as one layout at `width`.
void layoutWhole(TextBox& box, qreal width) {
    box.pieces.clear();
    box.pieces.push_back(layoutPiece(box, 0, box.characters.size(), width));
    placeLines(box, width);
}

// Whether the box is one line that `width` holds as well: its lines at that width are the same.
// The margin, a line's height, covers the ink of a last glyph beyond its advance.
bool fitsOneLine(const TextBox& box, qreal width) {
    if (box.lineCount() != 1 || box.lineBoxes.size() != 1) return false;
    const QTextLine line = box.lineAt(0).line;
    const qreal margin = box.lineBoxes[0].ascent + box.lineBoxes[0].descent;
    return line.horizontalAdvance() + margin < std::max<qreal>(width, 1);
}

bool isAsciiWordCharacter(QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }

// Text whose every character runs left to right or takes its neighbours' direction: the lines of
// a part of it lay out as they do inside the whole.
bool leftToRightOnly(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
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
                return false;
        }
    }
    return true;
}

// How many characters of `a` and `b` are equal with equal formats.
qsizetype commonPrefix(const TextBox& a, const TextBox& b) {
    qsizetype same = 0;
    const qsizetype shorter = std::min(a.characters.size(), b.characters.size());
    while (same < shorter && a.characters[same] == b.characters[same]) ++same;
    for (qsizetype i = 0; i < a.formats.size() && i < b.formats.size(); ++i) {
        const QTextLayout::FormatRange& x = a.formats[i];
        const QTextLayout::FormatRange& y = b.formats[i];
        if (x.start >= same) break;
        if (x == y) continue;
        if (x.start != y.start || x.format != y.format) return std::min<qsizetype>(same, x.start);
        return std::min<qsizetype>(same, x.start + std::min(x.length, y.length));
    }
    return same;
}

// A paragraph that changed after `same` characters (one streaming in) keeps its earlier lines
// and lays out only the rest, from the start of the first line that may change, as a layout of
// its own. A line stays when a break after a space between two letters or digits follows the
// start of the next line more than `context` characters before the change: the next line's
// first word, which did not fit, is then as it was, and so is the shaping up to it. The rest
// starts after a space, at a letter or digit, where no rule of line breaking or shaping looks
// further back. Returns false, changing nothing, when no line can stay.
bool layoutFromSettledLines(TextBox& box, TextBox& before, qreal width) {
    constexpr qsizetype context = 8;
    if (before.width != width || before.characters.isEmpty() || before.lineCount() < 2 ||
        !leftToRightOnly(box.characters))
        return false;
    const QString& text = box.characters;
    const qsizetype limit = commonPrefix(before, box) - context;
    const auto breakAfterSpace = [&](qsizetype at) {
        return at >= 2 && at < text.size() && text[at - 1] == u' ' &&
               isAsciiWordCharacter(text[at]) && isAsciiWordCharacter(text[at - 2]);
    };
    // The last line that stays, and where the rest starts.
    int kept = -1;
    for (int j = 0; j + 1 < before.lineCount(); ++j) {
        qsizetype r = before.lineAt(j + 1).start() + 1;
        while (r <= limit && !breakAfterSpace(r)) ++r;
        if (r > limit) break;
        kept = j;
    }
    while (kept >= 0 && !breakAfterSpace(before.lineAt(kept + 1).start())) --kept;
    if (kept < 0) return false;
    // The layouts of the lines that stay go on as they are, the last one showing fewer lines:
    // laid out again up to the change, its last line would end the text and paint otherwise.
    const qsizetype restFrom = before.lineAt(kept + 1).start();
    const auto [lastPiece, lastLine] = before.lines[size_t(kept)];
    box.pieces.clear();
    for (int p = 0; p <= lastPiece; ++p) box.pieces.push_back(std::move(before.pieces[size_t(p)]));
    box.pieces.back().shown = lastLine + 1;
    box.pieces.push_back(layoutPiece(box, restFrom, text.size(), width));
    placeLines(box, width);
    return true;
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
            link.span.url = item.url;
            link.span.title = item.title;
            out.append(std::move(link));
            last = &out.last();
        }
        last->span.children.append(item.kind == MarkdownLineItem::Kind::Text
                                       ? InlineSpan::run(item.text, item.style)
                                       : item.span);
    }
    return out;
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
        if (before && before->breakStyle == breakStyle &&
            layoutFromSettledLines(*box, *before, width)) {
            reusable->boxes[reusable->next++].reset();
        } else {
            layoutWhole(*box, width);
        }
    }
    box->imageState = context.image;
    box->links = std::move(links);
    return box;
}

}  // namespace widgets
