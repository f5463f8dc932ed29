#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "widgets/markdown/markdown_code_panel.h"
#include "widgets/markdown/markdown_flow.h"
#include "widgets/markdown/markdown_render_boxes.h"
#include "widgets/markdown/markdown_style_fonts.h"
#include "widgets/markdown/markdown_table_box.h"

namespace widgets {

using framework::TextStyle;
using Kind = InlineSpan::Kind;

namespace {

// A nested flow at an offset, with what is drawn behind it and beside it.
class FlowBox : public MarkdownBox {
public:
    MarkdownFlow flow;
    QPointF offset;
    std::function<void(QPainter&, const QRectF&)> decoration;
    // The decoration stands by the first line alone (a list marker): growing taller leaves it.
    bool decorationAtTop = false;

    void paint(QPainter& painter, QPointF topLeft, const MarkdownPaintContext& c) const override {
        if (decoration) decoration(painter, QRectF(topLeft, rect.size()));
        flow.paint(painter, topLeft + offset, c);
    }
    MarkdownHit hit(QPointF p) const override { return flow.hit(p - offset); }
    qreal firstLineMiddle() const override { return offset.y() + flow.firstLineMiddle(); }
    qreal firstBaseline() const override { return offset.y() + flow.firstBaseline(); }
    qreal naturalWidth() const override {
        return std::min(rect.width(), offset.x() + flow.naturalWidth());
    }
    // A marker stands in the margin at the left; any other decoration fills the box.
    qreal inkWidth() const override {
        if (decoration && !decorationAtTop) return rect.width();
        return std::min(rect.width(), offset.x() + flow.inkWidth());
    }
    void codeScrollLimits(QHash<int, qreal>& limits) const override {
        flow.codeScrollLimits(limits);
    }
    void selectables(QPointF topLeft, std::vector<MarkdownSelectable>& out) const override {
        flow.selectables(topLeft + offset, out);
    }
    void takeTextBoxes(std::vector<std::unique_ptr<MarkdownBox>>& out) override {
        flow.takeTextBoxes(out);
    }

