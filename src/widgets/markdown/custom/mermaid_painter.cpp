#include "widgets/markdown/custom/mermaid_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>

#include "framework/theme/theme_tokens.h"
#include "widgets/markdown/custom/mermaid_layout.h"
#include "widgets/markdown/gpt_markdown_theme_data.h"

namespace widgets {

namespace {

QColor orElse(const QColor& color, const QColor& fallback) {
    return color.isValid() ? color : fallback;
}

QFont textFont(double size) { return framework::TextStyle{.size = size}.font(); }

void paintShape(QPainter& painter, const QRectF& r, MermaidShape shape) {
    switch (shape) {
        case MermaidShape::Rectangle:
            painter.drawRect(r);
            break;
        case MermaidShape::Rounded:
            painter.drawRoundedRect(r, 8, 8);
            break;
        case MermaidShape::Circle:
            painter.drawEllipse(r);
            break;
        case MermaidShape::Diamond:
            painter.drawPolygon(QPolygonF(
                {QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                 QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
            break;
        case MermaidShape::Subroutine:
            painter.drawRect(r);
            painter.drawLine(QPointF(r.left() + 8, r.top()), QPointF(r.left() + 8, r.bottom()));
            painter.drawLine(QPointF(r.right() - 8, r.top()), QPointF(r.right() - 8, r.bottom()));
            break;
        case MermaidShape::Stadium:
            painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
            break;
        case MermaidShape::Asymmetric:
            painter.drawPolygon(
                QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                           QPointF(r.left() + r.height() / 2, r.center().y())}));
            break;
    }
}

void paintArrowhead(QPainter& painter, QPointF base, QPointF tip) {
    const QLineF shaft(base, tip);
    if (shaft.length() <= 0) return;
    const QPointF unit = (tip - base) / shaft.length();
    const QPointF normal(-unit.y(), unit.x());
    const double halfWidth = std::max(3.0, shaft.length() * 0.4);
    painter.drawPolygon(QPolygonF({tip, base + normal * halfWidth, base - normal * halfWidth}));
}

}  // namespace

MermaidStyle MermaidStyle::of(const GptMarkdownThemeData& data,
                              const framework::ThemeTokens& theme) {
    const framework::ColorScheme& s = theme.scheme;
    return {.background = data.codeBackgroundColor,
            .border = data.codeBorderColor,
            .nodeFill = orElse(s.primaryContainer, s.primary),
            .nodeOutline = s.primary,
            .nodeText = orElse(s.onPrimaryContainer, s.onPrimary),
            .edge = data.mutedTextColor,
            .labelText = data.strongTextColor};
}

void MermaidPainter::paint(QPainter& painter, const QRectF& rect, const MermaidLayout& layout,
                           const MermaidStyle& style) {
    if (layout.size.isEmpty() || rect.isEmpty()) return;
    const MermaidGraph& graph = layout.graph;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    const double scale = rect.width() / layout.size.width();
    painter.scale(scale, scale);

    painter.setFont(textFont(MermaidMeasures::labelTextSize));
    for (qsizetype i = 0; i < layout.clusters.size(); ++i) {
        const MermaidLayout::Cluster& cluster = layout.clusters[i];
        painter.setPen(QPen(style.border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cluster.rect, 6, 6);
        if (!cluster.titleRect.isEmpty()) {
            painter.setPen(style.labelText);
            painter.drawText(cluster.titleRect, Qt::AlignCenter, graph.clusters[i].title);
        }
    }

    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const MermaidLayout::Edge& edge = layout.edges[i];
        const MermaidEdge& source = graph.edges[i];
        if (edge.curve.isEmpty()) continue;
        QPen pen(style.edge,
                 source.stroke == MermaidStroke::Thick ? 2 * style.edgeWidth : style.edgeWidth);
        if (source.stroke == MermaidStroke::Dotted) pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path(edge.curve.first());
        for (qsizetype k = 1; k + 2 < edge.curve.size(); k += 3)
            path.cubicTo(edge.curve[k], edge.curve[k + 1], edge.curve[k + 2]);
        painter.drawPath(path);
        if (edge.arrowTip) {
            painter.setPen(QPen(style.edge, 1));
            painter.setBrush(style.edge);
            paintArrowhead(painter, edge.curve.last(), *edge.arrowTip);
        }
    }
    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const QRectF& label = layout.edges[i].labelRect;
        if (label.isEmpty()) continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.background);
        painter.drawRect(label.adjusted(-2, -1, 2, 1));
        painter.setPen(style.labelText);
        painter.drawText(label, Qt::AlignCenter, graph.edges[i].label);
    }

    painter.setFont(textFont(MermaidMeasures::nodeTextSize));
    for (qsizetype i = 0; i < layout.nodes.size(); ++i) {
        painter.setPen(QPen(style.nodeOutline, style.nodeOutlineWidth));
        painter.setBrush(style.nodeFill);
        paintShape(painter, layout.nodes[i], graph.nodes[i].shape);
        painter.setPen(style.nodeText);
        painter.drawText(layout.nodes[i], Qt::AlignCenter, graph.nodes[i].label);
    }
    painter.restore();
}

}  // namespace widgets
