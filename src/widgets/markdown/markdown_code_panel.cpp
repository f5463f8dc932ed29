#include "widgets/markdown/markdown_code_panel.h"

#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "widgets/markdown/markdown_object_renderer.h"
#include "widgets/markdown/markdown_render_boxes.h"
#include "widgets/markdown/markdown_style_fonts.h"

namespace widgets {

using framework::TextStyle;

namespace {

constexpr qreal radius = 18;
constexpr qreal bodyInset = 18;
constexpr qreal iconSide = 15;
// A panel shows at most this many lines of at most this many characters; what is left out is
// marked by "…" (a last line of its own, or at a cut line's end). The copy button copies it all.
constexpr size_t kMaxCodeLines = 3000;
constexpr qsizetype kMaxCodeLineLength = 1000;
const QString kLeftOut = QStringLiteral("…");

// What a code line is laid out from: its text and its font.
struct CodeLineKey {
    const StyleFont* font = nullptr;
    QString line;
    bool operator==(const CodeLineKey&) const = default;
};

size_t qHash(const CodeLineKey& k, size_t seed = 0) { return qHashMulti(seed, k.font, k.line); }

// Code lines laid out once per text and font: a streamed block lays out only its new lines. Per
// thread: a text layout shapes with the font engines of the thread that made it.
std::shared_ptr<const QTextLayout> codeLine(const QString& line, const TextStyle& style) {
    thread_local QHash<CodeLineKey, std::shared_ptr<const QTextLayout>> lines;
    const StyleFont& font = styleFont(style);
    const CodeLineKey key{&font, line};
    const auto found = lines.constFind(key);
    if (found != lines.constEnd()) return *found;
    if (lines.size() > 8192) lines.clear();
    auto layout = std::make_shared<QTextLayout>(line, font.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    lines.insert(key, layout);
    return layout;
}

class CodePanelBox final : public MarkdownBox {
public:
    int panel = 0;
    QString title;
    QString code;
    QColor background, header, border, button, text;
    TextStyle headerStyle, codeStyle, buttonStyle;
    qreal headerHeight = 0;
    qreal lineHeight = 0;
    qreal contentWidth = 0;
    std::vector<std::shared_ptr<const QTextLayout>> lines;
    std::vector<qreal> widest;  // per line: the widest line up to it

    bool isGrowingBlock() const override { return true; }

    // Where the shown lines end in `code`: the panel is full when it is not its end.
    qsizetype shownEnd = 0;
    bool full = false;

    void appendLine(QStringView line) {
        const QString shown = line.size() > kMaxCodeLineLength
                                  ? line.first(kMaxCodeLineLength).toString() + kLeftOut
                                  : line.toString();
        lines.push_back(codeLine(shown, codeStyle));
        contentWidth = std::max(contentWidth, lines.back()->lineAt(0).naturalTextWidth());
        widest.push_back(contentWidth);
    }

    // Lays out the lines of `code` from `from`, the start of a line, up to the panel's cap; a
    // "…" line stands for the lines beyond it.
    void appendLines(qsizetype from) {
        while (from <= code.size()) {
            if (lines.size() == kMaxCodeLines) {
                full = true;
                lines.push_back(codeLine(kLeftOut, codeStyle));
                widest.push_back(contentWidth);
                break;
            }
            qsizetype end = code.indexOf(u'\n', from);
            if (end < 0) end = code.size();
            appendLine(QStringView(code).sliced(from, end - from));
            shownEnd = end;
            from = end + 1;
        }
    }

    // Takes over the lines of the same panel before it grew that `code` still starts with,
    // all of them when it is the same code or the panel was full; returns where the lines still
    // to lay out start.
    qsizetype keepLines(CodePanelBox& before) {
        if (before.codeStyle != codeStyle || before.lines.empty()) return 0;
        size_t count = before.lines.size();
        qsizetype from = code.size() + 1;
        if (before.full) {
            // Only the shown lines and the line break after them have to be the same.
            if (!code.startsWith(QStringView(before.code).first(before.shownEnd + 1))) return 0;
            full = true;
            shownEnd = before.shownEnd;
        } else if (before.code != code) {
            from = before.code.lastIndexOf(u'\n') + 1;
            if (from == 0 || !code.startsWith(QStringView(before.code).first(from))) return 0;
            --count;
        }
        lines = std::move(before.lines);
        widest = std::move(before.widest);
        lines.resize(count);
        widest.resize(count);
        contentWidth = widest.back();
        if (!full) shownEnd = from - 1;
        return from;
    }

    // How far down the panel paints as it did at `height` before it grew, with the lines before
    // `kept` as they were: above the line before the first one laid out again (ink may reach
    // up from a line) and above the bottom corners and border, old and new.
    qreal unchangedHeight(size_t kept, qreal height) const {
        if (kept == lines.size() && height == rect.height()) return height;
        const qreal above =
            kept == 0 ? headerHeight : headerHeight + bodyInset + qreal(kept - 1) * lineHeight;
        return std::max<qreal>(std::min(above, std::min(height, rect.height()) - radius - 2), 0);
    }

    // Where a panel of unchanged size paints its lines from unchangedTop down, unscrolled, with
    // their ink and as wide as the wider of its lines and those of `widestBefore`; empty when
    // that reaches the panel's edge (a painter clipped there draws the border as a strip does).
    QRectF grownLinesArea(qreal widestBefore) const {
        constexpr qreal ink = 6;
        const qreal bottom = headerHeight + bodyInset + qreal(lines.size()) * lineHeight + ink;
        const QRectF area(bodyInset - ink, unchangedTop,
                          std::max(contentWidth, widestBefore) + 2 * ink, bottom - unchangedTop);
        // A repaint rounds the area out to whole pixels.
        return insideRoundedPanel(rect, radius, area.adjusted(-1, -1, 1, 1)) ? area : QRectF();
    }

    QRectF buttonRect() const {
        const StyleFont& f = styleFont(buttonStyle);
        const qreal label = std::max(f.metrics.horizontalAdvance(QStringLiteral("Copied!")),
                                     f.metrics.horizontalAdvance(QStringLiteral("Copy")));
        const qreal w = 12 + iconSide + 8 + label + 16;
        return QRectF(rect.width() - w, 0, w, headerHeight);
    }

    void paint(QPainter& painter, QPointF topLeft, const MarkdownPaintContext& c) const override {
        const QRectF r(topLeft, rect.size());
        const QRectF headerAt(r.topLeft(), QSizeF(r.width(), headerHeight));
        const bool headerShown = c.clip.isEmpty() || headerAt.intersects(c.clip);
        painter.save();
        // Only the header is drawn in the panel's shape: a strip below it needs no clip to it.
        if (headerShown) {
            beginRoundedPanel(painter, r, radius, background, c.clip);
            painter.fillRect(headerAt, header);
        } else {
            fillRoundedPanel(painter, r, radius, background, c.clip);
        }
        // The border and what follows within the host's clip, not the panel's.
        painter.restore();
        painter.save();
        strokeRoundedPanel(painter, r, radius, border, c.clip);
        // A strip below the header leaves its texts out: shaping them costs more than the rest.
        if (headerShown) paintHeader(painter, r, c);
        // Body: the lines, moved by the panel's scroll.
        const QRectF body(r.left() + 1, r.top() + headerHeight, r.width() - 2,
                          r.height() - headerHeight - 1);
        painter.setClipRect(body, Qt::IntersectClip);
        const qreal scroll = c.scroll ? c.scroll(panel) : 0;
        const StyleFont& cf = styleFont(codeStyle);
        painter.setPen(text);
        qreal y = body.top() + bodyInset;
        for (const auto& line : lines) {
            const QRectF lineRect(body.left(), y, body.width(), lineHeight);
            if (c.clip.isEmpty() || lineRect.intersects(c.clip)) {
                const qreal baseline = y + (lineHeight - cf.ascent - cf.descent) / 2 + cf.ascent;
                line->draw(&painter, QPointF(r.left() + bodyInset - scroll,
                                             baseline - line->lineAt(0).ascent()));
            }
            y += lineHeight;
        }
        painter.restore();
    }

    // The title at the start, the copy button at the end.
    void paintHeader(QPainter& painter, const QRectF& r, const MarkdownPaintContext& c) const {
        const StyleFont& hf = styleFont(headerStyle);
        painter.setFont(hf.font);
        painter.setPen(headerStyle.color);
        const qreal titleBaseline = (headerHeight - hf.ascent - hf.descent) / 2 + hf.ascent;
        const QRectF buttonAt = buttonRect().translated(r.topLeft());
        painter.drawText(
            QPointF(r.left() + 16, r.top() + titleBaseline),
            hf.metrics.elidedText(title, Qt::ElideRight,
                                  std::max<qreal>(buttonAt.left() - r.left() - 16, 0)));
        const bool copied = c.copied && c.copied(panel);
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QPointF iconAt(buttonAt.left() + 12, buttonAt.center().y() - iconSide / 2);
        const QString icon = copied ? QStringLiteral("check") : QStringLiteral("content_paste");
        painter.drawImage(QRectF(iconAt, QSizeF(iconSide, iconSide)),
                          markdownIcon(icon, button, int(iconSide), dpr),
                          QRectF(0, 0, iconSide * dpr, iconSide * dpr));
        const StyleFont& bf = styleFont(buttonStyle);
        painter.setFont(bf.font);
        painter.setPen(button);
        painter.drawText(QPointF(iconAt.x() + iconSide + 8,
                                 buttonAt.center().y() + (bf.ascent - bf.descent) / 2),
                         copied ? QStringLiteral("Copied!") : QStringLiteral("Copy"));
    }

    MarkdownHit hit(QPointF p) const override {
        if (buttonRect().contains(p))
            return {MarkdownHit::Kind::CopyButton, this, panel, {}, {}, code};
        if (p.y() >= headerHeight) return {MarkdownHit::Kind::CodeBody, this, panel, {}, {}, {}};
        return {};
    }

    void codeScrollLimits(QHash<int, qreal>& limits) const override {
        limits.insert(panel, std::max<qreal>(0, contentWidth + 2 * bodyInset + 2 - rect.width()));
    }
};

class DiagramBox final : public MarkdownBox {
public:
    std::shared_ptr<const MarkdownObject> object;
    QRectF drawing;
    QColor background, border;
    void paint(QPainter& painter, QPointF topLeft, const MarkdownPaintContext&) const override {
        const QRectF box = QRectF(topLeft, rect.size()).adjusted(0, 8, 0, -8);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 1));
        painter.setBrush(background);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        painter.restore();
        object->paint(painter, drawing.translated(topLeft));
    }
};

std::unique_ptr<MarkdownBox> diagramBox(std::shared_ptr<const MarkdownObject> object, qreal width,
                                        const GptMarkdownThemeData& t) {
    auto box = std::make_unique<DiagramBox>();
    const QSizeF natural = object->size();
    const qreal available = std::max<qreal>(width - 2 * 12 - 2, 1);
    const qreal scale = natural.width() > available ? available / natural.width() : 1;
    box->drawing = QRectF(QPointF(1 + 12, 8 + 1 + 12), natural * scale);
    box->rect = QRectF(0, 0, width, 8 + 1 + 12 + box->drawing.height() + 12 + 1 + 8);
    box->object = std::move(object);
    box->background = t.codeBackgroundColor;
    box->border = t.codeBorderColor;
    return box;
}

}  // namespace

