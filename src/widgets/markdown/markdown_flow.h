#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTextLine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/theme/text_style.h"
#include "widgets/markdown/gpt_markdown_theme_data.h"
#include "widgets/markdown/inline_span.h"
#include "widgets/markdown/markdown_link_object.h"

class QPainter;

// The internals of the markdown layout: a span list cut into lines, each line laid out into
// boxes (runs of text with their inline objects, and blocks) stacked from the top. Used by
// MarkdownLayout only; UI thread.
namespace widgets {

class MarkdownObjectRenderer;
class MarkdownObject;
class MarkdownBox;

// The text boxes of an earlier layout of a line, in document order. A text box of the same text
// and inline objects takes one over: its shaping stays, and so do its lines at the same width.
struct MarkdownReusableText {
    std::vector<std::unique_ptr<MarkdownBox>> boxes;
    size_t next = 0;  // the first box not yet taken or passed
    // The tables and code panels that stood in the line itself, in document order: the same
    // block, grown, takes its earlier self over and lays out only what changed.
    std::vector<std::unique_ptr<MarkdownBox>> blocks;

    // The first earlier block of type `T` not taken yet; null when none is left.
    template <class T>
    std::unique_ptr<T> takeBlock() {
        for (std::unique_ptr<MarkdownBox>& block : blocks) {
            if (auto* found = dynamic_cast<T*>(block.get())) {
                block.release();
                return std::unique_ptr<T>(found);
            }
        }
        return nullptr;
    }
};

// The state of one image address as the layout sees it.
struct MarkdownImageState {
    // Refused: the fetch policy turned the address away; shown as the alternative text.
    enum class Status { Loading, Ready, Failed, Refused };
    Status status = Status::Loading;
    double progress = 0;  // 0..1 while loading; 1 when no total is announced
    QImage image;
};

// What a point of the layout leads to.
struct MarkdownHit {
    enum class Kind { None, Link, CopyButton, CodeBody };
    Kind kind = Kind::None;
    const void* owner = nullptr;  // links: the text box holding the link
    int index = -1;               // links: the link's number in its box; code: the panel's number
    QString url;
    QString title;
    QString code;  // copy button: what it copies
};

// What boxes read while they are built.
struct MarkdownLayoutContext {
    const GptMarkdownThemeData& theme;
    MarkdownObjectRenderer* objects = nullptr;
    std::function<MarkdownImageState(const QString& url)> image;
    std::function<QList<InlineSpan>(const QString& text, const framework::TextStyle& style)>
        inlineSpans;
    int codePanels = 0;            // code panels numbered so far, in document order
    QSet<QString> pendingObjects;  // keys of objects asked for and not ready
    QSet<QString> images;          // image addresses used
    // Formulas, diagrams and links drawn by what the renderer and the link builder supplied: a
    // layout without them paints those otherwise.
    int suppliedObjects = 0;
    // A copy standing in for a layout with a renderer or a link builder counts what those
    // would supply (MarkdownLayout::setSuppliedElsewhere).
    bool objectsElsewhere = false;
    bool linksElsewhere = false;
    MarkdownReusableText* reusable = nullptr;
    // Set when the layout has a link builder: the object standing for a link (the label span,
    // its url and title).
    std::function<std::shared_ptr<const MarkdownLinkObject>(
        const InlineSpan& label, const QString& url, const QString& title)>
        linkObject;
};

// The laid-out lines of a text box's characters. They may lie in several text layouts (a
// streamed paragraph keeps the layouts of its settled lines, and the text since goes on in the
// same row after them), so a row of the box holds one line or more, left to right, all of the
// same height; positions count the box's characters, coordinates are the box's.
class MarkdownTextLines {
public:
    struct Line {
        QTextLine line;
        qsizetype offset = 0;  // of the line's layout in the box's text
        int row = 0;           // lines of one row share it

        qsizetype start() const { return offset + line.textStart(); }
        // Trailing white space included.
        qsizetype end() const { return start() + line.textLength(); }
        qreal x(qsizetype position) const { return line.cursorToX(int(position - offset)); }
        qreal right() const { return line.x() + line.naturalTextWidth(); }
        qsizetype position(
            qreal x, QTextLine::CursorPosition edge = QTextLine::CursorBetweenCharacters) const {
            return offset + line.xToCursor(x, edge);
        }
    };