    // Grows the paragraph that ends the flow (growMarkdownText) and the box with it.
    bool growLastText(QStringView added) {
        if (flow.boxes.empty() || !flow.boxes.back()->isText()) return false;
        std::unique_ptr<MarkdownBox>& last = flow.boxes.back();
        const QRectF was = last->rect;
        const qreal below = rect.height() - offset.y() - flow.height;
        if (!growMarkdownText(last, added, was.width())) return false;
        last->rect.moveTopLeft(was.topLeft());
        flow.height = last->rect.bottom();
        replaced = rect;
        rect.setHeight(offset.y() + flow.height + below);
        unchangedTop = offset.y() + was.top() + std::min(last->unchangedTop, last->rect.height());
        // Grown taller, the box paints otherwise below the text's area only where the text does.
        const bool grewBelow = (!decoration || decorationAtTop) &&
                               rect.width() == replaced.width() &&
                               last->rect.height() > was.height();
        changedArea = last->changedArea.isEmpty() || (rect.size() != replaced.size() && !grewBelow)
                          ? QRectF()
                          : last->changedArea.translated(offset + was.topLeft());
        return true;
    }
};

std::unique_ptr<FlowBox> flowBox(const QList<InlineSpan>& spans, qreal width, QMarginsF insets,
                                 MarkdownLayoutContext& context) {
    auto box = std::make_unique<FlowBox>();
    box->flow = layoutMarkdownSpans(
        spans, std::max<qreal>(width - insets.left() - insets.right(), 1), context);
    box->offset = QPointF(insets.left(), insets.top());
    box->rect = QRectF(0, 0, width, insets.top() + box->flow.height + insets.bottom());
    return box;
}

void roundedBox(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border,
                qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

// A quote: a tinted box with a bar along its start edge.
std::unique_ptr<MarkdownBox> quoteBox(const InlineSpan& span, qreal width,
                                      MarkdownLayoutContext& context) {
    const GptMarkdownThemeData& t = context.theme;
    // Outer margin 4, border 1, insets start 12 + the bar's 10, top 10, end 16, bottom 10.
    auto box = flowBox(span.children, width, QMarginsF(1 + 12 + 10, 4 + 1 + 10, 16 + 1, 10 + 1 + 4),
                       context);
    box->decoration = [fill = t.quoteBackgroundColor, border = t.quoteBorderColor,
                       bar = t.quoteBarColor](QPainter& painter, const QRectF& r) {
        const QRectF outer = r.adjusted(0, 4, 0, -4);
        roundedBox(painter, outer, fill, border, 16);
        painter.fillRect(
            QRectF(outer.left() + 1 + 12, outer.top() + 1 + 10, 3, outer.height() - 2 - 20), bar);
    };
    return box;
}

struct CalloutLook {
    QString label;
    QString icon;
    QColor accent;
};

CalloutLook calloutLook(const GptMarkdownThemeData& t, const QString& kind) {
    if (kind == u"TIP")
        return {QStringLiteral("TIP"), QStringLiteral("lightbulb_outline"), t.tipColor};
    if (kind == u"WARNING")
        return {QStringLiteral("WARNING"), QStringLiteral("warning_rounded"), t.warningColor};
    if (kind == u"IMPORTANT")
        return {QStringLiteral("IMPORTANT"), QStringLiteral("priority_high_rounded"),
                t.importantColor};
    return {QStringLiteral("NOTE"), QStringLiteral("info_outline"), t.noteColor};
}

// An editorial callout: a tinted panel headed by its kind's icon and word in its accent.
std::unique_ptr<MarkdownBox> calloutBox(const InlineSpan& span, qreal width,
                                        MarkdownLayoutContext& context) {
    const GptMarkdownThemeData& t = context.theme;
    const CalloutLook look = calloutLook(t, span.details().label);
    TextStyle labelStyle = framework::AppTheme::tokens().textTheme.titleSmall;
    labelStyle.weight = 600;
    labelStyle.color = look.accent;
    const qreal header = std::max<qreal>(18, styleLineHeight(labelStyle));
    auto box = flowBox(span.children, width,
                       QMarginsF(1 + 14, 4 + 1 + 12 + header + 10, 14 + 1, 14 + 1 + 4), context);
    box->decoration = [look, labelStyle, header, fill = t.calloutBackgroundColor,
                       border = t.calloutBorderColor](QPainter& painter, const QRectF& r) {
        const QRectF outer = r.adjusted(0, 4, 0, -4);
        roundedBox(painter, outer, fill, border, 18);
        const QPointF at = outer.topLeft() + QPointF(1 + 14, 1 + 12);
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        painter.drawImage(QRectF(at + QPointF(0, (header - 18) / 2), QSizeF(18, 18)),
                          markdownIcon(look.icon, look.accent, 18, dpr),
                          QRectF(0, 0, 18 * dpr, 18 * dpr));
        const StyleFont& f = styleFont(labelStyle);
        painter.setFont(f.font);
        painter.setPen(look.accent);
        painter.drawText(
            QPointF(at.x() + 18 + 8, at.y() + (header - f.ascent - f.descent) / 2 + f.ascent),
            look.label);
    };
    return box;
}

// A list or choice row: a marker drawn beside the item's flow.
std::unique_ptr<MarkdownBox> rowBox(const InlineSpan& span, qreal width,
                                    MarkdownLayoutContext& context) {
    const GptMarkdownThemeData& t = context.theme;
    qreal lead = 0;
    if (span.kind == Kind::UnorderedItem) lead = 8 + 4 + 12;
    if (span.kind == Kind::OrderedItem)
        lead = 6 +
               styleFont(t.orderedMarkerStyle).metrics.horizontalAdvance(span.details().marker) + 6;
    if (span.kind == Kind::RadioButton || span.kind == Kind::CheckBox)
        lead = 5 + choiceControlSide + 5;
    auto box = flowBox(span.children, width, QMarginsF(lead, 0, 0, 0), context);
    // An item without text still shows its marker on a line of its own style.
    if (box->flow.boxes.empty()) box->rect.setHeight(styleLineHeight(span.style));
    const Kind kind = span.kind;
    const bool checked = span.checked;
    // The marker stands by the first line as it is when painted: the item's text may grow in
    // place (growMarkdownBlock). The decoration lives in the box and goes with it.
    const FlowBox* self = box.get();
    box->decorationAtTop = true;
    box->decoration = [self, kind, checked, marker = span.details().marker,
                       markerStyle = t.orderedMarkerStyle,
                       dot = t.bulletColor](QPainter& painter, const QRectF& r) {
        const bool empty = self->flow.boxes.empty();
        const qreal middle = empty ? r.height() / 2 : self->flow.firstLineMiddle();
        const qreal baseline = empty ? r.height() * 0.75 : self->flow.firstBaseline();
        switch (kind) {
            case Kind::UnorderedItem:
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(dot);
                painter.drawEllipse(QRectF(r.left() + 8, r.top() + middle - 2, 4, 4));
                painter.restore();
                break;
            case Kind::OrderedItem:
                painter.setFont(styleFont(markerStyle).font);
                painter.setPen(markerStyle.color);
                painter.drawText(QPointF(r.left() + 6, r.top() + baseline), marker);
                break;
            case Kind::RadioButton:
            case Kind::CheckBox: {
                const QRectF control(r.left() + 5, r.top() + middle - choiceControlSide / 2,
                                     choiceControlSide, choiceControlSide);
                if (kind == Kind::RadioButton)
                    paintRadioControl(painter, control, checked);
                else
                    paintCheckControl(painter, control, checked);
                break;
            }
            default:
                break;
        }
    };
    return box;
}

class RuleBox final : public MarkdownBox {
public:
    QColor color;
    qreal thickness = 1;
    QMarginsF insets;
    void paint(QPainter& painter, QPointF topLeft, const MarkdownPaintContext&) const override {
        paintDivider(painter, QRectF(topLeft, rect.size()), color, thickness, insets);
    }
    qreal naturalWidth() const override { return rect.width(); }
};

}  // namespace

bool growMarkdownBlock(MarkdownBox& box, QStringView added) {
    auto* flowBox = dynamic_cast<FlowBox*>(&box);
    return flowBox && flowBox->growLastText(added);
}

std::unique_ptr<MarkdownBox> layoutMarkdownBlock(const InlineSpan& span, qreal width,
                                                 MarkdownLayoutContext& context) {
    const GptMarkdownThemeData& t = context.theme;
    switch (span.kind) {
        case Kind::CodeBlock:
            return layoutCodeBlock(span, width, context);
        case Kind::Table:
            return layoutTable(span, width, context);
        case Kind::Quote:
            return quoteBox(span, width, context);
        case Kind::Callout:
            return calloutBox(span, width, context);
        case Kind::UnorderedItem:
        case Kind::OrderedItem:
        case Kind::RadioButton:
        case Kind::CheckBox:
            return rowBox(span, width, context);
        case Kind::Rule: {
            auto rule = std::make_unique<RuleBox>();
            rule->color = t.ruleColor;
            rule->thickness = t.ruleThickness;
            rule->insets = t.ruleInsets;
            rule->rect = QRectF(0, 0, width, dividerHeight(t.ruleThickness, t.ruleInsets));
            return rule;
        }
        default:  // headings and indented lines: their content's flow
            return flowBox(span.children, width, {}, context);
    }
}

}  // namespace widgets