std::unique_ptr<MarkdownBox> layoutCodeBlock(const InlineSpan& span, qreal width,
                                             MarkdownLayoutContext& context) {
    const GptMarkdownThemeData& t = context.theme;
    const bool mermaid = span.details().language.trimmed().toLower() == u"mermaid";
    // A closed diagram fence is the renderer's drawing once it is ready; until then, while it is
    // open, and when it fails, the code panel titled "mermaid".
    if (mermaid && span.closed && !context.objects && context.objectsElsewhere)
        ++context.suppliedObjects;
    if (mermaid && span.closed && context.objects) {
        ++context.suppliedObjects;
        const MarkdownObjectRequest request{MarkdownObjectRequest::Kind::Diagram, span.text, {}, t};
        if (auto object = context.objects->object(request)) return diagramBox(object, width, t);
        context.pendingObjects.insert(request.key());
    }
    auto box = std::make_unique<CodePanelBox>();
    box->panel = context.codePanels++;
    box->title = mermaid                             ? QStringLiteral("mermaid")
                 : span.details().language.isEmpty() ? QStringLiteral("code")
                                                     : span.details().language;
    box->code = span.text;
    box->background = t.codeBackgroundColor;
    box->header = t.codeHeaderColor;
    box->border = t.codeBorderColor;
    box->button = t.mutedTextColor;
    box->text = t.codeStyle.color;
    box->headerStyle = t.tableHeaderStyle;
    box->headerStyle.color = t.strongTextColor;
    box->codeStyle = t.codeStyle;
    box->buttonStyle = t.tableHeaderStyle;
    box->buttonStyle.weight = 400;
    box->headerHeight = 10 + styleLineHeight(box->headerStyle) + 10;
    box->lineHeight = styleLineHeight(t.codeStyle);
    // A streamed fence lays out only the lines since the last complete line of its last layout.
    const std::unique_ptr<CodePanelBox> before =
        context.reusable ? context.reusable->takeBlock<CodePanelBox>() : nullptr;
    const qsizetype from = before ? box->keepLines(*before) : 0;
    const size_t kept = box->lines.size();
    if (!box->full) box->appendLines(from);
    box->rect =
        QRectF(0, 0, width,
               box->headerHeight + bodyInset + box->lines.size() * box->lineHeight + bodyInset + 1);
    if (before && before->rect.width() == width && before->panel == box->panel &&
        before->title == box->title) {
        box->replaced = before->rect;
        box->unchangedTop = box->unchangedHeight(kept, before->rect.height());
        if (box->rect == before->rect && box->unchangedTop < box->rect.height())
            box->changedArea = box->grownLinesArea(before->contentWidth);
    }
    return box;
}

}  // namespace widgets