    virtual ~MarkdownTextLines() = default;
    virtual const QString& text() const = 0;
    virtual int lineCount() const = 0;
    virtual Line lineAt(int index) const = 0;
    // The line holding `position` (the end of the text: the last line); -1 when none does.
    int lineFor(qsizetype position) const;
    // The line of the row of line `index` that `x` falls in: the last one starting at or before
    // it, else the row's first.
    int lineAtX(int index, qreal x) const;
};

// A selectable piece of the layout: a run of a text box's characters, or a formula in it.
struct MarkdownSelectable {
    const void* owner = nullptr;              // the text box
    quint64 serial = 0;                       // the text box's, unique in the process
    const MarkdownTextLines* text = nullptr;  // text runs: the box's laid-out text
    qsizetype from = 0;                       // text runs: the characters [from, to)
    qsizetype to = 0;
    QString formula;             // formulas: the TeX source
    QPointF origin;              // the text box's top left, in layout coordinates
    QRectF rect;                 // formulas: their box, in layout coordinates
    bool continuesLine = false;  // not the first piece of its text box
    QList<qsizetype> drawnAt;    // text runs: the characters of badges and images
};

// What boxes read while they paint.
struct MarkdownPaintContext {
    const GptMarkdownThemeData& theme;
    const void* hoveredLinkOwner = nullptr;
    int hoveredLink = -1;
    std::function<bool(int panel)> copied;
    std::function<qreal(int panel)> scroll;
    QRectF clip;  // in the painter's coordinates; empty: everything
    // The selected character ranges of a text box.
    std::function<QList<std::pair<qsizetype, qsizetype>>(const void* box)> selected;
    QColor selectionColor;
};

// Where a flow laid out again paints otherwise than before: inside `rect` and, when `below`,
// anywhere under its bottom as well (what stood there grew or moved down).
struct MarkdownChangedArea {
    QRectF rect;
    bool below = false;
};

class MarkdownBox {
public:
    virtual ~MarkdownBox() = default;
    QRectF rect;  // in the coordinates of the flow that holds the box
    // Set on a box that took over one of an earlier layout (MarkdownReusableText): that box's
    // rect, and how far down from its top this box paints the same pixels as that one did,
    // standing at the same place and painted alike (no hover, selection or scroll changed).
    // 0: nothing is known to be the same.
    QRectF replaced;
    qreal unchangedTop = 0;
    // Set with a `replaced` of the box's own rect: the only part of the box (its coordinates)
    // that may paint otherwise (inside its panel's shape, or right of where a paragraph's last
    // row went on); empty: all of it from unchangedTop down. Set with a `replaced` that stood
    // where the box stands, as wide and less tall (the last row went on into new rows): the
    // only part above its own bottom that may paint otherwise; below that, all of it may.
    QRectF changedArea;

    virtual void paint(QPainter& painter, QPointF topLeft, const MarkdownPaintContext& c) const = 0;
    virtual MarkdownHit hit(QPointF) const { return {}; }
    // Middle of the first line and its baseline, from the box's top: where list markers go.
    virtual qreal firstLineMiddle() const { return rect.height() / 2; }
    virtual qreal firstBaseline() const { return rect.height(); }
    // The widest line's width, at most the box width.
    virtual qreal naturalWidth() const { return rect.width(); }
    // How far right of its left edge the box may paint: all its width, unless it paints only
    // lines of text (then their widest, and what a glyph's ink may reach beyond its advance).
    virtual qreal inkWidth() const { return rect.width(); }
    // The largest horizontal scroll of each code panel inside.
    virtual void codeScrollLimits(QHash<int, qreal>&) const {}
    // The selectable pieces inside, in document order; `topLeft` is the box's in the layout.
    virtual void selectables(QPointF, std::vector<MarkdownSelectable>&) const {}
    // A paragraph of text, which a later layout may take over (MarkdownReusableText).
    virtual bool isText() const { return false; }
    // Moves the text boxes inside to `out`, in document order; the box is thrown away after.
    virtual void takeTextBoxes(std::vector<std::unique_ptr<MarkdownBox>>&) {}
    // A table or code panel, which a later layout of its line takes over whole
    // (MarkdownReusableText::blocks).
    virtual bool isGrowingBlock() const { return false; }
};

// Boxes stacked from the top.
class MarkdownFlow {
public:
    std::vector<std::unique_ptr<MarkdownBox>> boxes;
    qreal height = 0;

    void append(std::unique_ptr<MarkdownBox> box);
    void paint(QPainter& painter, QPointF topLeft, const MarkdownPaintContext& c) const;
    MarkdownHit hit(QPointF point) const;
    qreal firstLineMiddle() const;
    qreal firstBaseline() const;
    qreal naturalWidth() const;
    qreal inkWidth() const;
    void codeScrollLimits(QHash<int, qreal>& limits) const;
    void selectables(QPointF topLeft, std::vector<MarkdownSelectable>& out) const;
    // How far down from its top the flow paints what the flow of an earlier layout that it took
    // boxes over from painted: its boxes while each stands where the one it replaced stood and
    // paints the same whole, then what the first other one keeps.
    qreal unchangedTop() const;
    // Where the flow paints otherwise than that earlier flow, when one box's changedArea is all
    // of it: every box stands as big where the one it replaced stood, and the others paint the
    // same whole; or the last box alone grew taller, and its changedArea is all that changed
    // above that area's bottom. None otherwise, or when nothing changed.
    std::optional<MarkdownChangedArea> changedArea() const;
    // Moves every text box, nested ones too, to `out` in document order; the flow is thrown
    // away after. Nested ones come out zero wide: they stood in another flow than this one.
    void takeTextBoxes(std::vector<std::unique_ptr<MarkdownBox>>& out);
    // Moves the tables and code panels that stand in this flow itself (not nested ones) to
    // `out` in document order, and drops them from the flow.
    void takeGrowingBlocks(std::vector<std::unique_ptr<MarkdownBox>>& out);
};

// One line of a span list: its text runs, inline objects (formulas, badges, images) and blocks
// in order. Equal lines lay out alike.
struct MarkdownLineItem {
    enum class Kind { Text, Object, Block };
    Kind kind = Kind::Text;
    QString text;
    framework::TextStyle style;
    QString url;  // set inside a link
    QString title;
    InlineSpan span;  // objects and blocks
    bool operator==(const MarkdownLineItem&) const = default;
};

struct MarkdownLine {
    QList<MarkdownLineItem> items;
    framework::TextStyle breakStyle;  // of the line break that ends it: an empty line's height
    bool operator==(const MarkdownLine&) const = default;
};

QList<MarkdownLine> markdownLines(const QList<InlineSpan>& spans);

// The boxes of one line at a width, stacked into `flow`.
void layoutMarkdownLine(const MarkdownLine& line, qreal width, MarkdownLayoutContext& context,
                        MarkdownFlow& flow);
MarkdownFlow layoutMarkdownSpans(const QList<InlineSpan>& spans, qreal width,
                                 MarkdownLayoutContext& context);

// A block span (code, table, quote, callout, heading, list row, rule, indent) as one box.
std::unique_ptr<MarkdownBox> layoutMarkdownBlock(const InlineSpan& span, qreal width,
                                                 MarkdownLayoutContext& context);

// Text runs and inline objects as one wrapped paragraph box.
std::unique_ptr<MarkdownBox> layoutMarkdownText(const QList<MarkdownLineItem>& items,
                                                const framework::TextStyle& breakStyle, qreal width,
                                                MarkdownLayoutContext& context);

// The paragraph of text box `box`, laid out at `width`, with `added` appended to its last run
// (plain text, outside any link): replaces the box with one laid out as layoutMarkdownText lays
// out the grown items after it, in time that grows with `added` and the lines it changes.
// Returns false, changing nothing, when `box` is no such paragraph at that width.
bool growMarkdownText(std::unique_ptr<MarkdownBox>& box, QStringView added, qreal width);

// A heading, list row or quote (layoutMarkdownBlock) whose flow ends in such a paragraph: grows
// that paragraph by `added` (growMarkdownText) and the box with it, as a layout of the grown span
// lays it out. Returns false, changing nothing, for any other box.
bool growMarkdownBlock(MarkdownBox& box, QStringView added);

}  // namespace widgets
